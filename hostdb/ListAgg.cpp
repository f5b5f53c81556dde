#include "hostdb/ListAgg.h"

#include "hostdb/OracleNumbers.h"
#include "hostdb/Translator.h"
#include "hostdb/functions/SqliteGlue.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace hostdb {

namespace {

struct Row
{
    sqlite3_value *value;
    std::vector<sqlite3_value *> keys;
};

struct State
{
    std::vector<Row> rows;
    std::vector<int> orders;
    QByteArray delimiter;
};

State **stateOf(sqlite3_context *ctx, bool create)
{
    return static_cast<State **>(sqlite3_aggregate_context(ctx, create ? int(sizeof(State *)) : 0));
}

// Numbers before texts never meet in Oracle (the keys of one column have one
// type); numbers by value, texts by their bytes (NLS_SORT BINARY).
int compareKeys(sqlite3_value *a, sqlite3_value *b)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na && nb) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
            const sqlite3_int64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
            return (x > y) - (x < y);
        }
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return (x > y) - (x < y);
    }
    if (na != nb)
        return na ? -1 : 1;
    const int la = sqlite3_value_bytes(a), lb = sqlite3_value_bytes(b);
    const int c = memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(std::min(la, lb)));
    return c != 0 ? c : (la > lb) - (la < lb);
}

void step(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    State **slot = stateOf(ctx, true);
    if (!slot)
        return;
    if (!*slot) {
        *slot = new State;
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
            (*slot)->delimiter = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                            sqlite3_value_bytes(argv[1]));
        for (int k = 3; k < argc; k += 2)
            (*slot)->orders.push_back(sqlite3_value_int(argv[k]));
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    Row row{sqlite3_value_dup(argv[0]), {}};
    for (int k = 2; k < argc; k += 2)
        row.keys.push_back(sqlite3_value_dup(argv[k]));
    (*slot)->rows.push_back(std::move(row));
}

void final(sqlite3_context *ctx)
{
    State **slot = stateOf(ctx, false);
    State *state = slot ? *slot : nullptr;
    if (!state || state->rows.empty()) {
        sqlite3_result_null(ctx);
        delete state;
        return;
    }
    std::stable_sort(state->rows.begin(), state->rows.end(), [state](const Row &a, const Row &b) {
        for (size_t k = 0; k < a.keys.size(); ++k) {
            const int order = state->orders[k];
            const bool nullA = sqlite3_value_type(a.keys[k]) == SQLITE_NULL;
            const bool nullB = sqlite3_value_type(b.keys[k]) == SQLITE_NULL;
            if (nullA || nullB) {
                if (nullA == nullB)
                    continue;
                const bool nullsFirst = order == 1 || order == 2;
                return nullA == nullsFirst;
            }
            int c = compareKeys(a.keys[k], b.keys[k]);
            if (order >= 2)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    QByteArray out;
    bool tooLong = false;
    for (size_t i = 0; i < state->rows.size(); ++i) {
        if (i > 0)
            out += state->delimiter;
        sqlite3_value *v = state->rows[i].value;
        if (sqlite3_value_type(v) == SQLITE_FLOAT)
            out += oracleNumberText(sqlite3_value_double(v));
        else
            out += QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        tooLong = tooLong || out.size() > 4000;
    }
    for (Row &row : state->rows) {
        sqlite3_value_free(row.value);
        for (sqlite3_value *key : row.keys)
            sqlite3_value_free(key);
    }
    delete state;
    if (tooLong) {
        resultError(ctx, OracleError::make(1489, QStringLiteral("result of string concatenation is too long")));
        return;
    }
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerListAgg(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "HOSTDB_LISTAGG", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, step,
                               final, nullptr);
}

} // namespace hostdb
