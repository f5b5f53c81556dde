#include "hostdb/Session.h"

#include "hostdb/ColumnTypes.h"
#include "hostdb/Sequences.h"
#include "hostdb/DirectoryState.h"
#include "hostdb/HostPackages.h"
#include "hostdb/Driver.h"
#include "hostdb/ListAgg.h"
#include "hostdb/OracleRegexp.h"
#include "hostdb/OracleFunctions.h"
#include "hostdb/OracleNumbers.h"
#include "hostdb/Passwords.h"
#include "hostdb/Schema.h"
#include "hostdb/functions/TextFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace hostdb {

// ---------------------------------------------------------------- errors

OracleError mapSqliteError(int rc, const QString &message)
{
    if (message.startsWith(QLatin1String("ORA-"))) {
        OracleError e;
        e.code = message.mid(4, 5).toInt();
        e.text = message;
        return e;
    }
    auto after = [&message](const char *prefix) {
        return message.mid(int(qstrlen(prefix))).trimmed();
    };
    auto identifier = [](const QString &name) {
        QStringList parts = name.toUpper().split(QLatin1Char('.'));
        for (QString &p : parts)
            p = QLatin1Char('"') + p + QLatin1Char('"');
        return parts.join(QLatin1Char('.'));
    };
    if (message.startsWith(QLatin1String("no such table:")))
        return OracleError::make(942, QStringLiteral("table or view does not exist"));
    if (message.startsWith(QLatin1String("no such column:")))
        return OracleError::make(904, identifier(after("no such column:"))
                                          + QStringLiteral(": invalid identifier"));
    if (message.startsWith(QLatin1String("no such function:")))
        return OracleError::make(904, identifier(after("no such function:"))
                                          + QStringLiteral(": invalid identifier"));
    static const QRegularExpression noColumn(QStringLiteral("^table \\S+ has no column named (\\S+)"));
    if (auto m = noColumn.match(message); m.hasMatch())
        return OracleError::make(904, identifier(m.captured(1)) + QStringLiteral(": invalid identifier"));
    // The user's mistakes in DDL and DML, in Oracle's words.
    static const QRegularExpression exists(QStringLiteral("^(table|index|view) (\\S+) already exists"));
    if (exists.match(message).hasMatch())
        return OracleError::make(955, QStringLiteral("name is already used by an existing object"));
    static const QRegularExpression triggerExists(QStringLiteral("^trigger (\\S+) already exists"));
    if (auto m = triggerExists.match(message); m.hasMatch())
        return OracleError::make(4081, QStringLiteral("trigger '%1' already exists").arg(m.captured(1).toUpper()));
    if (message.startsWith(QLatin1String("unknown database")))
        return OracleError::make(1918, QStringLiteral("user '%1' does not exist").arg(after("unknown database").toUpper()));
    if (message.startsWith(QLatin1String("no such index:")))
        return OracleError::make(1418, QStringLiteral("specified index does not exist"));
    if (message.startsWith(QLatin1String("no such view:")) || message.startsWith(QLatin1String("use DROP ")))
        return OracleError::make(942, QStringLiteral("table or view does not exist"));
    if (message.startsWith(QLatin1String("no such trigger:")))
        return OracleError::make(4080, QStringLiteral("trigger '%1' does not exist").arg(after("no such trigger:").toUpper()));
    static const QRegularExpression viewDml(QStringLiteral("^cannot modify (\\S+) because it is a view"));
    if (auto m = viewDml.match(message); m.hasMatch())
        return OracleError::make(3001, QStringLiteral("unimplemented feature: INSERT, UPDATE or DELETE on view %1").arg(m.captured(1).toUpper()));
    static const QRegularExpression viewOther(QStringLiteral("^view (\\S+) cannot reference objects in database (\\S+)"));
    if (auto m = viewOther.match(message); m.hasMatch())
        return OracleError::make(3001, QStringLiteral("unimplemented feature: view %1 over another schema (%2)")
                                           .arg(m.captured(1).toUpper(), m.captured(2).toUpper()));
    if (message.startsWith(QLatin1String("duplicate column name")))
        return OracleError::make(957, QStringLiteral("duplicate column name"));
    if (message.startsWith(QLatin1String("index associated with UNIQUE or PRIMARY KEY")))
        return OracleError::make(2429, QStringLiteral("cannot drop index used for enforcement of unique/primary key"));
    if (message.startsWith(QLatin1String("misuse of aggregate")) || message.contains(QLatin1String("aggregate functions are not allowed")))
        return OracleError::make(934, QStringLiteral("group function is not allowed here"));
    if (message.contains(QLatin1String("do not have the same number of result columns")))
        return OracleError::make(1789, QStringLiteral("query block has incorrect number of result columns"));
    if (message.contains(QLatin1String("ORDER BY term out of range")))
        return OracleError::make(1785, QStringLiteral("ORDER BY item must be the number of a SELECT-list expression"));
    if (message.startsWith(QLatin1String("sub-select returns")) || message.startsWith(QLatin1String("row value misused")))
        return OracleError::make(913, QStringLiteral("too many values"));
    if (message.startsWith(QLatin1String("datatype mismatch")))
        return OracleError::make(1722, QStringLiteral("invalid number"));
    if (message.startsWith(QLatin1String("no such savepoint")))
        return OracleError::make(1086, QStringLiteral("savepoint never established in this session or is invalid"));
    if (message.startsWith(QLatin1String("ambiguous column name:")))
        return OracleError::make(918, QStringLiteral("column ambiguously defined"));
    if (message.startsWith(QLatin1String("wrong number of arguments")))
        return OracleError::make(909, QStringLiteral("invalid number of arguments"));
    if (message.startsWith(QLatin1String("UNIQUE constraint failed:"))) {
        // an index made for a constraint is named after it
        static const QRegularExpression index(QStringLiteral("^index '([^'$]+)"));
        const QString key = after("UNIQUE constraint failed:");
        const QRegularExpressionMatch m = index.match(key);
        return OracleError::make(1, QStringLiteral("unique constraint (%1) violated").arg(m.hasMatch() ? m.captured(1) : key));
    }
    if (message.startsWith(QLatin1String("NOT NULL constraint failed:")))
        return OracleError::make(1400, QStringLiteral("cannot insert NULL into (%1)")
                                           .arg(identifier(after("NOT NULL constraint failed:"))));
    if (message.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
        return OracleError::make(2291, QStringLiteral("integrity constraint violated - parent key not found"));
    if (message.startsWith(QLatin1String("CHECK constraint failed")))
        return OracleError::make(2290, QStringLiteral("check constraint violated"));
    // "N values for M columns" (also of the rows an INSERT ... SELECT
    // passes through its column rules), "table T has M columns but N values were supplied"
    static const QRegularExpression valueCount(
        QStringLiteral("^(?:(?:table \\S+ has )?(\\d+) values for (\\d+) columns|table \\S+ has (\\d+) columns but (\\d+) values were supplied)"));
    if (auto m = valueCount.match(message); m.hasMatch()) {
        const bool valuesFirst = m.capturedLength(1) > 0;
        const int values = m.captured(valuesFirst ? 1 : 4).toInt(), columns = m.captured(valuesFirst ? 2 : 3).toInt();
        return values > columns ? OracleError::make(913, QStringLiteral("too many values"))
                                : OracleError::make(947, QStringLiteral("not enough values"));
    }
    if (message.startsWith(QLatin1String("Cannot add a NOT NULL column")))
        return OracleError::make(1758, QStringLiteral("table must be empty to add mandatory (NOT NULL) column"));
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return OracleError::make(54, QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired"));
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input"))) {
        OracleError e = OracleError::make(900, QStringLiteral("invalid SQL statement"));
        e.detail = message;
        return e;
    }
    if ((rc & 0xff) == SQLITE_READONLY)
        return OracleError::make(16000, QStringLiteral("database open for read-only access"));
    return OracleError::make(600, QStringLiteral("internal error code, arguments: [%1]").arg(message));
}

// ---------------------------------------------------------------- values

void bindVariant(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        sqlite3_bind_int64(stmt, index, sqlite3_int64(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDateTime:
        bindVariant(stmt, index, toStoredDate(value.toDateTime()));
        return;
    case QMetaType::QDate:
        bindVariant(stmt, index, toStoredDate(QDateTime(value.toDate(), QTime(0, 0))));
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        if (b.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QString s = value.toString();
        if (s.isEmpty()) {
            sqlite3_bind_null(stmt, index); // Oracle: the empty text is NULL
            return;
        }
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

namespace {

bool typeIsDate(const char *declared)
{
    return declared && QByteArray(declared).toUpper().contains("DATE");
}

QVariant columnVariant(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        const int n = sqlite3_column_bytes(stmt, i);
        if (sqlite3_value_subtype(sqlite3_column_value(stmt, i)) == dateSubtype
            || typeIsDate(sqlite3_column_decltype(stmt, i)))
            return fromStoredDate(p, n);
        return QString::fromUtf8(p, n);
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                          sqlite3_column_bytes(stmt, i));
    default:
        return {};
    }
}

QDateTime sessionNow(void *p)
{
    return static_cast<Session *>(p)->now();
}

QString sessionDateFormat(void *p)
{
    return static_cast<Session *>(p)->dateFormat;
}

// HOSTDB_RAISE(text): fails the statement with text, an "ORA-nnnnn: ..."
// the error mapping keeps; the checks DDL makes before it changes a table.
void raiseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_error(ctx, reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), -1);
}

} // namespace

// ---------------------------------------------------------------- session

std::unique_ptr<Session> Session::open(const QString &directory, const QString &user,
                                       const QString &password, OracleError *error)
{
    const QFileInfo info(directory);
    if (directory.isEmpty() || !info.isDir()) {
        *error = OracleError::make(12154, QStringLiteral("TNS:could not resolve the connect identifier specified (%1: no such directory)")
                                              .arg(directory));
        return nullptr;
    }
    std::unique_ptr<Session> s(new Session);
    s->m_directory = info.canonicalFilePath();
    s->m_shared = directoryState(s->m_directory);
    if (!s->connect(error) || !s->attachSchemas(error) || !s->prepareDialect(error))
        return nullptr;
    s->registerFunctions();
    s->startOnDefaultCompany();
    if (!user.isEmpty() && !s->logOn(user, password, error))
        return nullptr;
    return s;
}

bool Session::connect(OracleError *error)
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        *error = OracleError::make(12154, QStringLiteral("TNS:could not open the database"));
        return false;
    }
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_extended_result_codes(m_db, 1);
    // Double quotes name things, as in Oracle: an unknown quoted name is an
    // error (ORA-00904), never a string.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // REFERENCES holds, as Oracle's foreign keys do.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
    return true;
}

