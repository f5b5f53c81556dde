#include "hostdb/Sequences.h"

#include "hostdb/Session.h"
#include "hostdb/functions/SqliteGlue.h"

#include <sqlite3.h>

#include <optional>

namespace hostdb {

namespace {

struct SequenceQuery
{
    sqlite3_stmt *stmt = nullptr;
    SequenceQuery(sqlite3 *db, const QString &sql) { sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr); }
    ~SequenceQuery() { sqlite3_finalize(stmt); }
    SequenceQuery(const SequenceQuery &) = delete;
    SequenceQuery &operator=(const SequenceQuery &) = delete;
};

OracleError noSuchSequence()
{
    return OracleError::make(2289, QStringLiteral("sequence does not exist"));
}

// The sequence's mark of its creation (a sequence made again under the
// same name is another) and its increment; none when there is no such.
std::optional<std::pair<qint64, qint64>> findSequence(sqlite3 *db, const QString &schema, const QString &name)
{
    SequenceQuery s(db, QStringLiteral("SELECT CREATED, INCREMENT_BY FROM \"%1\".HOSTDB_SEQUENCE WHERE NAME = ?1").arg(schema));
    if (!s.stmt)
        return std::nullopt;
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(s.stmt, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_ROW)
        return std::nullopt;
    return std::pair{sqlite3_column_int64(s.stmt, 0), sqlite3_column_int64(s.stmt, 1)};
}

void fnSequenceNextval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *session = static_cast<Session *>(sqlite3_user_data(ctx));
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const QString schema = textOf(argv[0]), name = textOf(argv[1]);
    // one statement takes the number and moves the sequence on, within its
    // bounds or, for a CYCLE, from its other end again
    static const QString within = QStringLiteral("((MAX_VALUE IS NULL OR NEXT_VALUE <= MAX_VALUE) "
                                                 "AND (MIN_VALUE IS NULL OR NEXT_VALUE >= MIN_VALUE))");
    SequenceQuery s(db, QStringLiteral("UPDATE \"%1\".HOSTDB_SEQUENCE SET NEXT_VALUE = CASE WHEN %2 THEN NEXT_VALUE "
                                       "WHEN INCREMENT_BY > 0 THEN MIN_VALUE ELSE MAX_VALUE END + INCREMENT_BY "
                                       "WHERE NAME = ?1 AND (%2 OR CYCLE = 1) "
                                       "RETURNING NEXT_VALUE - INCREMENT_BY, CREATED").arg(schema, within));
    if (!s.stmt)
        return resultError(ctx, noSuchSequence());
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(s.stmt, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        const qint64 value = sqlite3_column_int64(s.stmt, 0);
        session->sequenceValues.insert(schema + QLatin1Char('.') + name, {sqlite3_column_int64(s.stmt, 1), value});
        sqlite3_step(s.stmt);
        return sqlite3_result_int64(ctx, value);
    }
    if (rc != SQLITE_DONE)
        return resultError(ctx, OracleError::make(54, QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired")));
    const auto found = findSequence(db, schema, name);
    if (!found)
        return resultError(ctx, noSuchSequence());
    resultError(ctx, OracleError::make(8004, QStringLiteral("sequence %1.NEXTVAL %2 and cannot be instantiated")
                                                 .arg(name, QLatin1String(found->second > 0 ? "exceeds MAXVALUE" : "goes below MINVALUE"))));
}

void fnSequenceCurrval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *session = static_cast<Session *>(sqlite3_user_data(ctx));
    const QString schema = textOf(argv[0]), name = textOf(argv[1]);
    const auto found = findSequence(sqlite3_context_db_handle(ctx), schema, name);
    if (!found)
        return resultError(ctx, noSuchSequence());
    const auto it = session->sequenceValues.constFind(schema + QLatin1Char('.') + name);
    if (it == session->sequenceValues.cend() || it->first != found->first)
        return resultError(ctx, OracleError::make(8002, QStringLiteral("sequence %1.CURRVAL is not yet defined in this session").arg(name)));
    sqlite3_result_int64(ctx, it->second);
}

} // namespace

QString sequenceTableDefinition(const QString &schema)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\".HOSTDB_SEQUENCE (NAME TEXT PRIMARY KEY, "
                          "NEXT_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL, MIN_VALUE INTEGER, "
                          "MAX_VALUE INTEGER, CYCLE INTEGER NOT NULL, CREATED INTEGER NOT NULL)").arg(schema);
}

void registerSequenceFunctions(sqlite3 *db, Session *session)
{
    // not deterministic: every row takes its own number
    sqlite3_create_function_v2(db, "HOSTDB_NEXTVAL", 2, SQLITE_UTF8, session, fnSequenceNextval, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "HOSTDB_CURRVAL", 2, SQLITE_UTF8, session, fnSequenceCurrval, nullptr, nullptr, nullptr);
}

} // namespace hostdb
