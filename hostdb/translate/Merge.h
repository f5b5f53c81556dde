#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// MERGE INTO target USING source ON (condition) WHEN MATCHED THEN UPDATE
// SET ... [WHERE ...] WHEN NOT MATCHED THEN INSERT [(columns)] VALUES (...)
// [WHERE ...], as Oracle statements the engine runs in one step, all or
// none: a check that no target row matches two source rows (ORA-30926),
// the UPDATE of the matched rows, then the INSERT of the others (the ON
// columns cannot be updated, ORA-38104, so the UPDATE leaves the matches as
// they were). *check is the query whose rows are the unstable targets.
// DELETE WHERE deletes, after the UPDATE, the matched rows its condition
// holds for (with an UPDATE's own WHERE refused by name). False with no
// error: no MERGE.
bool splitMerge(const Nodes &nodes, Nodes *check, QList<Nodes> *statements, OracleError *error);

} // namespace hostdb::detail
