#pragma once

#include "hostdb/translate/Comparisons.h"

namespace hostdb::detail {

// DATE values are stored as text, so a function reads a text in the stored
// form as a DATE unless told otherwise. Oracle never does: a text in
// arithmetic, TRUNC, ROUND or TO_CHAR(x, format) is read as a number, in a
// date function through the session's date format. Each argument of those
// functions that the statement says is text (a text literal, a text column
// of a table or view or of a subquery or WITH query in the FROM, a text
// function's result, NVL/CASE/DECODE of such) goes in as
// HOSTDB_TEXT(arg), which the functions read as text. An argument whose
// type the statement does not say keeps the reading by its look. A bind
// read there is recorded in binds (may be null), and marked when a text is
// bound to it.
// Whether the statement says the expression e (within it) is text, by
// those rules.
bool isTextValue(const Nodes &statement, const Nodes &e, const ColumnKinds &kinds, const Tables &tables);

void markTextArguments(Nodes &nodes, const ColumnKinds &kinds, const Tables &tables, BindTypes *binds = nullptr);

} // namespace hostdb::detail
