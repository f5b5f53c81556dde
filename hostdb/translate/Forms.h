#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// Oracle's forms SQLite writes otherwise: ANSI DATE literals, EXTRACT,
// CAST and TRIM(... FROM ...) become functions of the database.
bool rewriteForms(Nodes &nodes, OracleError *error);

// A number literal a double cannot hold (more than 15 digits, an integer
// beyond 64 bits) is read by the database as Oracle's decimal.
void rewriteNumberLiterals(Nodes &nodes);

} // namespace hostdb::detail
