#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Every SELECT in the nodes, subqueries first: Oracle's (+) outer joins,
// ROWNUM limits and numbers, the names of ROWID and of computed columns.
// On a SELECT Oracle refuses sets *error.
void rewriteLevel(Nodes &nodes, OracleError *error);

// Each select-list item without an alias gets Oracle's heading: its text as
// written, blanks out, upper case. Runs on the statement as written.
void nameHeadings(Nodes &nodes);

} // namespace hostdb::detail
