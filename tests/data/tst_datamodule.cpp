#include "data/U_Datamodule_Library.h"
#include "data/U_FuncoesBanco.h"
#include "hostdb/testing/TempHostDb.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using korvo::MessageBox;

namespace {

void writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

const auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The environment variables the settings read, cleared around each test.
const char *const settingVariables[] = {"KORVO_MODULE_SETTINGS", "KORVO_SERVER_NAME", "KORVO_USER_NAME",
                                        "KORVO_PASSWORD", "KORVO_ROLE_PASSWORD", "KORVO_DRIVER_NAME",
                                        "KORVO_SUGGESTIONS"};

QStringList after(const QList<hostdb::ObservedStatement> &statements)
{
    QStringList texts;
    for (const auto &s : statements)
        texts << s.text;
    return texts;
}

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<hostdb::TempHostDb> host;
    QTemporaryDir scratch;

    // A settings file with the fixture's own login and the given role password.
    QString settingsWithRolePassword(const QString &rolePassword)
    {
        const hostdb::Credentials c = host->credentials();
        const QString path = scratch.filePath(QStringLiteral("rumenlink.conf"));
        writeFile(path,
                  QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4\n")
                      .arg(c.serverName, c.userName, c.password, rolePassword).toUtf8(),
                  OwnerOnly);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        for (const char *variable : settingVariables)
            qunsetenv(variable);
        host = std::make_unique<hostdb::TempHostDb>(hostdb::TempHostDb::Data::Empty);
        MessageBox::installAsErrorBox();
        MessageBox::clearHistory();
        MessageBox::setAnswerer([](const MessageBox::Shown &) { return QMessageBox::Ok; });
    }

    void cleanup()
    {
        host.reset();
        for (const char *variable : settingVariables)
            qunsetenv(variable);
    }

