#pragma once

#include "hostdb/translate/Writes.h"

namespace hostdb::detail {

// Oracle compares blank-padded when both sides are CHAR: a CHAR(n) column
// and a text literal, or two text literals ('a ' = 'a' is true); a
// VARCHAR2 side (a bound text, a VARCHAR2 column) compares as written.

// Two text literals compared: the shorter padded with blanks.
void padLiterals(Node &a, Node &b);

// A CHAR(n) column at nodes[columnFrom, columnTo) compared by op with the
// text literal at nodes[literalAt]: the literal as the column stores it,
// so the column's index serves; a literal too long for the column is
// compared with the column padded to its length. Returns how many nodes
// were added.
int padForCharColumn(Nodes &nodes, int columnFrom, int columnTo, int literalAt, const Node &op, const CharLength &length);

} // namespace hostdb::detail
