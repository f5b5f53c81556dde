#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

class QSqlDriver;

namespace korvo {

class Query;

// The module's database connection component.
//
// A Database is known by its alias ("Data_Base"), matched without regard to
// case, and every Query names the alias it runs on. It either shares the
// host's open connection (attach) or logs in by itself with its parameter
// list, the first time a query needs it; only the own login fires afterConnect.
class Database : public QObject
{
    Q_OBJECT

public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // The alias queries name. Registered while the object lives.
    QString databaseName() const;
    void setDatabaseName(const QString &alias);

    // Qt SQL driver used for the own login (the host's database driver here).
    QString driverName() const;
    void setDriverName(const QString &driver);

    // Parameter list as "NAME=value" lines. Changing it while attached or
    // connected throws DatabaseError, as the original component refused it.
    QStringList params() const;
    void setParams(const QStringList &lines);
    // Value of one parameter, empty when absent. Names match in any case,
    // as the host's own parameter list did.
    QString param(const QString &name) const;

    // Shares the host's open connection; opens no session and fires no
    // connect event. The driver stays the host's: detaching never closes it.
    void attach(QSqlDriver *hostDriver);
    void detach();
    bool isAttached() const;
    QSqlDriver *handle() const;

    // Own login with the parameter list ("SERVER NAME", "USER NAME",
    // "PASSWORD"); runs afterConnect. Does nothing when attached or connected.
    void open();
    // Closes every query that runs on this database, then the own connection.
    void close();
    bool isConnected() const;
    void closeDataSets();

    // The connection queries run on; logs in first when needed.
    QSqlDatabase connection();

    // Handler run after an own login (the original AfterConnect event).
    std::function<void(Database &)> afterConnect;

    // Looks up an alias, case-insensitively; null when unknown.
    static Database *find(const QString &alias);

private:
    friend class Query;
    void registerQuery(Query *query);
    void unregisterQuery(Query *query);

    struct Private;
    Private *d;
};

} // namespace korvo
