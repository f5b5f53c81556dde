#pragma once

#include "hostdb/translate/Comparisons.h"

namespace hostdb::detail {

// Which result columns of a SELECT are DATEs by their expression: a DATE
// column, SYSDATE, a DATE literal, TO_DATE, ADD_MONTHS, LAST_DAY, TRUNC or
// ROUND of a DATE, a DATE plus or minus days, and NVL, COALESCE, GREATEST,
// LEAST, MIN, MAX, DECODE or CASE of DATEs. Empty when the list has a star.
QList<bool> dateColumns(const Nodes &nodes, const ColumnKinds &kinds, const Tables &tables);

// Whether the expression is a DATE by those rules.
bool isDateValue(const Nodes &e, const ColumnKinds &kinds, const Tables &tables);

} // namespace hostdb::detail
