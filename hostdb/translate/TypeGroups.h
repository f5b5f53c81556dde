#pragma once

#include "hostdb/translate/Comparisons.h"

namespace hostdb::detail {

// The data type group Oracle gives an expression, where the statement
// says it: a number literal or NUMBER column, a DATE by the date rules, a
// text by the text rules. Unknown otherwise (NULL, '', a bind, what the
// schema does not say); nothing is refused for an unknown type.
enum class TypeGroup { Unknown, Number, Char, Date };

// e is read within query (the SELECT or statement around it), whose FROM
// gives its columns.
TypeGroup typeGroup(const Nodes &e, const Nodes &query, const ColumnKinds &kinds);

QString typeGroupName(TypeGroup group);

} // namespace hostdb::detail
