#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Every SELECT in the nodes, subqueries first: Oracle's (+) outer joins,
// ROWNUM limits and numbers, the names of ROWID and of computed columns.
// On a SELECT Oracle refuses sets *error.
void rewriteLevel(Nodes &nodes, OracleError *error);

} // namespace hostdb::detail
