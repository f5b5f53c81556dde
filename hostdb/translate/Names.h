#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// A table named without its schema in a query or DML is the current
// schema's, as Oracle resolves it (DUAL, a public synonym, and the names a
// WITH clause gives stay as written); the engine would take the first
// attached schema that has one.
void qualifyTableNames(Nodes &nodes, const QString &schema);

} // namespace hostdb::detail