// The four schemas' files, in WAL.
bool Session::attachSchemas(OracleError *error)
{
    const QDir dir(m_directory);
    for (const QString &schema : schemaNames()) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema.toLatin1();
        sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr);
        const QByteArray path = dir.filePath(schemaFile(schema)).toUtf8();
        sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            *error = OracleError::make(12154, QStringLiteral("TNS:could not open %1: %2")
                                                  .arg(QString::fromUtf8(path),
                                                       QString::fromUtf8(sqlite3_errmsg(m_db))));
            return false;
        }
        // WAL: readers never block the other connections' writers.
        const QByteArray wal = "PRAGMA " + schema.toLatin1()
            + (m_shared->scratch ? ".synchronous = OFF" : ".synchronous = NORMAL") + "; PRAGMA "
            + schema.toLatin1() + ".journal_mode = WAL";
        if (!execScript(m_db, wal.constData(), error))
            return false;
    }
    return true;
}

// Oracle's behaviour where SQLite's differs, DUAL, and the schema of a new
// directory.
bool Session::prepareDialect(OracleError *error)
{
    // Oracle's LIKE tells upper from lower case.
    if (!execScript(m_db,
                    "PRAGMA case_sensitive_like = ON;"
                    "CREATE TEMP TABLE DUAL (DUMMY VARCHAR2(1));"
                    "INSERT INTO DUAL VALUES ('X');",
                    error))
        return false;
    return hasSchema(m_db) || createSchema(m_db, error);
}

