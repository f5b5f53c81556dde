#pragma once

// Oracle's scalar functions as the database answers them: date masks, RPAD,
// and the text form in which DATE values are stored.

#include "hostdb/Translator.h"

#include <QDateTime>
#include <QString>

struct sqlite3;

namespace hostdb {

// DATE values are stored as "YYYY-MM-DD HH:MM:SS": ordered as text, and
// readable with the sqlite3 command.
QString toStoredDate(const QDateTime &value);
// A DATE computed by a function carries this subtype beside its text, so a
// result column is a DATE by what made it, never by how its text looks.
constexpr unsigned int dateSubtype = 'D';
// A computed NUMBER of more digits than a double holds travels as its text
// with this subtype: a number column, not a text one.
constexpr unsigned int numberSubtype = 'N';
QDateTime fromStoredDate(const char *text, int length);
bool isStoredDate(const char *text, int length);

// TO_DATE(text, mask) for the masks DD, MM, MON, MONTH, YYYY, RRRR, YY, RR, HH24,
// HH, MI, SS, AM, A.M. with any punctuation between them (as Oracle, the punctuation of the text
// need not match the mask). Sets *error on a text that does not fit.
QDateTime parseOracleDate(const QString &text, const QString &mask, OracleError *error);
// TO_CHAR(date, mask) for the same elements.
QString formatOracleDate(const QDateTime &value, const QString &mask);

struct NumberSymbols;
// The NLS argument of TO_CHAR, TO_DATE and TO_NUMBER: NLS_NUMERIC_CHARACTERS
// sets *symbols (when given); NLS_DATE_LANGUAGE may only be AMERICAN or
// ENGLISH; any other is refused by name.
bool nlsSymbols(const QString &nls, NumberSymbols *symbols, OracleError *error);

// RPAD / LPAD: pads or cuts to length characters (NULL-free arguments).
QString oraclePad(const QString &text, int length, const QString &pad, bool right);

// Registers SYSDATE, NVL, DECODE, RPAD, LPAD, SUBSTR, TRIM, LTRIM, RTRIM,
// TO_DATE, TO_CHAR and the NULL-skipping concatenation on a connection. now() gives
// SYSDATE, dateFormat() the session date mask.
void registerScalarFunctions(sqlite3 *db, QDateTime (*clock)(void *), void *clockContext,
                             QString (*dateFormat)(void *));

} // namespace hostdb
