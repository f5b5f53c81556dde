#pragma once

// LISTAGG(x, delimiter) WITHIN GROUP (ORDER BY ...) as the aggregate
// HOSTDB_LISTAGG(x, delimiter, key1, order1, key2, order2, ...): the values
// in the keys' order (order: 0 ASC NULLS LAST, 1 ASC NULLS FIRST, 2 DESC
// NULLS FIRST, 3 DESC NULLS LAST), numbers in Oracle's text, NULLs left
// out; beyond 4000 bytes ORA-01489, as a VARCHAR2 result.

struct sqlite3;

namespace hostdb {

void registerListAgg(sqlite3 *db);

} // namespace hostdb