void Session::registerFunctions()
{
    registerScalarFunctions(m_db, sessionNow, this, sessionDateFormat);
    registerNumberFunctions(m_db, sessionDateFormat, this);
    registerTextFunctions(m_db, sessionDateFormat, this);
    registerListAgg(m_db);
    registerRegexpFunctions(m_db);
    registerHostPackages(m_db, this);
    registerSequenceFunctions(m_db, this);
    sqlite3_create_function_v2(m_db, "HOSTDB_RAISE", 1, SQLITE_UTF8, nullptr, raiseFunction, nullptr, nullptr, nullptr);
}

// A new session starts on the site's default company.
void Session::startOnDefaultCompany()
{
    QVariantList row;
    OracleError ignored;
    if (selectRow({QStringLiteral("SELECT VALOR FROM KORVO.PARAMETRO_SERVIDOR WHERE NOME = 'EMPRESA_PADRAO'"), {}},
                  {}, &row, &ignored)
        && !row.isEmpty())
        company = normalisedNumber(row[0]);
}

bool Session::logOn(const QString &user, const QString &password, OracleError *error)
{
    // Oracle user names ignore case unless quoted.
    m_user = user.toUpper();
    QVariantList row;
    SqlText lookup{QStringLiteral("SELECT SAL, HASH, ITERACOES FROM KORVO.USUARIO_BANCO WHERE NOME = ?1"),
                   {QStringLiteral("NOME")}};
    OracleError lookupError;
    const bool found = selectRow(lookup, {{QStringLiteral("NOME"), m_user}}, &row, &lookupError);
    PasswordHash stored;
    if (found && row.size() == 3) {
        stored.salt = row[0].toString().toLatin1();
        stored.hash = row[1].toString().toLatin1();
        stored.iterations = row[2].toInt();
    }
    if (!found || !verifyPassword(password, stored)) {
        *error = OracleError::make(1017, QStringLiteral("invalid username/password; logon denied"));
        return false;
    }
    return true;
}

