#pragma once

// The host's database on these machines: an embedded SQLite store behind a
// Qt SQL driver of our own that answers the Oracle dialect the module sends.
//
//   hostdb::registerDriver();
//   auto db = QSqlDatabase::addDatabase(hostdb::driverName(), "host");
//   db.setDatabaseName("/path/to/dir");   // created when it holds no database
//   db.open();                            // no user name: the host's trusted session
//
// With setUserName()/setPassword() the login is checked against the users
// stored (hashed) in the database; a wrong pair fails with ORA-01017.

#include <QMap>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace hostdb {

// Qt SQL driver name ("KORVOHOSTDB").
QString driverName();

// Registers the driver with Qt SQL. Safe to call any number of times.
void registerDriver();

// The module's own login and the role password, as written to the settings
// file of a database made by createDatabase().
struct Credentials
{
    QString serverName;   // the database directory
    QString userName;
    QString password;
    QString rolePassword; // password of role KORVO_USER
};

struct CreateOptions
{
    bool demo = false;        // the demo catalogues, suppliers and companies
    int extraSuppliers = 0;   // generated suppliers on top (benchmarks, --rows N)
    int catalogueRows = 0;    // generated rows in each mapping catalogue (--catalogue-rows N)
    bool writeSettings = true; // write settingsFile(dir), mode 0600
    // A throwaway database (tests): writes are not synced to disk and the
    // passwords are hashed with few iterations.
    bool scratch = false;
};

// Error raised by the helpers below; what() holds the database's text.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);
};

// Creates the schema in dir (kept when it exists), a module user with a
// generated password and a generated KORVO_USER role password, and the data
// asked for. Returns the generated credentials. Throws Error.
Credentials createDatabase(const QString &dir, const CreateOptions &options = {});

// Adds the demo data set to an existing database (throws Error).
void createDemoData(const QString &dir);

// Adds count generated suppliers to korvo_mat.fornecedor (throws Error).
void generateSuppliers(const QString &dir, int count);

// Settings file written next to the database: "NAME=value" lines with the
// keys SERVER NAME, USER NAME, PASSWORD and ROLE PASSWORD.
QString settingsFile(const QString &dir);
// Reads a settings file of that shape; empty map when it cannot be read.
QMap<QString, QString> readSettings(const QString &file);

// Stores (or replaces) a user of the module's own login, password hashed.
void setUserPassword(const QString &dir, const QString &user, const QString &password);
// Replaces the password of a database role, hashed.
void setRolePassword(const QString &dir, const QString &role, const QString &password);

} // namespace hostdb
