#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// CREATE SEQUENCE name [START WITH n] [INCREMENT BY n] [MINVALUE n |
// NOMINVALUE] [MAXVALUE n | NOMAXVALUE] [CACHE n | NOCACHE] [ORDER |
// NOORDER] [CYCLE | NOCYCLE] and DROP SEQUENCE name, as a block on the
// schema's table of sequences; the other options are refused by name.
// False with no error: no such statement.
bool translateSequenceStatement(const Nodes &nodes, const QString &schema, Translation *t, OracleError *error);

// s.NEXTVAL and s.CURRVAL (schema.s.NEXTVAL too) as the session's
// functions. As in Oracle, a statement takes one number per row for a
// sequence however often it names it: the first mention takes it, the
// others read it. In a subquery, a WHERE, or a query with DISTINCT, GROUP
// BY, ORDER BY or a set operator ORA-02287.
bool rewriteSequenceValues(Nodes &nodes, const QString &schema, OracleError *error);

} // namespace hostdb::detail
