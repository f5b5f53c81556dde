#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// The tables a statement reads, by the names its columns use for them:
// alias, table name, schema.table.
using Tables = QList<std::pair<QString, QString>>; // name used, table

Tables tablesOf(const Nodes &nodes);

// A column reference at nodes[from, to): name, alias.name or
// schema.table.name.
bool isColumn(const Nodes &nodes, int from, int to);

// What the column reference nodes[from, to) holds, when the tables say.
ColumnKind kindOf(const Nodes &nodes, int from, int to, const ColumnKinds &kinds, const Tables &tables);

// Comparisons where no column's type decides: Oracle turns a text compared
// with a number into a number (SQLite would order every number before
// every text). A comparison with a column keeps the column's own
// conversion and its index; kinds (may be null) says what a column holds.
// declarations (may be null) give a CHAR column's length, against which a
// text literal compares blank-padded. binds (may be null) records the binds
// compared with a text column, and says which are bound as numbers: the
// column is then read as a number, as with a number literal.
void rewriteComparisons(Nodes &nodes, const ColumnKinds *kinds, const Tables &tables,
                        const TableDeclarations *declarations = nullptr, BindTypes *binds = nullptr);

// Oracle sorts NULLs as the greatest value: last going up, first going
// down, unless the statement says where.
void rewriteNullOrder(Nodes &nodes);

} // namespace hostdb::detail
