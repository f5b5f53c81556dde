#pragma once

#include "hostdb/translate/Comparisons.h"

namespace hostdb::detail {

// A DATE column where Oracle wants text (an operand of ||) is written in
// the session's date format, as TO_CHAR without a mask writes it; the
// engine would give its stored text.
void dateColumnsAsText(Nodes &nodes, const ColumnKinds &kinds, const Tables &tables);

} // namespace hostdb::detail
