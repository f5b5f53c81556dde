#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// What Oracle 19c refuses in a statement's shape, whatever its kind: a
// table alias written with AS, EXCEPT, IF [NOT] EXISTS, a column set or
// listed twice, a trigger without its timing, CASE branches of a number
// and a text. The trailing ';' is checked where the statement is cut.
bool checkRefusals(const Nodes &nodes, OracleError *error);

// A statement other than PL/SQL ending in ';' (ORA-00911).
bool endsInSemicolon(const Nodes &nodes);

// An error for what the database does not emulate: ORA-03001 naming it.
OracleError unsupported(const QString &what);

} // namespace hostdb::detail
