#include "hostdb/testing/TempHostDb.h"

#include "hostdb/DemoData.h"
#include "hostdb/Driver.h"
#include "hostdb/Session.h"

#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace hostdb {

struct TempHostDb::Private
{
    QTemporaryDir dir;
    QString connection;
    QStringList connections;
    Credentials credentials;
    std::shared_ptr<DirectoryState> shared;

    Session *session() const
    {
        auto *driver = dynamic_cast<HostDriver *>(QSqlDatabase::database(connection, false).driver());
        return driver ? driver->session() : nullptr;
    }
};

namespace {

// Mutes the observer for the fixture's own statements.
class Mute
{
public:
    explicit Mute(Session *s)
        : m_session(s)
    {
        if (m_session) {
            m_was = m_session->muted;
            m_session->muted = true;
        }
    }
    ~Mute()
    {
        if (m_session)
            m_session->muted = m_was;
    }

private:
    Session *m_session;
    bool m_was = false;
};

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Error(q.lastError().databaseText() + QStringLiteral(" in: ") + sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(name, it.value());
    }
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        throw Error(e.databaseText()
                    + (e.driverText().isEmpty() ? QString() : QStringLiteral(" (") + e.driverText() + QLatin1Char(')'))
                    + QStringLiteral(" in: ") + sql);
    }
    return q;
}

} // namespace

TempHostDb::TempHostDb(Data data)
    : d(new Private)
{
    if (!d->dir.isValid())
        throw Error(QStringLiteral("cannot create a temporary directory: ") + d->dir.errorString());
    registerDriver();
    // Held for the fixture's life: the observer and the scratch flag live in it.
    d->shared = directoryState(QFileInfo(d->dir.path()).canonicalFilePath());
    CreateOptions options;
    options.demo = data == Data::Demo;
    options.scratch = true;
    d->credentials = createDatabase(d->dir.path(), options);
    if (data == Data::Small) {
        // Filled before the test's connection opens, so that it starts on the
        // default company like any new session.
        OracleError error;
        std::unique_ptr<Session> filler = Session::open(d->dir.path(), {}, {}, &error);
        if (!filler || !fillBaseData(*filler, &error))
            throw Error(error.text);
    }
    {
        QMutexLocker lock(&d->shared->mutex);
        d->shared->observing = true;
        d->shared->statements.clear();
    }
    d->connection = QStringLiteral("hostdb-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), d->connection);
    db.setDatabaseName(d->dir.path());
    if (!db.open())
        throw Error(db.lastError().databaseText());
    d->connections << d->connection;
}

TempHostDb::~TempHostDb()
{
    {
        QMutexLocker lock(&d->shared->mutex);
        d->shared->observing = false;
        d->shared->statements.clear();
    }
    for (const QString &name : std::as_const(d->connections)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QString TempHostDb::directory() const
{
    return d->dir.path();
}

QString TempHostDb::connectionName() const
{
    return d->connection;
}

QSqlDatabase TempHostDb::database() const
{
    return QSqlDatabase::database(d->connection, false);
}

QSqlDriver *TempHostDb::driver() const
{
    return database().driver();
}

Credentials TempHostDb::credentials() const
{
    return d->credentials;
}

QSqlDatabase TempHostDb::openConnection(const QString &name, const QString &user, const QString &password)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), name);
    db.setDatabaseName(d->dir.path());
    if (!user.isEmpty()) {
        db.setUserName(user);
        db.setPassword(password);
    }
    db.open();
    if (!d->connections.contains(name))
        d->connections << name;
    return db;
}

void TempHostDb::exec(const QString &sql, const QVariantMap &binds)
{
    Mute mute(d->session());
    run(database(), sql, binds);
}

QVariant TempHostDb::scalar(const QString &sql, const QVariantMap &binds)
{
    Mute mute(d->session());
    QSqlQuery q = run(database(), sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

QList<QVariantList> TempHostDb::rows(const QString &sql, const QVariantMap &binds)
{
    Mute mute(d->session());
    QSqlQuery q = run(database(), sql, binds);
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

QList<ObservedStatement> TempHostDb::statements() const
{
    QMutexLocker lock(&d->shared->mutex);
    return d->shared->statements;
}

void TempHostDb::clearStatements()
{
    QMutexLocker lock(&d->shared->mutex);
    d->shared->statements.clear();
}

void TempHostDb::setClockOffset(qint64 seconds)
{
    Mute mute(d->session());
    run(database(), QStringLiteral("UPDATE korvo.parametro_servidor SET valor = :s WHERE nome = 'DESLOCAMENTO_RELOGIO'"),
        {{QStringLiteral("s"), seconds}});
}

void TempHostDb::setPermissions(const QVariant &noInsert, const QVariant &noUpdate, const QVariant &noDelete)
{
    Mute mute(d->session());
    run(database(),
        QStringLiteral("UPDATE korvo.permissao_registro SET no_insert = :i, no_update = :u, no_delete = :d "
                       "WHERE usuario IS NULL"),
        {{QStringLiteral("i"), noInsert}, {QStringLiteral("u"), noUpdate}, {QStringLiteral("d"), noDelete}});
}

void TempHostDb::addPendingInconsistency(int empresa, const QDateTime &data, const QString &chave,
                                         const QString &especie, const QString &documento,
                                         const QString &descricaoErro)
{
    Mute mute(d->session());
    run(database(),
        QStringLiteral("INSERT INTO korvo_fis.inconsistencia_pendente "
                       "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                       "VALUES (:e, :d, :c, :s, :o, :x)"),
        {{QStringLiteral("e"), empresa},
         {QStringLiteral("d"), data},
         {QStringLiteral("c"), chave},
         {QStringLiteral("s"), especie},
         {QStringLiteral("o"), documento},
         {QStringLiteral("x"), descricaoErro}});
}

} // namespace hostdb
