#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// A CREATE TABLE's names and column types as Oracle 19c takes them: names of
// at most 128 bytes and no reserved word, NUMBER(p, s) with p in 1..38 and s
// in -84..127, VARCHAR2 with a length of at most 4000 (MAX_STRING_SIZE =
// STANDARD), CHAR of at most 2000. nodes[nameFrom, nameTo) is the table's
// name, the column list the group after it.
bool checkTableDefinition(const Nodes &nodes, int nameFrom, int nameTo, OracleError *error);

// A name Oracle refuses unquoted (its reserved words).
bool isReservedWord(const QString &upperName);

} // namespace hostdb::detail
