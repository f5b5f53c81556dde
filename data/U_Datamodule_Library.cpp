#include "data/U_Datamodule_Library.h"

#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/app/ValueReader.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

TDataModule_Library *DataModule_Library = nullptr;

namespace {

const char *const SetRole = "SET ROLE KORVO_USER IDENTIFIED BY ";

} // namespace

TDataModule_Library::TDataModule_Library(QObject *parent)
    : TDataModule_Library(parent, QCoreApplication::applicationDirPath())
{
}

TDataModule_Library::TDataModule_Library(QObject *parent, const QString &translationFolder)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));

    siLangDispatcher_Main = new korvo::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->makeMain();

    rumenlink::ModuleSettings settings;
    korvo::guarded([&] { settings = rumenlink::ModuleSettings::load(); });
    m_rolePassword = settings.rolePassword;
    suggestionsShown = settings.suggestions;

    Database1 = new korvo::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setDriverName(settings.driverName);
    Database1->setParams(defaultParams(settings));
    Database1->afterConnect = [this](korvo::Database &sender) { Database1AfterConnect(sender); };

    cxLocalizer = new korvo::GridLocalizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));

    DataModuleCreate(translationFolder);
}

TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::defaultParams(const rumenlink::ModuleSettings &settings)
{
    return {
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.userName,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

QString TDataModule_Library::translationFile(const QString &folder)
{
    return folder + QStringLiteral("/traducaodevexpress.ini");
}

void TDataModule_Library::DataModuleCreate(const QString &translationFolder)
{
    const QString file = translationFile(translationFolder);
    if (!QFileInfo::exists(file))
        return;
    // A bad file leaves the built-in texts; its error is shown the way any
    // escaped error is (before DBSync, the plain box).
    korvo::guarded([&] {
        cxLocalizer->loadFromFile(file);
        cxLocalizer->setLanguageIndex(1);
        cxLocalizer->setActive(true);
    });
}

void TDataModule_Library::Database1AfterConnect(korvo::Database &sender)
{
    // The role password comes from the settings and cannot be bound in SET
    // ROLE: only a plain identifier may reach the statement text.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    if (m_rolePassword.isEmpty())
        throw korvo::Error(QCoreApplication::translate(
            "Module", "A senha do papel KORVO_USER não está configurada (ROLE PASSWORD)."));
    if (!plain.match(m_rolePassword).hasMatch())
        throw korvo::Error(QCoreApplication::translate(
            "Module", "A senha do papel KORVO_USER configurada contém caracteres não permitidos."));

    korvo::Query query;
    query.setSqlText(QLatin1String(SetRole) + m_rolePassword);
    try {
        query.execSql();
    } catch (const korvo::DatabaseError &e) {
        // Never let the password travel with the error.
        QString message = e.message();
        message.replace(m_rolePassword, QStringLiteral("***"));
        throw korvo::DatabaseError(message, QLatin1String(SetRole) + QStringLiteral("***"));
    }

    query.setSqlText(QStringLiteral("BEGIN KORVO.SET_NLS_PARAMETERS; END;"));
    query.execSql();

    query.setSqlText(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"));
    query.setParam(QStringLiteral("empresa"), defaultCompany(sender.param(QStringLiteral("DEFAULT COMPANY"))));
    query.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    korvo::Query query;
    query.setSqlText(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"));
    query.setParam(QStringLiteral("empresa"), codigo_empresa);
    query.execSql();
}

double TDataModule_Library::defaultCompany(const QString &value)
{
    return korvo::numberOf(value).value_or(1.0);
}
