#include "hostdb/HostDb.h"

#include "hostdb/DemoData.h"
#include "hostdb/Driver.h"
#include "hostdb/Passwords.h"
#include "hostdb/Schema.h"
#include "hostdb/DirectoryState.h"
#include "hostdb/Session.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriverCreator>
#include <QTextStream>

#include <sqlite3.h>

namespace hostdb {

QString driverName()
{
    return QStringLiteral("KORVOHOSTDB");
}

void registerDriver()
{
    static const bool registered = [] {
        QSqlDatabase::registerSqlDriver(driverName(), new QSqlDriverCreator<HostDriver>);
        return true;
    }();
    Q_UNUSED(registered);
}

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

std::unique_ptr<Session> openSession(const QString &dir)
{
    OracleError error;
    std::unique_ptr<Session> s = Session::open(dir, {}, {}, &error);
    if (!s)
        throw Error(error.text);
    return s;
}

void check(bool ok, const OracleError &error)
{
    if (!ok)
        throw Error(error.text);
}

void storePassword(Session &s, const char *table, const QString &name, const QString &password,
                   int iterations = 0)
{
    const PasswordHash h = hashPassword(password, iterations);
    OracleError error;
    const SqlText sql{QStringLiteral("INSERT OR REPLACE INTO KORVO.%1 (NOME, SAL, HASH, ITERACOES) "
                                     "VALUES (?1, ?2, ?3, ?4)")
                          .arg(QLatin1String(table)),
                      {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("I")}};
    check(s.run(sql,
                {{QStringLiteral("N"), name.toUpper()},
                 {QStringLiteral("S"), QString::fromLatin1(h.salt)},
                 {QStringLiteral("H"), QString::fromLatin1(h.hash)},
                 {QStringLiteral("I"), h.iterations}},
                nullptr, &error),
          error);
}

bool hasCatalogueRows(Session &s)
{
    sqlite3_stmt *stmt = nullptr;
    bool rows = false;
    if (sqlite3_prepare_v2(s.db(), "SELECT 1 FROM KORVO_PEC.TB_RACA UNION ALL SELECT 1 FROM KORVO_PEC.RACA "
                                   "UNION ALL SELECT 1 FROM KORVO_FIS.EMPRESA LIMIT 1",
                           -1, &stmt, nullptr)
        == SQLITE_OK)
        rows = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return rows;
}

void writeSettings(const QString &fileName, const Credentials &c)
{
    QFile file(fileName);
    // Owner-only from the first byte: the file holds passwords.
    if (file.exists())
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Error(QStringLiteral("cannot write %1").arg(file.fileName()));
    QTextStream out(&file);
    out << "SERVER NAME=" << c.serverName << '\n'
        << "USER NAME=" << c.userName << '\n'
        << "PASSWORD=" << c.password << '\n'
        << "ROLE PASSWORD=" << c.rolePassword << '\n';
    out.flush();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("cannot write %1").arg(file.fileName()));
}

} // namespace

Credentials createDatabase(const QString &dir, const CreateOptions &options)
{
    if (dir.isEmpty())
        throw Error(QStringLiteral("no directory given"));
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
        throw Error(QStringLiteral("%1 is not a directory").arg(dir));
    if (!QDir().mkpath(dir))
        throw Error(QStringLiteral("cannot create the directory %1").arg(dir));
    const std::shared_ptr<DirectoryState> state = directoryState(QFileInfo(dir).canonicalFilePath());
    if (options.scratch)
        state->scratch = true;
    std::unique_ptr<Session> s = openSession(dir);

    // The data first: a refused demo set leaves the login as it was.
    OracleError error;
    if (options.demo) {
        if (hasCatalogueRows(*s))
            throw Error(QStringLiteral("%1 already holds catalogue rows; the demo data set goes into a new database")
                            .arg(dir));
        check(fillBaseData(*s, &error), error);
        check(fillDemoExtras(*s, &error), error);
    }
    if (options.extraSuppliers > 0)
        check(fillSuppliers(*s, options.extraSuppliers, &error), error);
    if (options.catalogueRows > 0)
        check(fillCatalogues(*s, options.catalogueRows, &error), error);

    Credentials c;
    c.serverName = QFileInfo(dir).absoluteFilePath();
    c.userName = QStringLiteral("RUMENLINK");
    c.password = generatePassword(20);
    c.rolePassword = generatePassword(29);
    const int iterations = options.scratch ? 2 : 0;
    // New passwords count only once the settings file holds them too.
    check(execScript(s->db(), "BEGIN", &error), error);
    try {
        storePassword(*s, "USUARIO_BANCO", c.userName, c.password, iterations);
        storePassword(*s, "PAPEL_BANCO", QStringLiteral("KORVO_USER"), c.rolePassword, iterations);
        if (options.writeSettings)
            writeSettings(settingsFile(dir), c);
    } catch (...) {
        execScript(s->db(), "ROLLBACK", nullptr);
        throw;
    }
    check(execScript(s->db(), "COMMIT", &error), error);
    return c;
}

void createDemoData(const QString &dir)
{
    std::unique_ptr<Session> s = openSession(dir);
    OracleError error;
    check(fillBaseData(*s, &error), error);
    check(fillDemoExtras(*s, &error), error);
}

void generateSuppliers(const QString &dir, int count)
{
    std::unique_ptr<Session> s = openSession(dir);
    OracleError error;
    check(fillSuppliers(*s, count, &error), error);
}

QString settingsFile(const QString &dir)
{
    return QDir(dir).filePath(QStringLiteral("module.conf"));
}

QMap<QString, QString> readSettings(const QString &fileName)
{
    QMap<QString, QString> out;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        out.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return out;
}

void setUserPassword(const QString &dir, const QString &user, const QString &password)
{
    std::unique_ptr<Session> s = openSession(dir);
    storePassword(*s, "USUARIO_BANCO", user, password);
}

void setRolePassword(const QString &dir, const QString &role, const QString &password)
{
    std::unique_ptr<Session> s = openSession(dir);
    storePassword(*s, "PAPEL_BANCO", role, password);
}

} // namespace hostdb
