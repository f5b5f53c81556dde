#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// A select-list alias is no name in its own WHERE or GROUP BY clause
// (ORA-00904); the engine would take it. Checked where every FROM item is a
// known table, so that a name that is none of their columns is surely the
// alias.
bool checkWhereAliases(const Nodes &nodes, const TableDeclarations &tables, OracleError *error);

} // namespace hostdb::detail
