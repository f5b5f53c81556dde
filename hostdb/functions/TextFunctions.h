#pragma once

#include <QString>

struct sqlite3;

namespace hostdb {

// Oracle's UPPER and LOWER: every letter, one character for one.
QString oracleUpper(const QString &text);
QString oracleLower(const QString &text);

// RPAD/LPAD, SUBSTR, TRIM/LTRIM/RTRIM, CONCAT and ||, INSTR, TRANSLATE,
// INITCAP, CHR, ASCII, LENGTH, UPPER/LOWER, REPLACE as Oracle answers them;
// dateFormat() gives the session's date format, in which || writes a DATE.
void registerTextFunctions(sqlite3 *db, QString (*dateFormat)(void *), void *context);

} // namespace hostdb
