#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// What Oracle refuses in a grouped SELECT and SQLite answers with a row of
// its choosing: an aggregate beside a plain column without GROUP BY
// (ORA-00937), a column that is not among the GROUP BY expressions
// (ORA-00979).
bool checkGrouping(const Nodes &nodes, OracleError *error);

bool isSubquery(const Node &n);
// An aggregate call at nodes[k]: the name, its group, and no OVER after it.
bool aggregateAt(const Nodes &nodes, int k);
// An aggregate anywhere in nodes outside subqueries and windows.
bool hasAggregate(const Nodes &nodes);

// A scalar subquery that may give several rows raises ORA-01427 at the
// second, as Oracle does, where SQLite would take the first: its one
// select-list item goes through the aggregate HOSTDB_ONE.
void guardScalarSubqueries(Nodes &nodes, bool arguments = false);

} // namespace hostdb::detail
