#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// The constraints the engine keeps otherwise than Oracle, and those it
// cannot add to a table it already has. Works on a CREATE TABLE whose name
// is already qualified, and on ALTER TABLE:
// - a UNIQUE key over several columns also gets an index on which rows
//   equal in their non-null columns collide (only all-null keys are
//   exempt, as in Oracle);
// - DEFAULT expr is parenthesised as the engine wants it; DEFAULT ON NULL
//   keeps its default for an explicit NULL and makes the column NOT NULL;
// - ALTER TABLE ... ADD [CONSTRAINT n] CHECK | UNIQUE | PRIMARY KEY and
//   MODIFY col NOT NULL first check the rows there (ORA-02293, ORA-02299,
//   ORA-02437, ORA-02296), then hold for new rows.
// *after gets the engine's statements to run after this one, in order;
// an ALTER TABLE is left empty: those statements stand for it.
bool rewriteConstraints(Nodes &nodes, const Catalog &catalog, QStringList *after, OracleError *error);

} // namespace hostdb::detail
