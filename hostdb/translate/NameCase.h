#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Oracle's names: an unquoted one is upper case, a quoted one exactly as
// written, so a column created as "Amount" is found by "Amount" alone
// (amount, AMOUNT and "AMOUNT" are ORA-00904), and one created unquoted
// (total) by total, TOTAL and "TOTAL" but not "total". The engine finds a
// column whatever the case: a reference that names no column exactly is
// refused here. A column stored in lower case answers in any case, as
// before: an older table keeps its unquoted names as written (they are now
// stored upper case).
bool checkNameCase(const Nodes &nodes, const TableDeclarations &tables, OracleError *error);

// CREATE TABLE's unquoted column names in upper case, as Oracle keeps them.
void upperColumnNames(Node &columns);

} // namespace hostdb::detail
