#pragma once

// REGEXP_LIKE, REGEXP_COUNT, REGEXP_INSTR, REGEXP_SUBSTR and REGEXP_REPLACE
// on QRegularExpression. Oracle's patterns are POSIX extended expressions
// with Perl's \d \w \s classes and lazy quantifiers, and its engine takes
// the first alternative that matches, as PCRE does ('bb|bbb' finds 'bb' in
// 'bbb'). A pattern is taken only where its meaning is the same on both
// engines, and refused by name (ORA-03001) otherwise; so is a match of no
// characters, where engines differ on where the next search starts.

#include "hostdb/Translator.h"

#include <QRegularExpression>

struct sqlite3;

namespace hostdb {

// The pattern as QRegularExpression reads it, with the match parameter's
// options; on a pattern Oracle refuses or one not taken here, *error.
struct OracleRegexp
{
    QRegularExpression re;
    bool anchored = false; // ^ or \A: a search from a later position is refused
};
OracleRegexp oracleRegexp(const QString &pattern, const QString &matchParameter, OracleError *error);

void registerRegexpFunctions(sqlite3 *db);

} // namespace hostdb
