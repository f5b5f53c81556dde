#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Words a parenthesis may follow without being a function call.
bool opensGroup(const Node &n);

// What Oracle refuses that SQLite would answer: unknown functions, a SELECT
// without FROM, LIMIT/OFFSET, SQLite's operators and keywords.
bool checkDialect(const Nodes &nodes, OracleError *error);

// Characters Oracle's SQL has no use for (SQLite's backquotes, brackets,
// ?, @, $, %, &, |, ~ among them).
bool checkCharacters(const QList<Token> &tokens, OracleError *error);

} // namespace hostdb::detail
