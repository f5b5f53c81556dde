#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// An aggregate of aggregates (MAX(COUNT(*)) ... GROUP BY g) is Oracle's
// aggregate over the groups: here the grouped query becomes a subquery whose
// rows the outer aggregates read. Without GROUP BY ORA-00978, three levels
// ORA-00935.
bool rewriteNestedAggregates(Nodes &nodes, OracleError *error);

} // namespace hostdb::detail
