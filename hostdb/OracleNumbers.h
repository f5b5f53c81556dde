#pragma once

// Oracle's arithmetic, number, date and conversion functions as SQLite
// functions (each kind in its file of hostdb/functions/). The translator
// turns + - * / into HOSTDB_ADD, _SUB, _MUL and _DIV, so a DATE (stored as
// text) takes part in arithmetic as Oracle's DATE does and a division by
// zero raises ORA-01476.

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace hostdb {

// A number's text as Oracle writes it (TO_CHAR, ||): ".5", "-.5", no
// exponent while the digits fit in 40 characters.
QByteArray oracleNumberText(double value);

// Registers the functions on a connection; dateFormat() gives the session's
// date mask for a text used where a DATE is expected.
void registerNumberFunctions(sqlite3 *db, QString (*dateFormat)(void *), void *context);

} // namespace hostdb
