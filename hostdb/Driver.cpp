#include "hostdb/Driver.h"

#include "hostdb/OracleFunctions.h"
#include "hostdb/Schema.h"
#include "hostdb/Session.h"

#include <QSqlError>
#include <QSqlField>

#include <sqlite3.h>

#include <climits>

namespace hostdb {

namespace {

QSqlError sqlError(const OracleError &e, QSqlError::ErrorType type)
{
    return QSqlError(e.detail, e.text, type, QString::number(e.code));
}

int typeFromDeclaration(const char *declared)
{
    if (!declared)
        return QMetaType::UnknownType;
    const QByteArray d = QByteArray(declared).toUpper();
    if (d.contains("INT"))
        return QMetaType::LongLong;
    if (d.contains("DATE") || d.contains("TIME"))
        return QMetaType::QDateTime;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return QMetaType::QString;
    if (d.contains("BLOB") || d.contains("RAW"))
        return QMetaType::QByteArray;
    if (d.contains("NUM") || d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB")
        || d.contains("DEC"))
        return QMetaType::Double;
    return QMetaType::UnknownType;
}

// Type of an expression column, from the value of its first row.
int typeFromValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QMetaType::LongLong;
    case SQLITE_FLOAT:
        return QMetaType::Double;
    case SQLITE_BLOB:
        return QMetaType::QByteArray;
    case SQLITE_TEXT:
        // a DATE by what made it (a date function), never by its look
        switch (sqlite3_value_subtype(sqlite3_column_value(stmt, column))) {
        case dateSubtype:
            return QMetaType::QDateTime;
        case numberSubtype:
            return QMetaType::Double;
        default:
            return QMetaType::QString;
        }
    default:
        return QMetaType::QString;
    }
}

} // namespace

// ---------------------------------------------------------------- driver

HostDriver::HostDriver(QObject *parent)
    : QSqlDriver(parent)
{
}

HostDriver::~HostDriver()
{
    close();
}

bool HostDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case NamedPlaceholders:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

