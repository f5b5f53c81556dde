#pragma once

// TO_CHAR(date, format) with Oracle's datetime format elements, in the
// AMERICAN language and AMERICA territory (a week starts on Sunday): an
// element Oracle has and this database does not write is refused by name
// (ORA-03001), a text that is no element ORA-01821.

#include "hostdb/Translator.h"

#include <QDateTime>
#include <QString>

namespace hostdb {

// A month's name in AMERICAN, upper case ("JANUARY"), for month 1 to 12.
QLatin1String monthName(int month);

bool formatDateChecked(const QDateTime &value, const QString &format, QString *out, OracleError *error);

// True when every element of the format is one TO_DATE reads here (DD MM
// YYYY RRRR YY RR MON MONTH HH24 HH12 HH MI SS AM PM A.M. P.M. J); otherwise
// *error names it.
bool checkDateInputFormat(const QString &format, OracleError *error);

} // namespace hostdb