    void componentsAndDefaults()
    {
        qputenv("KORVO_MODULE_SETTINGS", hostdb::settingsFile(host->directory()).toLocal8Bit());
        TDataModule_Library dm(nullptr, scratch.path());
        QCOMPARE(dm.objectName(), QStringLiteral("DataModule_Library"));
        QCOMPARE(dm.Database1->objectName(), QStringLiteral("Database1"));
        QCOMPARE(dm.siLangDispatcher_Main->objectName(), QStringLiteral("siLangDispatcher_Main"));
        QCOMPARE(dm.cxLocalizer->objectName(), QStringLiteral("cxLocalizer"));
        QCOMPARE(korvo::Database::find(QStringLiteral("data_base")), dm.Database1);
        QCOMPARE(dm.Database1->driverName(), QStringLiteral("KORVOHOSTDB"));
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), 1);
        QCOMPARE(korvo::LanguageDispatcher::main(), dm.siLangDispatcher_Main);
        QVERIFY(!dm.Database1->isConnected());

        const hostdb::Credentials c = host->credentials();
        const QStringList params = dm.Database1->params();
        QCOMPARE(params.size(), 21);
        QCOMPARE(params.first(), QStringLiteral("SERVER NAME=") + c.serverName);
        QCOMPARE(dm.Database1->param(QStringLiteral("USER NAME")), c.userName);
        QCOMPARE(dm.Database1->param(QStringLiteral("PASSWORD")), c.password);
        QCOMPARE(dm.Database1->param(QStringLiteral("SQLPASSTHRU MODE")), QStringLiteral("SHARED AUTOCOMMIT"));
        QCOMPARE(dm.Database1->param(QStringLiteral("BLOBS TO CACHE")), QStringLiteral("6144"));
        QCOMPARE(params.last(), QStringLiteral("DEFAULT COMPANY=1"));
        QVERIFY(MessageBox::history().isEmpty());
    }

    void ownLoginRunsTheSessionStatements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultCompany");   // "-" : no such line
        QTest::addColumn<double>("empresa");
        const QString name = QStringLiteral("DEFAULT COMPANY");
        QTest::newRow("company 5") << name << "5" << 5.0;
        QTest::newRow("absent") << name << "-" << 1.0;
        QTest::newRow("not a number") << name << "abc" << 1.0;
        QTest::newRow("empty") << name << "" << 1.0;
        QTest::newRow("surrounding blanks") << name << " 7 " << 7.0;
        QTest::newRow("decimal point") << name << "12.0" << 12.0;
        QTest::newRow("exponent is not the module's format") << name << "1e1" << 1.0;
        QTest::newRow("name in another case") << QStringLiteral("Default Company") << "9" << 9.0;
    }

    void ownLoginRunsTheSessionStatements()
    {
        QFETCH(QString, name);
        QFETCH(QString, defaultCompany);
        QFETCH(double, empresa);
        qputenv("KORVO_MODULE_SETTINGS", hostdb::settingsFile(host->directory()).toLocal8Bit());
        TDataModule_Library dm(nullptr, scratch.path());
        QStringList params;
        for (const QString &line : dm.Database1->params())
            if (!line.startsWith(QLatin1String("DEFAULT COMPANY=")))
                params << line;
        if (defaultCompany != QLatin1String("-"))
            params << name + u'=' + defaultCompany;
        dm.Database1->setParams(params);
        host->clearStatements();

        const QVariant current = EmpresaAtual();   // the first query logs in

        QVERIFY(dm.Database1->isConnected());
        QVERIFY(!dm.Database1->isAttached());
        const auto sent = host->statements();
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent.at(0).text, QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY ") + host->credentials().rolePassword);
        QCOMPARE(sent.at(1).text, QStringLiteral("BEGIN KORVO.SET_NLS_PARAMETERS; END;"));
        QCOMPARE(sent.at(2).text, QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"));
        const QVariant bound = sent.at(2).binds.value(QStringLiteral("empresa"));
        QCOMPARE(bound.metaType().id(), int(QMetaType::Double));
        QCOMPARE(bound.toDouble(), empresa);
        QVERIFY(sent.at(3).text.contains(QStringLiteral("Get_Empresa")));
        QCOMPARE(current.toInt(), int(empresa));
    }

    void wrongRolePasswordStopsAtTheRole()
    {
        qputenv("KORVO_MODULE_SETTINGS", settingsWithRolePassword(QStringLiteral("WRONGROLEPASSWORD9")).toLocal8Bit());
        TDataModule_Library dm(nullptr, scratch.path());
        host->clearStatements();

        QString message;
        QString statement;
        try {
            EmpresaAtual();
            QFAIL("the own login should have failed at the role");
        } catch (const korvo::DatabaseError &e) {
            message = e.message();
            statement = e.statement();
        }
        QVERIFY(!message.isEmpty());
        QVERIFY(!message.contains(QStringLiteral("WRONGROLEPASSWORD9")));
        QVERIFY(!statement.contains(QStringLiteral("WRONGROLEPASSWORD9")));
        QCOMPARE(statement, QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY ***"));
        const QStringList sent = after(host->statements());
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().startsWith(QStringLiteral("SET ROLE KORVO_USER")));
    }

    void unusableRolePasswordSendsNothing_data()
    {
        QTest::addColumn<QString>("rolePassword");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "" << "não está configurada";
        QTest::newRow("would change the statement") << "X; DROP ROLE KORVO_USER" << "caracteres não permitidos";
        QTest::newRow("quote") << "AB'CD" << "caracteres não permitidos";
    }

    void unusableRolePasswordSendsNothing()
    {
        QFETCH(QString, rolePassword);
        QFETCH(QString, message);
        qputenv("KORVO_MODULE_SETTINGS", settingsWithRolePassword(rolePassword).toLocal8Bit());
        TDataModule_Library dm(nullptr, scratch.path());
        host->clearStatements();
        try {
            EmpresaAtual();
            QFAIL("the own login should have been refused");
        } catch (const korvo::Error &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(host->statements().isEmpty());
    }

    void settingsFilePermissions_data()
    {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("refused");
        QTest::newRow("owner only") << int(OwnerOnly) << false;
        QTest::newRow("owner read only") << int(QFileDevice::ReadOwner) << false;
        QTest::newRow("group may read") << int(OwnerOnly | QFileDevice::ReadGroup) << true;
        QTest::newRow("anyone may read") << int(OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther) << true;
        QTest::newRow("others may read") << int(OwnerOnly | QFileDevice::ReadOther) << true;
    }

    void settingsFilePermissions()
    {
        QFETCH(int, permissions);
        QFETCH(bool, refused);
        const QString path = scratch.filePath(QStringLiteral("perm.conf"));
        writeFile(path, "USER NAME=site_user\nPASSWORD=s3cret\nROLE PASSWORD=ABC\n",
                  QFileDevice::Permissions(permissions));
        qputenv("KORVO_MODULE_SETTINGS", path.toLocal8Bit());

        TDataModule_Library dm(nullptr, scratch.path());

        const auto boxes = MessageBox::history();
        QCOMPARE(boxes.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(boxes.first().icon, MessageBox::Icon::Error);
            QVERIFY(boxes.first().text.contains(path));
            QVERIFY(!boxes.first().text.contains(QStringLiteral("s3cret")));
        }
        QCOMPARE(dm.Database1->param(QStringLiteral("USER NAME")), refused ? QString() : QStringLiteral("site_user"));
        QCOMPARE(dm.Database1->param(QStringLiteral("PASSWORD")), refused ? QString() : QStringLiteral("s3cret"));
    }

    void environmentOverridesTheFile()
    {
        const QString path = scratch.filePath(QStringLiteral("env.conf"));
        writeFile(path, "SERVER NAME=from_file\nUSER NAME=file_user\nDRIVER NAME=QSQLITE\n", OwnerOnly);
        qputenv("KORVO_MODULE_SETTINGS", path.toLocal8Bit());
        qputenv("KORVO_USER_NAME", "env_user");
        qputenv("KORVO_DRIVER_NAME", "QPSQL");
        TDataModule_Library dm(nullptr, scratch.path());
        QCOMPARE(dm.Database1->param(QStringLiteral("SERVER NAME")), QStringLiteral("from_file"));
        QCOMPARE(dm.Database1->param(QStringLiteral("USER NAME")), QStringLiteral("env_user"));
        QCOMPARE(dm.Database1->driverName(), QStringLiteral("QPSQL"));
    }

    // Suggested links are on unless the file or the environment turns them off.
    void suggestionsSetting_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("environment");   // empty: not set
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << QByteArray() << QByteArray() << true;
        QTest::newRow("false") << QByteArray("SUGGESTIONS=false\n") << QByteArray() << false;
        QTest::newRow("0, any case") << QByteArray("suggestions = 0\n") << QByteArray() << false;
        QTest::newRow("Off") << QByteArray("SUGGESTIONS=Off\n") << QByteArray() << false;
        QTest::newRow("true") << QByteArray("SUGGESTIONS=true\n") << QByteArray() << true;
        QTest::newRow("environment wins") << QByteArray("SUGGESTIONS=false\n") << QByteArray("1") << true;
        QTest::newRow("environment off") << QByteArray() << QByteArray("no") << false;
    }
    void suggestionsSetting()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, environment);
        QFETCH(bool, shown);
        const QString path = scratch.filePath(QStringLiteral("suggest.conf"));
        writeFile(path, "USER NAME=u\n" + line, OwnerOnly);
        qputenv("KORVO_MODULE_SETTINGS", path.toLocal8Bit());
        if (!environment.isEmpty())
            qputenv("KORVO_SUGGESTIONS", environment);
        TDataModule_Library dm(nullptr, scratch.path());
        QCOMPARE(dm.suggestionsShown, shown);
    }

    void missingSettingsFileIsNoError()
    {
        qputenv("KORVO_MODULE_SETTINGS", scratch.filePath(QStringLiteral("absent.conf")).toLocal8Bit());
        TDataModule_Library dm(nullptr, scratch.path());
        QVERIFY(MessageBox::history().isEmpty());
        QCOMPARE(dm.Database1->param(QStringLiteral("USER NAME")), QString());
        QCOMPARE(dm.Database1->driverName(), QStringLiteral("KORVOHOSTDB"));
    }

    void gridTranslationFile_data()
    {
        QTest::addColumn<QByteArray>("content");    // "-": no file
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("text");
        QTest::newRow("no file") << QByteArray("-") << false << 0 << "built-in";
        QTest::newRow("second language")
            << QByteArray("[Portuguese]\nNoData=pt\n[Spanish]\nNoData=es\n[English]\nNoData=en\n") << true << 0 << "es";
        QTest::newRow("single language") << QByteArray("[English]\nNoData=en\n") << true << 0 << "en";
        QTest::newRow("bad file") << QByteArray("[Portuguese]\ngarbage line\n") << false << 1 << "built-in";
    }

    void gridTranslationFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, active);
        QFETCH(int, boxes);
        QFETCH(QString, text);
        QTemporaryDir folder;
        if (content != "-")
            writeFile(TDataModule_Library::translationFile(folder.path()), content, OwnerOnly);
        TDataModule_Library dm(nullptr, folder.path());
        QCOMPARE(dm.cxLocalizer->isActive(), active);
        QCOMPARE(MessageBox::history().size(), boxes);
        QCOMPARE(korvo::GridLocalizer::translate(QStringLiteral("NoData"), QStringLiteral("built-in")), text);
        QVERIFY(dm.Database1);   // made all the same
    }

    void setEmpresaOnTheSharedConnection()
    {
        TDataModule_Library dm(nullptr, scratch.path());
        dm.Database1->attach(host->driver());
        host->clearStatements();
        dm.SetEmpresa(7.0);
        const auto sent = host->statements();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().text, QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"));
        QCOMPARE(sent.first().binds.value(QStringLiteral("empresa")).toDouble(), 7.0);
        QCOMPARE(EmpresaAtual().toInt(), 7);
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