bool HostDriver::open(const QString &db, const QString &user, const QString &password,
                      const QString &, int, const QString &)
{
    close();
    OracleError error;
    m_session = Session::open(db, user, password, &error);
    if (!m_session) {
        setLastError(sqlError(error, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void HostDriver::close()
{
    if (m_session) {
        m_session.reset();
        setOpen(false);
        setOpenError(false);
    }
}

QSqlResult *HostDriver::createResult() const
{
    return new HostResult(this);
}

bool HostDriver::beginTransaction()
{
    OracleError error;
    // Oracle's row locks (SELECT ... FOR UPDATE) are the write lock of every
    // schema here, taken at the start so that a read-then-write transaction
    // never finds its snapshot overtaken by another session's commit.
    if (!m_session || !execScript(m_session->db(), "BEGIN IMMEDIATE", &error)) {
        setLastError(sqlError(error, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool HostDriver::commitTransaction()
{
    OracleError error;
    if (!m_session || !m_session->commit(&error)) {
        setLastError(sqlError(error, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool HostDriver::rollbackTransaction()
{
    OracleError error;
    if (!m_session || !m_session->rollback(&error)) {
        setLastError(sqlError(error, QSqlError::TransactionError));
        return false;
    }
    return true;
}

QStringList HostDriver::tables(QSql::TableType type) const
{
    QStringList out;
    if (!m_session)
        return out;
    for (const QString &schema : schemaNames()) {
        QStringList kinds;
        if (type & QSql::Tables)
            kinds << QStringLiteral("'table'");
        if (type & QSql::Views)
            kinds << QStringLiteral("'view'");
        if (kinds.isEmpty())
            continue;
        // the database's own tables (sequences) are none of the schema's
        const QByteArray sql = QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN (%2) "
                                              "AND name NOT LIKE 'HOSTDB\\_%' ESCAPE '\\' ORDER BY name")
                                   .arg(schema, kinds.join(QLatin1Char(',')))
                                   .toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_session->db(), sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                out << schema + QLatin1Char('.')
                        + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    return out;
}

QSqlRecord HostDriver::record(const QString &tableName) const
{
    QSqlRecord rec;
    if (!m_session)
        return rec;
    const Translation t = translate(QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE 1 = 0"));
    if (t.kind != Translation::Sql)
        return rec;
    OracleError error;
    sqlite3_stmt *stmt = m_session->take(t.sql.sql, &error);
    if (!stmt)
        return rec;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        int type = typeFromDeclaration(sqlite3_column_decltype(stmt, i));
        if (type == QMetaType::UnknownType)
            type = QMetaType::QString;
        rec.append(QSqlField(QString::fromUtf8(sqlite3_column_name(stmt, i)), QMetaType(type), tableName));
    }
    m_session->giveBack(t.sql.sql, stmt);
    return rec;
}

QString HostDriver::escapeIdentifier(const QString &identifier, IdentifierType) const
{
    if (identifier.startsWith(QLatin1Char('"')) && identifier.endsWith(QLatin1Char('"')))
        return identifier;
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QVariant HostDriver::handle() const
{
    return QVariant::fromValue(static_cast<void *>(m_session ? m_session->db() : nullptr));
}

// ---------------------------------------------------------------- result

HostResult::HostResult(const HostDriver *driver)
    : QSqlResult(driver)
{
}

HostResult::~HostResult()
{
    release();
    if (m_session)
        m_session->detach(this);
}

void HostResult::sessionClosing()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_session = nullptr;
    // A closed connection's cursors are gone, rows read ahead included.
    m_rows.clear();
    m_streaming = false;
    m_firstPending = false;
    setActive(false);
}

Session *HostResult::liveSession()
{
    const auto *d = static_cast<const HostDriver *>(driver());
    Session *s = d ? d->session() : nullptr;
    if (s != m_session) {
        release();
        if (m_session)
            m_session->detach(this);
        m_session = s;
        if (s)
            s->attach(this);
    }
    return s;
}

void HostResult::release()
{
    if (!m_stmt)
        return;
    if (m_session)
        m_session->giveBack(m_stmtSql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_firstPending = false;
}

void HostResult::fail(const QString &oracleText, int code, const QString &detail)
{
    setLastError(QSqlError(detail, oracleText, QSqlError::StatementError, QString::number(code)));
}

QVariant HostResult::handle() const
{
    return QVariant::fromValue(static_cast<void *>(m_stmt));
}

bool HostResult::prepare(const QString &)
{
    // Translation happens at execution, where the observer also sees it.
    return true;
}

bool HostResult::reset(const QString &query)
{
    return run(query, false);
}

bool HostResult::exec()
{
    return run(lastQuery(), true);
}

bool HostResult::run(const QString &text, bool prepared)
{
    release();
    m_rows.clear();
    m_record.clear();
    m_types.clear();
    m_changes = -1;
    m_streaming = false;
    setSelect(false);
    setActive(false);
    setAt(QSql::BeforeFirstRow);

    Session *s = liveSession();
    if (!s) {
        fail(QStringLiteral("ORA-03114: not connected to ORACLE"), 3114);
        return false;
    }
    Binds binds;
    QVariantMap observed;
    if (prepared) {
        for (int i = 0; i < boundValueCount(); ++i) {
            QString name = boundValueName(i);
            if (name.startsWith(QLatin1Char(':')))
                name.remove(0, 1);
            const QVariant v = boundValue(i);
            binds.insert(name.toUpper(), v);
            observed.insert(name, v);
        }
    }
    s->observe(text, observed);

    const std::shared_ptr<const Translation> t = s->translation(text);
    OracleError error;
    switch (t->kind) {
    case Translation::Failed:
        fail(t->error.text, t->error.code, t->error.detail);
        return false;
    case Translation::Sql:
        if (!prepared && !t->sql.binds.isEmpty()) {
            fail(QStringLiteral("ORA-01008: not all variables bound"), 1008);
            return false;
        }
        return runQuery(s, *t, binds);
    case Translation::Block: {
        int changed = 0;
        if (!s->runBlock(*t, binds, &changed, &error)) {
            fail(error.text, error.code, error.detail);
            return false;
        }
        m_changes = changed;
        setActive(true);
        return true;
    }
    case Translation::SetSession:
        if (!s->setParameters(*t, &error)) {
            fail(error.text, error.code, error.detail);
            return false;
        }
        break;
    case Translation::SetRole:
        if (!s->setRole(*t, &error)) {
            fail(error.text, error.code, error.detail);
            return false;
        }
        break;
    case Translation::Commit:
    case Translation::Rollback:
        if (!(t->kind == Translation::Commit ? s->commit(&error) : s->rollback(&error))) {
            fail(error.text, error.code, error.detail);
            return false;
        }
        break;
    }
    m_changes = 0;
    setActive(true);
    return true;
}

bool HostResult::runQuery(Session *s, const Translation &t, const Binds &binds)
{
    OracleError error;
    sqlite3_stmt *stmt = s->take(t.sql.sql, &error);
    if (!stmt) {
        fail(error.text, error.code, error.detail);
        return false;
    }
    s->bind(stmt, t.sql, binds, &error);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = s->lastError(stmt);
        s->giveBack(t.sql.sql, stmt);
        fail(error.text, error.code, error.detail);
        return false;
    }
    const int columns = sqlite3_column_count(stmt);
    if (columns == 0) {
        // DDL changes no rows (the engine would repeat the last DML's count)
        const bool dml = t.sql.sql.startsWith(QLatin1String("INSERT")) || t.sql.sql.startsWith(QLatin1String("UPDATE"))
            || t.sql.sql.startsWith(QLatin1String("DELETE")) || t.sql.sql.startsWith(QLatin1String("WITH"));
        m_changes = dml ? sqlite3_changes(s->db()) : 0;
        s->giveBack(t.sql.sql, stmt);
        setActive(true);
        return true;
    }

    setSelect(true);
    for (int i = 0; i < columns; ++i) {
        int type = typeFromDeclaration(sqlite3_column_decltype(stmt, i));
        if (type == QMetaType::UnknownType && i < t.dateColumns.size() && t.dateColumns[i])
            type = QMetaType::QDateTime; // a DATE by its expression (MAX of a DATE column)
        if (type == QMetaType::UnknownType)
            type = rc == SQLITE_ROW ? typeFromValue(stmt, i) : int(QMetaType::QString);
        m_types.append(type);
        m_record.append(QSqlField(QString::fromUtf8(sqlite3_column_name(stmt, i)), QMetaType(type)));
    }
    m_stmt = stmt;
    m_stmtSql = t.sql.sql;
    // Rows are read ahead: all of them for random access, the first chunk
    // when forward-only. A statement read to its end is released at once, so
    // no read stays open on the connection and it keeps seeing what other
    // connections commit; only a long forward-only read streams from SQLite.
    const int readAhead = isForwardOnly() ? 256 : INT_MAX;
    int step = rc;
    while (step == SQLITE_ROW && m_rows.size() < readAhead) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(value(i));
        m_rows.append(row);
        step = sqlite3_step(m_stmt);
    }
    if (step == SQLITE_ROW) {
        m_streaming = true;
        m_firstPending = true; // the statement stands on the first unread row
    } else if (step != SQLITE_DONE) {
        error = s->lastError();
        release();
        m_rows.clear();
        fail(error.text, error.code, error.detail);
        return false;
    } else {
        release();
    }
    setActive(true);
    return true;
}

QVariant HostResult::value(int column) const
{
    const int type = m_types.value(column, QMetaType::QString);
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_column_int64(m_stmt, column);
        if (type == QMetaType::Double)
            return double(v);
        return v;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        const int n = sqlite3_column_bytes(m_stmt, column);
        if (type == QMetaType::QDateTime) {
            const QDateTime d = fromStoredDate(p, n);
            if (d.isValid())
                return d;
        }
        if (type == QMetaType::Double && numericalPrecisionPolicy() != QSql::HighPrecision) {
            // a number of more digits than a double holds travels as its
            // text; a number column still gives a double
            bool ok = false;
            const double d = QByteArray::fromRawData(p, n).toDouble(&ok);
            if (ok)
                return d;
        }
        return QString::fromUtf8(p, n);
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    default:
        return QVariant(QMetaType(type));
    }
}

QVariant HostResult::data(int i)
{
    if (i < 0 || i >= m_types.size() || at() < 0)
        return {};
    if (at() < m_rows.size())
        return m_rows.at(at()).at(i);
    return m_stmt ? value(i) : QVariant();
}

bool HostResult::isNull(int i)
{
    if (i < 0 || i >= m_types.size() || at() < 0)
        return true;
    if (at() < m_rows.size())
        return m_rows.at(at()).at(i).isNull();
    return !m_stmt || sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

bool HostResult::fetchNext()
{
    if (at() == QSql::AfterLastRow)
        return false;
    const int next = at() == QSql::BeforeFirstRow ? 0 : at() + 1;
    if (next < m_rows.size()) {
        setAt(next);
        return true;
    }
    if (!m_streaming)
        return false;
    if (m_firstPending) {
        m_firstPending = false;
        setAt(next);
        return true;
    }
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        setAt(next);
        return true;
    }
    if (rc != SQLITE_DONE && m_session) {
        const OracleError e = m_session->lastError();
        fail(e.text, e.code, e.detail);
    }
    release();
    return false;
}

bool HostResult::fetch(int i)
{
    if (m_streaming) {
        if (i == at())
            return i >= 0;
        if (i == at() + 1 || (at() < 0 && i == 0))
            return fetchNext();
        return false;
    }
    if (i < 0 || i >= m_rows.size())
        return false;
    setAt(i);
    return true;
}

bool HostResult::fetchPrevious()
{
    if (m_streaming)
        return false;
    return fetch(at() - 1);
}

bool HostResult::fetchFirst()
{
    if (m_streaming)
        return at() == QSql::BeforeFirstRow ? fetchNext() : at() == 0;
    return fetch(0);
}

bool HostResult::fetchLast()
{
    if (m_streaming)
        return false;
    return fetch(int(m_rows.size()) - 1);
}

int HostResult::size()
{
    if (!isSelect() || m_streaming)
        return -1;
    return int(m_rows.size());
}

int HostResult::numRowsAffected()
{
    return m_changes;
}

QSqlRecord HostResult::record() const
{
    return m_record;
}

void HostResult::detachFromResultSet()
{
    release();
}

} // namespace hostdb
