#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

bool isArithmetic(const Node &n);
// True for a node that can end an operand (so an operator after it is binary).
bool endsOperand(const Node &n);
// Words that end an operand of || or of a comparison.
bool stopsOperand(const Node &n);
// Where the primary (a literal, a column, a call, a group) at nodes[i]
// ends, a sign included; -1 when none starts there.
int primaryEnd(const Nodes &nodes, int i);

// Each chain "x || y || z" becomes HOSTDB_CONCAT(x, y, z), which skips NULLs.
void rewriteConcatenation(Nodes &nodes);
// + - * / become HOSTDB_ADD, _SUB, _MUL and _DIV calls.
void rewriteArithmetic(Nodes &nodes);

} // namespace hostdb::detail
