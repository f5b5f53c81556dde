#pragma once

// TO_CHAR(number, format) as Oracle writes it: the elements 9 0 , . G D
// $ B S MI PR FM EEEE RN X; an element Oracle has and this database does
// not write (L, C, U, V, TM) is refused by name, never approximated. And
// TO_NUMBER(text, format), which reads the same elements but B, EEEE, RN.

#include "hostdb/OracleDecimal.h"
#include "hostdb/Translator.h"

#include <QString>

namespace hostdb {

struct NumberSymbols
{
    QChar decimal = QLatin1Char('.'); // D
    QChar group = QLatin1Char(',');   // G
};

// False with *error set (ORA-01481 for a malformed model, ORA-03001 for an
// element not emulated).
bool formatOracleNumber(const OracleDecimal &value, const QString &format, const NumberSymbols &symbols,
                        QString *out, OracleError *error);

// The text as the model writes a number (a group separator only where the
// model has one, no more digits than it has places): false with *error set
// (ORA-01722 for a text that does not fit).
bool readOracleNumber(const QString &text, const QString &format, const NumberSymbols &symbols, OracleDecimal *out,
                      OracleError *error);

} // namespace hostdb
