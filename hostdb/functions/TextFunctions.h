#pragma once

struct sqlite3;

namespace hostdb {

// RPAD/LPAD, SUBSTR, TRIM/LTRIM/RTRIM, CONCAT and ||, INSTR, TRANSLATE,
// INITCAP, CHR, UPPER/LOWER, REPLACE as Oracle answers them.
void registerTextFunctions(sqlite3 *db);

} // namespace hostdb