Session::~Session()
{
    const auto results = m_results;
    for (HostResult *r : results)
        r->sessionClosing();
    for (sqlite3_stmt *stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    m_idle.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

QDateTime Session::now()
{
    QVariantList row;
    OracleError error;
    qint64 offset = 0;
    if (selectRow({QStringLiteral("SELECT VALOR FROM KORVO.PARAMETRO_SERVIDOR WHERE NOME = 'DESLOCAMENTO_RELOGIO'"), {}},
                  {}, &row, &error)
        && !row.isEmpty())
        offset = row[0].toLongLong();
    const QDateTime now = QDateTime::currentDateTime().addSecs(offset);
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

QString Session::currentSchema() const
{
    return m_user.isEmpty() ? QStringLiteral("KORVO") : m_user;
}

std::shared_ptr<const Translation> Session::translation(const QString &oracleSql)
{
    // After DDL the column rules and kinds are read again.
    if (m_schemaChanged) {
        m_schemaChanged = false;
        m_translations.clear();
        if (m_columnTypes)
            m_columnTypes->forget();
    }
    {
        static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER|RENAME)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (ddl.match(oracleSql).hasMatch())
            m_schemaChanged = true;
    }
    auto it = m_translations.constFind(oracleSql);
    if (it != m_translations.constEnd())
        return *it;
    if (m_translations.size() > 512)
        m_translations.clear();
    if (!m_columnTypes)
        m_columnTypes = std::make_unique<ColumnTypes>(m_db);
    ColumnTypes *types = m_columnTypes.get();
    Catalog catalog;
    catalog.kinds = [types](const QString &table, const QString &column) { return types->kind(table, column); };
    catalog.tables = [types](const QString &table) { return types->declaration(table); };
    catalog.schema = currentSchema();
    auto t = std::make_shared<const Translation>(translate(oracleSql, catalog));
    m_translations.insert(oracleSql, t);
    return t;
}

sqlite3_stmt *Session::take(const QString &sql, OracleError *error)
{
    auto it = m_idle.find(sql);
    if (it != m_idle.end()) {
        sqlite3_stmt *stmt = *it;
        m_idle.erase(it);
        return stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = lastError();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!stmt && error) // only blanks or comments
        *error = OracleError::make(900, QStringLiteral("invalid SQL statement"));
    return stmt;
}

void Session::giveBack(const QString &sql, sqlite3_stmt *stmt)
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_idle.size() < 128)
        m_idle.insert(sql, stmt);
    else
        sqlite3_finalize(stmt);
}

bool Session::bind(sqlite3_stmt *stmt, const SqlText &text, const Binds &binds, OracleError *error)
{
    Q_UNUSED(error);
    for (int i = 0; i < text.binds.size(); ++i)
        bindVariant(stmt, i + 1, binds.value(text.binds.at(i)));
    return true;
}

OracleError Session::lastError(sqlite3_stmt *failed) const
{
    const int rc = sqlite3_extended_errcode(m_db);
    if (rc == SQLITE_CONSTRAINT_FOREIGNKEY && failed
        && QByteArray(sqlite3_sql(failed)).trimmed().left(6).toUpper() == "DELETE")
        return OracleError::make(2292, QStringLiteral("integrity constraint violated - child record found"));
    OracleError e = mapSqliteError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (rc == SQLITE_CONSTRAINT_NOTNULL && failed
        && QByteArray(sqlite3_sql(failed)).trimmed().left(6).toUpper() == "UPDATE") {
        // an UPDATE names the column it cannot set to NULL
        const QString column = e.text.mid(e.text.indexOf(QLatin1Char('(')));
        e = OracleError::make(1407, QStringLiteral("cannot update %1 to NULL").arg(column));
    }
    return e;
}

