#pragma once

#include "hostdb/translate/TypeGroups.h"

namespace hostdb::detail {

// Where Oracle wants values of one data type group and the engine would
// return whichever comes: the results of CASE (and a simple CASE's operand
// and comparisons), COALESCE, NVL and DECODE (ORA-00932; a text that is no
// number where the first value is a NUMBER ORA-01722), and the columns of
// UNION, INTERSECT and MINUS branches (ORA-01790). Only where both types
// are known.
bool checkResultTypes(const Nodes &nodes, const ColumnKinds &kinds, OracleError *error);

} // namespace hostdb::detail
