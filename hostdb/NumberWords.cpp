#include "hostdb/NumberWords.h"

namespace hostdb {

namespace {

const char *const unitWords[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE", "TEN",
                             "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN",
                             "EIGHTEEN", "NINETEEN"};
const char *const tenWords[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

} // namespace

QString spelledNumber(qint64 n)
{
    if (n < 20)
        return QLatin1String(unitWords[n]);
    if (n < 100)
        return QLatin1String(tenWords[n / 10]) + (n % 10 ? QLatin1Char('-') + QLatin1String(unitWords[n % 10]) : QString());
    const struct
    {
        qint64 size;
        const char *name;
    } scales[] = {{1000000000, "BILLION"}, {1000000, "MILLION"}, {1000, "THOUSAND"}, {100, "HUNDRED"}};
    for (const auto &scale : scales) {
        if (n >= scale.size) {
            const qint64 rest = n % scale.size;
            return spelledNumber(n / scale.size) + QLatin1Char(' ') + QLatin1String(scale.name)
                + (rest ? QLatin1Char(' ') + spelledNumber(rest) : QString());
        }
    }
    return {};
}

QString spelledOrdinal(qint64 n)
{
    static const struct
    {
        const char *cardinal;
        const char *ordinal;
    } irregular[] = {{"ONE", "FIRST"},  {"TWO", "SECOND"}, {"THREE", "THIRD"},  {"FIVE", "FIFTH"},
                     {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};
    QString s = spelledNumber(n);
    const qsizetype cut = std::max(s.lastIndexOf(QLatin1Char(' ')), s.lastIndexOf(QLatin1Char('-'))) + 1;
    const QString last = s.mid(cut);
    s.truncate(cut);
    for (const auto &w : irregular) {
        if (last == QLatin1String(w.cardinal))
            return s + QLatin1String(w.ordinal);
    }
    if (last.endsWith(QLatin1Char('Y'))) // TWENTY: TWENTIETH
        return s + last.chopped(1) + QLatin1String("IETH");
    return s + last + QLatin1String("TH");
}

QString ordinalSuffix(qint64 n)
{
    if (n % 100 >= 11 && n % 100 <= 13)
        return QStringLiteral("TH");
    switch (n % 10) {
    case 1: return QStringLiteral("ST");
    case 2: return QStringLiteral("ND");
    case 3: return QStringLiteral("RD");
    default: return QStringLiteral("TH");
    }
}

QString romanNumeral(int n)
{
    static const struct
    {
        int value;
        const char *letters;
    } steps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},   {1, "I"}};
    QString s;
    for (const auto &step : steps) {
        for (; n >= step.value; n -= step.value)
            s += QLatin1String(step.letters);
    }
    return s;
}

} // namespace hostdb
