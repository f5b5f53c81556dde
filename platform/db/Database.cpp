#include "platform/db/Database.h"

#include "platform/base/Errors.h"
#include "platform/db/AttachedDriver.h"
#include "platform/db/Query.h"

#include <QList>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>

namespace korvo {

namespace {

QList<Database *> &registry()
{
    static QList<Database *> databases;
    return databases;
}

QString loginErrorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

// Qt's connection names are process-wide, and a process may hold two
// copies of the module (two host sessions): the counter's own address tells
// the copies apart.
QString connectionSerial()
{
    static int serial = 0;
    return QStringLiteral("%1.%2").arg(quintptr(&serial), 0, 16).arg(++serial);
}

} // namespace

struct Database::Private
{
    QString alias;
    QString driverName;
    QStringList params;
    QPointer<QSqlDriver> host;
    QString attachedName;   // registered connection over the host's driver
    QString ownName;        // registered connection of the own login
    QList<Query *> queries;
    QString serial = connectionSerial();
};

Database::Database(QObject *parent)
    : QObject(parent), d(new Private)
{
    registry().append(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Closing only lets go of connections; nothing left to report to.
    }
    registry().removeAll(this);
    delete d;
}

QString Database::databaseName() const { return d->alias; }
void Database::setDatabaseName(const QString &alias) { d->alias = alias; }

QString Database::driverName() const { return d->driverName; }
void Database::setDriverName(const QString &driver) { d->driverName = driver; }

QStringList Database::params() const { return d->params; }

void Database::setParams(const QStringList &lines)
{
    if (isConnected())
        throw DatabaseError(QStringLiteral("Cannot change the parameters of a connected database"));
    d->params = lines;
}

QString Database::param(const QString &name) const
{
    for (const QString &line : std::as_const(d->params)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::attach(QSqlDriver *hostDriver)
{
    if (!hostDriver)
        throw DatabaseError(QStringLiteral("No connection handle to attach to"));
    if (!hostDriver->isOpen())
        throw DatabaseError(QStringLiteral("The connection handle is not open"));
    if (isAttached() && d->host == hostDriver && QSqlDatabase::database(d->attachedName, false).isOpen())
        return;
    close();
    d->host = hostDriver;
    d->attachedName = QStringLiteral("korvo.platform.db.attached.%1").arg(d->serial);
    QSqlDatabase::addDatabase(new AttachedDriver(hostDriver), d->attachedName);
}

void Database::detach()
{
    if (d->attachedName.isEmpty())
        return;
    closeDataSets();
    const QString name = d->attachedName;
    d->attachedName.clear();
    d->host = nullptr;
    // The stand-in driver goes with the connection; the host's stays open.
    QSqlDatabase::removeDatabase(name);
}

bool Database::isAttached() const
{
    return !d->attachedName.isEmpty() && d->host;
}

QSqlDriver *Database::handle() const
{
    return isAttached() ? d->host.data() : nullptr;
}

void Database::open()
{
    if (isConnected())
        return;
    const QString name = QStringLiteral("korvo.platform.db.own.%1").arg(d->serial);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(d->driverName, name);
        db.setDatabaseName(param(QStringLiteral("SERVER NAME")));
        db.setUserName(param(QStringLiteral("USER NAME")));
        db.setPassword(param(QStringLiteral("PASSWORD")));
        if (!db.open()) {
            const QString message = loginErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(message.isEmpty() ? QStringLiteral("Cannot connect to the database") : message);
        }
    }
    d->ownName = name;
    // A failing after-connect statement leaves the connection open.
    if (afterConnect)
        afterConnect(*this);
}

void Database::close()
{
    closeDataSets();
    detach();
    if (!d->ownName.isEmpty()) {
        const QString name = d->ownName;
        d->ownName.clear();
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

bool Database::isConnected() const
{
    if (isAttached())
        return true;
    return !d->ownName.isEmpty() && QSqlDatabase::database(d->ownName, false).isOpen();
}

void Database::closeDataSets()
{
    const QList<Query *> queries = d->queries;
    for (Query *query : queries)
        query->close();
}

QSqlDatabase Database::connection()
{
    if (!d->attachedName.isEmpty()) {
        if (!d->host)
            throw DatabaseError(QStringLiteral("The attached connection is gone"));
        return QSqlDatabase::database(d->attachedName, false);
    }
    if (!isConnected())
        open();
    return QSqlDatabase::database(d->ownName, false);
}

Database *Database::find(const QString &alias)
{
    const QList<Database *> &all = registry();
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        if (all.at(i)->d->alias.compare(alias, Qt::CaseInsensitive) == 0)
            return all.at(i);
    }
    return nullptr;
}

void Database::registerQuery(Query *query)
{
    if (!d->queries.contains(query))
        d->queries.append(query);
}

void Database::unregisterQuery(Query *query)
{
    d->queries.removeAll(query);
}

} // namespace korvo
