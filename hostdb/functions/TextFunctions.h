#pragma once

#include <QString>

struct sqlite3;

namespace hostdb {

// RPAD/LPAD, SUBSTR, TRIM/LTRIM/RTRIM, CONCAT and ||, INSTR, TRANSLATE,
// INITCAP, CHR, UPPER/LOWER, REPLACE as Oracle answers them; dateFormat()
// gives the session's date format, in which || writes a DATE.
void registerTextFunctions(sqlite3 *db, QString (*dateFormat)(void *), void *context);

} // namespace hostdb
