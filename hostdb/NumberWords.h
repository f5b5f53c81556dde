#pragma once

// Numbers in words and signs, as Oracle's format models write them: the
// suffixes TH and SP of datetime elements, YEAR, and the Roman numerals of
// RM and RN. Upper case; the caller applies the element's case.

#include <QString>

namespace hostdb {

// "TWENTY-ONE", "THREE HUNDRED SIXTY-SIX", "TWO THOUSAND NINE"; n >= 0.
QString spelledNumber(qint64 n);
// "TWENTY-FIRST"; n >= 1.
QString spelledOrdinal(qint64 n);
// "ST", "ND", "RD" or "TH" after n's digits; n >= 1.
QString ordinalSuffix(qint64 n);
// "MCMXCIX"; n from 1 to 3999.
QString romanNumeral(int n);

} // namespace hostdb
