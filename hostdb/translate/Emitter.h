#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// The tree as SQLite text: words upper-cased, literals quoted again, each
// bind a numbered placeholder (the same name, the same number).
SqlText emitNodes(const Nodes &nodes);

} // namespace hostdb::detail
