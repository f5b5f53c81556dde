#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// DDL as Oracle names things: an unqualified CREATE TABLE, VIEW or INDEX
// makes its object in the session's current schema (an index in its
// table's schema, where the engine keeps it); a qualified index or view
// name is taken; TRUNCATE TABLE empties the table. CREATE OR REPLACE VIEW
// leaves in *replaced the view to drop first. The query of a CREATE VIEW
// or CREATE TABLE ... AS is left at *queryAt (-1: none) to be translated as
// Oracle SQL.
bool rewriteDefinition(Nodes &nodes, const Catalog &catalog, Nodes *replaced, int *queryAt, OracleError *error);

// ALTER TABLE t ADD c type or ADD (c type, d type): one statement per
// column for the engine, which adds one at a time; a column the table has
// is ORA-01430. Empty when nodes are no such statement.
QList<Nodes> addedColumns(const Nodes &nodes, const Catalog &catalog, OracleError *error);

} // namespace hostdb::detail
