#pragma once

// One database session: a SQLite connection with the four schemas attached,
// the Oracle functions registered, and the session's own state (current
// company, enabled roles, date format). The driver owns one per open
// connection; every result it creates runs on it.

#include "hostdb/Translator.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace hostdb {
class ColumnTypes;
}

namespace hostdb {

class HostResult;
struct DirectoryState;

OracleError mapSqliteError(int rc, const QString &message);

// Bound values by upper-case placeholder name.
using Binds = QHash<QString, QVariant>;

class Session
{
public:
    static std::unique_ptr<Session> open(const QString &directory, const QString &user,
                                         const QString &password, OracleError *error);
    ~Session();

    sqlite3 *db() const { return m_db; }
    QString directory() const { return m_directory; }
    QString user() const { return m_user; }
    DirectoryState &shared() const { return *m_shared; }

    // Statements of this session are reported to the observer unless muted.
    bool muted = false;
    void observe(const QString &text, const QVariantMap &binds);

    std::shared_ptr<const Translation> translation(const QString &oracleSql);

    // Prepared statements, reused: take one for a run, give it back after.
    sqlite3_stmt *take(const QString &sql, OracleError *error);
    void giveBack(const QString &sql, sqlite3_stmt *stmt);
    bool bind(sqlite3_stmt *stmt, const SqlText &text, const Binds &binds, OracleError *error);

    // The failed statement tells a DELETE's orphaned children (ORA-02292)
    // from a missing parent (ORA-02291).
    OracleError lastError(sqlite3_stmt *failed = nullptr) const;

    // Runs a statement to its end (rows are skipped); *changes gets the count.
    bool run(const SqlText &text, const Binds &binds, int *changes, OracleError *error);
    // *changes: the rows the block's statements changed, when it counts them
    bool runBlock(const Translation &block, const Binds &binds, int *changes, OracleError *error);
    bool setRole(const Translation &t, OracleError *error);
    // ALTER SESSION SET: the date format, and what changes nothing here.
    bool setParameters(const Translation &t, OracleError *error);
    bool commit(OracleError *error);
    bool rollback(OracleError *error);

    // Session state behind the package routines.
    QVariant company;
    // Oracle's default for the AMERICA territory; the host's
    // KORVO.SET_NLS_PARAMETERS sets its own.
    QString dateFormat = QStringLiteral("DD-MON-RR");
    QSet<QString> roles;
    QHash<QString, std::pair<qint64, qint64>> sequenceValues; // by "SCHEMA.NAME": its creation's mark, CURRVAL
    QDateTime now();
    // Where an unqualified name in DDL creates its object: the user's own
    // schema when it has one, the host's KORVO for the trusted session.
    QString currentSchema() const;

    void attach(HostResult *result) { m_results.insert(result); }
    void detach(HostResult *result) { m_results.remove(result); }

private:
    Session() = default;
    // The steps of open(), in order.
    bool connect(OracleError *error);
    bool attachSchemas(OracleError *error);
    bool prepareDialect(OracleError *error);
    void registerFunctions();
    void startOnDefaultCompany();
    bool logOn(const QString &user, const QString &password, OracleError *error);
    bool call(const QString &procedure, const QVariantList &args, OracleError *error);
    bool selectRow(const SqlText &text, const Binds &binds, QVariantList *row, OracleError *error);

    sqlite3 *m_db = nullptr;
    QString m_directory;
    QString m_user;
    std::shared_ptr<DirectoryState> m_shared;
    QHash<QString, std::shared_ptr<const Translation>> m_translations;
    std::unique_ptr<ColumnTypes> m_columnTypes;
    bool m_schemaChanged = false;
    QMultiHash<QString, sqlite3_stmt *> m_idle;
    QSet<HostResult *> m_results;
};

// Binds one value the way Oracle stores it: the empty text as NULL, dates as
// stored DATE text.
void bindVariant(sqlite3_stmt *stmt, int index, const QVariant &value);

} // namespace hostdb
