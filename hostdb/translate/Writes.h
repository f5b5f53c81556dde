#pragma once

#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

// The column rules Oracle applies to every value an INSERT or UPDATE
// writes, bound or literal: each value goes through HOSTDB_PUT with the
// column's declared type (VARCHAR2(n) and CHAR(n) lengths, NUMBER(p, s)
// rounding and precision, a text that is no number), so SQLite stores what
// Oracle would store or the statement fails with Oracle's error.
bool applyColumnRules(Nodes &nodes, const TableDeclarations &tables, OracleError *error);

// UPDATE t x and DELETE FROM t x: the alias with the AS the engine wants,
// SET's targets (x.c = ...) by their column name alone.
void aliasWrittenTable(Nodes &nodes);

// A CHAR(n) column's length as declared, counted in characters or bytes;
// size -1 for any other type.
struct CharLength
{
    int size = -1;
    bool chars = false;
};
CharLength charLength(const QString &declared);

} // namespace hostdb::detail
