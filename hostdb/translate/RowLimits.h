#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Oracle's row limit, [OFFSET n ROWS] [FETCH FIRST|NEXT [n] ROWS ONLY], as
// the engine's LIMIT and OFFSET: a negative count is 0, a fraction is cut,
// no count is one row. WITH TIES, PERCENT and counts other than numbers are
// refused by name.
bool rewriteRowLimits(Nodes &nodes, OracleError *error);

} // namespace hostdb::detail
