#pragma once

#include "hostdb/translate/Writes.h"

namespace hostdb::detail {

// Oracle compares blank-padded when both sides are CHAR: a CHAR(n) column
// and a text literal, or two text literals ('a ' = 'a' is true); a
// VARCHAR2 side (a bound text, a VARCHAR2 column) compares as written.

// Two text literals compared (at nodes[a] and nodes[b]): the shorter
// padded with blanks. Returns how many nodes were added.
int padLiterals(Nodes &nodes, int a, int b);

// A CHAR(n) column at nodes[columnFrom, columnTo) compared by op with the
// text literal at nodes[literalAt]: the literal padded as the column
// stores it (HOSTDB_PAD, a constant, so the column's index serves; the
// literal itself is never rewritten); a literal too long for the column is
// compared with the column padded to its length. Returns how many nodes
// were added.
int padForCharColumn(Nodes &nodes, int columnFrom, int columnTo, int literalAt, Node op, const CharLength &length);

// Two CHAR operands of different lengths (nodes[aFrom, aTo) of length a
// before nodes[bFrom, bTo) of length b): the shorter padded with blanks to
// the longer's length, so they compare blank-padded. Returns how many
// nodes were added.
int padCharOperands(Nodes &nodes, int aFrom, int aTo, const CharLength &a, int bFrom, int bTo, const CharLength &b);

// The CHAR(n) length of CAST(... AS CHAR(n)) at nodes[from, to) (as
// HOSTDB_CAST), in characters; size -1 for anything else.
CharLength castCharLength(const Nodes &nodes, int from, int to);

} // namespace hostdb::detail