bool Session::selectRow(const SqlText &text, const Binds &binds, QVariantList *row, OracleError *error)
{
    sqlite3_stmt *stmt = take(text.sql, error);
    if (!stmt)
        return false;
    bind(stmt, text, binds, error);
    const int rc = sqlite3_step(stmt);
    bool found = false;
    if (rc == SQLITE_ROW) {
        found = true;
        row->clear();
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row->append(columnVariant(stmt, i));
    } else if (rc != SQLITE_DONE) {
        *error = lastError();
    }
    giveBack(text.sql, stmt);
    return found;
}

bool Session::run(const SqlText &text, const Binds &binds, int *changes, OracleError *error)
{
    sqlite3_stmt *stmt = take(text.sql, error);
    if (!stmt)
        return false;
    bind(stmt, text, binds, error);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        *error = lastError(stmt);
    else if (changes)
        *changes = sqlite3_changes(m_db);
    giveBack(text.sql, stmt);
    return ok;
}

bool Session::runBlock(const Translation &block, const Binds &binds, int *changes, OracleError *error)
{
    *changes = 0;
    // A failing block leaves nothing of its work behind, as in Oracle.
    if (!execScript(m_db, "SAVEPOINT HOSTDB_BLOCK", error))
        return false;
    bool ok = true;
    for (const Step &step : block.steps) {
        switch (step.kind) {
        case Step::Sql: {
            int changed = 0;
            ok = run(step.sql, binds, &changed, error);
            if (block.countsRows)
                *changes += changed;
            break;
        }
        case Step::Check: {
            QVariantList row;
            OracleError checkError;
            ok = !selectRow(step.sql, binds, &row, &checkError) && !checkError.isError();
            if (!ok)
                *error = checkError.isError() ? checkError : step.failure;
            break;
        }
        case Step::Call: {
            QVariantList args;
            if (!step.sql.sql.isEmpty()) {
                OracleError argError;
                if (!selectRow(step.sql, binds, &args, &argError)) {
                    *error = argError.isError() ? argError : OracleError::make(6550, QStringLiteral("arguments could not be evaluated"));
                    ok = false;
                    break;
                }
            }
            ok = call(step.procedure, args, error);
            break;
        }
        case Step::Commit:
            ok = execScript(m_db, "RELEASE HOSTDB_BLOCK", error)
                && (sqlite3_get_autocommit(m_db) || execScript(m_db, "COMMIT", error))
                && execScript(m_db, "SAVEPOINT HOSTDB_BLOCK", error);
            break;
        case Step::Rollback:
            ok = execScript(m_db, "ROLLBACK TO HOSTDB_BLOCK", error);
            break;
        }
        if (!ok)
            break;
    }
    if (!ok) {
        sqlite3_exec(m_db, "ROLLBACK TO HOSTDB_BLOCK", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "RELEASE HOSTDB_BLOCK", nullptr, nullptr, nullptr);
        return false;
    }
    return execScript(m_db, "RELEASE HOSTDB_BLOCK", error);
}

bool Session::setRole(const Translation &t, OracleError *error)
{
    QVariantList row;
    OracleError lookupError;
    if (!selectRow({QStringLiteral("SELECT SAL, HASH, ITERACOES FROM KORVO.PAPEL_BANCO WHERE NOME = ?1"),
                    {QStringLiteral("NOME")}},
                   {{QStringLiteral("NOME"), t.role}}, &row, &lookupError)) {
        *error = lookupError.isError()
            ? lookupError
            : OracleError::make(1919, QStringLiteral("role '%1' does not exist").arg(t.role));
        return false;
    }
    if (!row[1].isNull()) {
        PasswordHash stored{row[0].toString().toLatin1(), row[1].toString().toLatin1(), row[2].toInt()};
        if (!t.hasPassword || !verifyPassword(t.password, stored)) {
            *error = OracleError::make(1979, QStringLiteral("missing or invalid password for role '%1'").arg(t.role));
            return false;
        }
    }
    roles = {t.role};
    return true;
}

bool Session::commit(OracleError *error)
{
    return sqlite3_get_autocommit(m_db) || execScript(m_db, "COMMIT", error);
}

bool Session::rollback(OracleError *error)
{
    return sqlite3_get_autocommit(m_db) || execScript(m_db, "ROLLBACK", error);
}

} // namespace hostdb
