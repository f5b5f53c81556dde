#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// The column rules Oracle applies to every value an INSERT or UPDATE
// writes, bound or literal: each value goes through HOSTDB_PUT with the
// column's declared type (VARCHAR2(n) and CHAR(n) lengths, NUMBER(p, s)
// rounding and precision, a text that is no number), so SQLite stores what
// Oracle would store or the statement fails with Oracle's error.
bool applyColumnRules(Nodes &nodes, const TableDeclarations &tables, OracleError *error);

} // namespace hostdb::detail
