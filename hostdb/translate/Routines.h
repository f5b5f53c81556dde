#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Oracle's package routines become SQLite function calls; SYSDATE a call.
void mapNames(Nodes &nodes);

} // namespace hostdb::detail
