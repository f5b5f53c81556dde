// Comparing as Oracle compares (HOSTDB_CMP, NULLIF, GREATEST/LEAST), NVL2,
// and a scalar subquery's one value.

#include "hostdb/functions/Operands.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace hostdb {

namespace {

// How Oracle compares two values: a number with a text turns the text into
// a number (ORA-01722 when it is none), a DATE with a number is
// ORA-00932, texts (and DATEs, stored as text) compare by their characters.
// 0: equal, 1 / -1: a greater / smaller; NULL when either is NULL.
bool compareValues(sqlite3_context *ctx, sqlite3_value *a, sqlite3_value *b, int *result)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
        *result = (x > y) - (x < y);
        return true;
    }
    if (ta == SQLITE_FLOAT && tb == SQLITE_FLOAT) {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        *result = (x > y) - (x < y);
        return true;
    }
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na || nb) {
        const Operand x = operand(a), y = operand(b);
        for (const Operand *o : {&x, &y}) {
            if (o->kind == Operand::Failed) {
                resultError(ctx, o->error);
                return false;
            }
            if (o->kind == Operand::Date) {
                resultError(ctx, inconsistent(na ? "NUMBER" : "DATE", na ? "DATE" : "NUMBER"));
                return false;
            }
        }
        *result = compareNumbers(x.number, y.number);
        return true;
    }
    const auto *pa = static_cast<const char *>(ta == SQLITE_BLOB ? sqlite3_value_blob(a) : sqlite3_value_text(a));
    const int la = sqlite3_value_bytes(a);
    const auto *pb = static_cast<const char *>(tb == SQLITE_BLOB ? sqlite3_value_blob(b) : sqlite3_value_text(b));
    const int lb = sqlite3_value_bytes(b);
    const int c = la && lb ? memcmp(pa, pb, size_t(std::min(la, lb))) : 0;
    *result = c != 0 ? (c > 0) - (c < 0) : (la > lb) - (la < lb);
    return true;
}

void fnCompare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    int c = 0;
    if (compareValues(ctx, argv[0], argv[1], &c))
        sqlite3_result_int(ctx, c);
}

// NULLIF(a, b): NULL when equal, else a; a number and a text are
// inconsistent types here, as in Oracle.
void fnNullif(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na != nb) {
        resultError(ctx, inconsistent(na ? "NUMBER" : "CHAR", na ? "CHAR" : "NUMBER"));
        return;
    }
    int c = 0;
    if (!compareValues(ctx, argv[0], argv[1], &c))
        return;
    if (c == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, argv[0]);
}

// GREATEST / LEAST: NULL when any argument is; compared as numbers when the
// first is a number, else as text (stored DATEs order as text).
template <bool greatest>
void fnExtreme(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        QVarLengthArray<Number, 8> n(argc);
        bool null = false;
        if (!numbers(ctx, argc, argv, n.data(), &null))
            return;
        int best = 0;
        for (int k = 1; k < argc; ++k) {
            const int c = compareNumbers(n[k], n[best]);
            if (greatest ? c > 0 : c < 0)
                best = k;
        }
        resultNumber(ctx, n[best]);
        return;
    }
    int best = 0;
    QString bestText = textOf(argv[0]);
    for (int k = 1; k < argc; ++k) {
        const QString t = textOf(argv[k]);
        if (greatest ? t > bestText : t < bestText) {
            best = k;
            bestText = t;
        }
    }
    sqlite3_result_value(ctx, argv[best]);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) != SQLITE_NULL ? argv[1] : argv[2]);
}

// ---------------------------------------------------------------- subqueries

// HOSTDB_ONE: the one value of a scalar subquery; a second row is
// ORA-01427, as Oracle raises it.
struct One
{
    qint64 rows;
    sqlite3_value *value;
};

void oneStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *one = static_cast<One *>(sqlite3_aggregate_context(ctx, int(sizeof(One))));
    if (!one)
        return;
    if (++one->rows > 1) {
        resultError(ctx, OracleError::make(1427, QStringLiteral("single-row subquery returns more than one row")));
        return;
    }
    one->value = sqlite3_value_dup(argv[0]);
}

void oneFinal(sqlite3_context *ctx)
{
    auto *one = static_cast<One *>(sqlite3_aggregate_context(ctx, 0));
    if (!one || !one->value) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, one->value);
    sqlite3_value_free(one->value);
}

} // namespace

void registerComparisons(sqlite3 *db)
{
    static const ScalarFunction functions[] = {
        {"GREATEST", -1, fnExtreme<true>},
        {"LEAST", -1, fnExtreme<false>},
        {"NVL2", 3, fnNvl2},
        {"HOSTDB_CMP", 2, fnCompare},
        {"NULLIF", 2, fnNullif},
    };
    registerScalars(db, functions, nullptr);
    sqlite3_create_function_v2(db, "HOSTDB_ONE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, oneStep,
                               oneFinal, nullptr);
}

} // namespace hostdb
