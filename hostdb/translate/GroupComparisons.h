#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// x op ANY|SOME|ALL (list or subquery), which the engine does not parse, in
// Oracle's three values: over a list each comparison ORed (ANY) or ANDed
// (ALL); over a subquery = ANY is IN, <> ALL is NOT IN, and the others are
// true, false or unknown by the best of the rows' comparisons (no rows:
// ANY false, ALL true).
bool rewriteGroupComparisons(Nodes &nodes, OracleError *error);

} // namespace hostdb::detail
