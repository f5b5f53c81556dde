#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// The keys of the ORDER BY at this level of nodes (not in a subquery or a
// window), each without ASC/DESC and NULLS FIRST/LAST.
QList<Nodes> orderByKeys(const Nodes &nodes);

// What Oracle refuses in an ORDER BY that the engine answers: a name the
// first query of a UNION does not give (ORA-00904, the engine looks in the
// others too), a key of a SELECT DISTINCT that is not selected (ORA-01791).
bool checkOrderings(const Nodes &nodes, OracleError *error);

} // namespace hostdb::detail
