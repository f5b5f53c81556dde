#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// A query's row-lock clause, FOR UPDATE [OF columns] [NOWAIT | WAIT n]. A
// transaction on this database holds the write lock of every schema from
// its start (BEGIN IMMEDIATE), so the rows a FOR UPDATE reads cannot change
// under it until the commit: the clause is checked and dropped. SKIP LOCKED,
// which would answer with fewer rows, is refused as unsupported.
bool dropRowLockClause(Nodes &nodes, OracleError *error);

} // namespace hostdb::detail
