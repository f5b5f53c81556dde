#pragma once

// REGEXP_LIKE(source, pattern [, match_parameter]) on QRegularExpression.
// Oracle's patterns are POSIX extended expressions with Perl's \d \w \s
// classes and lazy quantifiers; a pattern is taken only where its meaning
// is the same on both engines, and refused by name (ORA-03001) otherwise.
// Whether a text matches does not depend on which of several matches an
// engine prefers, which is why the functions that return a match
// (REGEXP_SUBSTR, _INSTR, _REPLACE, _COUNT) stay refused.

#include "hostdb/Translator.h"

#include <QRegularExpression>

struct sqlite3;

namespace hostdb {

// The pattern as QRegularExpression reads it, with the match parameter's
// options; on a pattern Oracle refuses or one not taken here, *error.
QRegularExpression oracleRegexp(const QString &pattern, const QString &matchParameter, OracleError *error);

void registerRegexpFunctions(sqlite3 *db);

} // namespace hostdb
