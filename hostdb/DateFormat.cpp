#include "hostdb/DateFormat.h"

#include "hostdb/NumberWords.h"

namespace hostdb {

namespace {

enum class E {
    Text, Year4, Year3, Year2, Year1, IsoYear4, Century, Quarter, Month, MonthName, MonthAbbr, Roman,
    WeekOfYear, IsoWeek, WeekOfMonth, DayOfWeek, DayName, DayAbbr, DayOfMonth, DayOfYear, Julian,
    Hour24, Hour12, Minute, Second, SecondsOfDay, Meridian, MeridianDots, FillMode, YearSpelled, Unsupported
};

struct Part
{
    E e = E::Text;
    QString text;   // Text: the literal; Unsupported: the element's name
    int letterCase = 0; // names: 0 upper, 1 capitalized, 2 lower
    bool ordinal = false; // the suffix TH (or SPTH)
    bool spelled = false; // the suffix SP (or SPTH)
};

bool isNumeric(E e)
{
    switch (e) {
    case E::Year4: case E::Year3: case E::Year2: case E::Year1: case E::IsoYear4: case E::Century: case E::Quarter:
    case E::Month: case E::WeekOfYear: case E::IsoWeek: case E::WeekOfMonth: case E::DayOfWeek: case E::DayOfMonth:
    case E::DayOfYear: case E::Julian: case E::Hour24: case E::Hour12: case E::Minute: case E::Second:
    case E::SecondsOfDay:
        return true;
    default:
        return false;
    }
}

// After a number element: TH, SP, SPTH or THSP.
void readSuffix(const QString &upper, int *i, Part *p)
{
    if (upper.mid(*i, 4) == u"SPTH" || upper.mid(*i, 4) == u"THSP") {
        p->ordinal = p->spelled = true;
        *i += 4;
    } else if (upper.mid(*i, 2) == u"TH") {
        p->ordinal = true;
        *i += 2;
    } else if (upper.mid(*i, 2) == u"SP") {
        p->spelled = true;
        *i += 2;
    }
}

struct Known
{
    const char *name;
    E e;
};

// Longest first where one name starts another.
const Known elements[] = {
    {"SSSSS", E::SecondsOfDay}, {"MONTH", E::MonthName}, {"HH24", E::Hour24}, {"HH12", E::Hour12},
    {"SYYYY", E::Unsupported}, {"YYYY", E::Year4}, {"RRRR", E::Year4}, {"IYYY", E::IsoYear4},
    {"Y,YYY", E::Unsupported}, {"SYEAR", E::Unsupported}, {"YEAR", E::YearSpelled},
    {"A.M.", E::MeridianDots}, {"P.M.", E::MeridianDots}, {"A.D.", E::Unsupported}, {"B.C.", E::Unsupported},
    {"SCC", E::Unsupported}, {"YYY", E::Year3}, {"IYY", E::Unsupported}, {"DAY", E::DayName},
    {"DDD", E::DayOfYear}, {"MON", E::MonthAbbr}, {"TZH", E::Unsupported}, {"TZM", E::Unsupported},
    {"TZR", E::Unsupported}, {"TZD", E::Unsupported}, {"FF", E::Unsupported}, {"YY", E::Year2},
    {"RR", E::Year2}, {"IY", E::Unsupported}, {"CC", E::Century}, {"MM", E::Month}, {"RM", E::Roman},
    {"WW", E::WeekOfYear}, {"IW", E::IsoWeek}, {"DD", E::DayOfMonth}, {"DY", E::DayAbbr},
    {"DL", E::Unsupported}, {"DS", E::Unsupported}, {"TS", E::Unsupported}, {"HH", E::Hour12},
    {"MI", E::Minute}, {"SS", E::Second}, {"AM", E::Meridian}, {"PM", E::Meridian},
    {"AD", E::Unsupported}, {"BC", E::Unsupported}, {"FM", E::FillMode}, {"FX", E::Unsupported},
    {"TH", E::Unsupported}, {"SP", E::Unsupported}, {"EE", E::Unsupported},
    {"Q", E::Quarter}, {"J", E::Julian}, {"W", E::WeekOfMonth}, {"D", E::DayOfWeek}, {"Y", E::Year1},
    {"I", E::Unsupported}, {"E", E::Unsupported}, {"X", E::Unsupported},
};

bool parseFormat(const QString &format, QList<Part> *parts, OracleError *error)
{
    const QString upper = format.toUpper();
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'"') {
            const qsizetype close = format.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) {
                *error = OracleError::make(1821, QStringLiteral("date format not recognized"));
                return false;
            }
            parts->append({E::Text, format.mid(i + 1, close - i - 1)});
            i = int(close) + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            parts->append({E::Text, QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const Known &k : elements) {
            const QLatin1String name(k.name);
            if (upper.mid(i, name.size()) != name)
                continue;
            Part p{k.e, QString(name)};
            // MON, Mon, mon: the case of a name follows the element's
            if (format[i].isLower())
                p.letterCase = 2;
            else if (name.size() > 1 && format[i + 1].isLower())
                p.letterCase = 1;
            i += name.size();
            if (isNumeric(p.e))
                readSuffix(upper, &i, &p);
            parts->append(p);
            found = true;
            break;
        }
        if (!found) {
            *error = OracleError::make(1821, QStringLiteral("date format not recognized"));
            return false;
        }
    }
    return true;
}

const char *const dayNames[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// Capitalized, each word of a spelled number is ("Twenty Twenty-One").
QString cased(const QString &upper, int letterCase)
{
    if (letterCase == 2)
        return upper.toLower();
    if (letterCase == 1) {
        QString s = upper.toLower();
        for (qsizetype k = 0; k < s.size(); ++k) {
            if (k == 0 || s[k - 1] == u' ' || s[k - 1] == u'-')
                s[k] = s[k].toUpper();
        }
        return s;
    }
    return upper;
}

// YEAR: the century's number and then the year's ("NINETEEN NINETY-NINE",
// "TWENTY TEN"), the first ten years of 2000 as one number ("TWO THOUSAND
// NINE"). Other years (1900, 1905) are left unspelled: how Oracle says them
// is not known here.
bool spelledYear(int year, QString *out)
{
    if (year >= 2000 && year <= 2009) {
        *out = spelledNumber(year);
        return true;
    }
    if (year % 100 < 10 || year < 1000)
        return false;
    *out = spelledNumber(year / 100) + QLatin1Char(' ') + spelledNumber(year % 100);
    return true;
}

// The digits an element wrote, with its suffix: "05TH", "FIVE", "FIFTH".
bool applySuffix(const Part &p, QString *s, qsizetype start, OracleError *error)
{
    const qint64 value = s->mid(start).toLongLong();
    if (p.ordinal && value == 0) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature: datetime format suffix TH of 0"));
        return false;
    }
    if (p.spelled) {
        s->truncate(start);
        *s += cased(p.ordinal ? spelledOrdinal(value) : spelledNumber(value), p.letterCase);
    } else {
        *s += cased(ordinalSuffix(value), p.letterCase == 0 ? 0 : 2);
    }
    return true;
}

} // namespace

QLatin1String monthName(int month)
{
    static const char *const names[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                        "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    return QLatin1String(names[month - 1]);
}

bool formatDateChecked(const QDateTime &value, const QString &format, QString *out, OracleError *error)
{
    QList<Part> parts;
    if (!parseFormat(format, &parts, error))
        return false;
    const QDate d = value.date();
    const QTime t = value.time();
    bool fill = false; // FM: no padding, no leading zeros
    auto number = [&fill](qint64 v, int width) {
        return fill ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    };
    auto name = [&fill](const QString &text, int width, int letterCase) {
        const QString s = cased(text, letterCase);
        return fill ? s : s.leftJustified(width, QLatin1Char(' '));
    };
    QString s;
    for (const Part &p : std::as_const(parts)) {
        const qsizetype start = s.size();
        switch (p.e) {
        case E::Text: s += p.text; break;
        case E::FillMode: fill = !fill; break;
        case E::Year4: s += number(d.year(), 4); break;
        case E::Year3: s += number(d.year() % 1000, 3); break;
        case E::Year2: s += number(d.year() % 100, 2); break;
        case E::Year1: s += number(d.year() % 10, 1); break;
        case E::IsoYear4: {
            int isoYear = 0;
            d.weekNumber(&isoYear);
            s += number(isoYear, 4);
            break;
        }
        case E::Century: s += number((d.year() + 99) / 100, 2); break;
        case E::Quarter: s += QString::number((d.month() + 2) / 3); break;
        case E::Month: s += number(d.month(), 2); break;
        case E::MonthName: s += name(monthName(d.month()), 9, p.letterCase); break;
        case E::MonthAbbr: s += cased(monthName(d.month()).left(3), p.letterCase); break;
        case E::Roman: s += name(romanNumeral(d.month()), 4, p.letterCase); break;
        case E::WeekOfYear: s += number((d.dayOfYear() - 1) / 7 + 1, 2); break;
        case E::IsoWeek: s += number(d.weekNumber(), 2); break;
        case E::WeekOfMonth: s += QString::number((d.day() - 1) / 7 + 1); break;
        case E::DayOfWeek: s += QString::number(d.dayOfWeek() % 7 + 1); break; // Sunday is 1
        case E::DayName: s += name(QLatin1String(dayNames[d.dayOfWeek() - 1]), 9, p.letterCase); break;
        case E::DayAbbr: s += cased(QLatin1String(dayNames[d.dayOfWeek() - 1]).left(3), p.letterCase); break;
        case E::DayOfMonth: s += number(d.day(), 2); break;
        case E::DayOfYear: s += number(d.dayOfYear(), 3); break;
        case E::Julian: s += QString::number(d.toJulianDay()); break;
        case E::Hour24: s += number(t.hour(), 2); break;
        case E::Hour12: s += number(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2); break;
        case E::Minute: s += number(t.minute(), 2); break;
        case E::Second: s += number(t.second(), 2); break;
        case E::SecondsOfDay: s += number(t.msecsSinceStartOfDay() / 1000, 5); break;
        case E::Meridian: s += cased(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), p.letterCase); break;
        case E::MeridianDots:
            s += cased(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), p.letterCase);
            break;
        case E::YearSpelled: {
            QString words;
            if (!spelledYear(d.year(), &words)) {
                *error = OracleError::make(3001, QStringLiteral("unimplemented feature: datetime format element YEAR of %1")
                                                     .arg(d.year()));
                return false;
            }
            s += cased(words, p.letterCase);
            break;
        }
        case E::Unsupported:
            *error = OracleError::make(3001, QStringLiteral("unimplemented feature: datetime format element %1").arg(p.text));
            return false;
        }
        if ((p.ordinal || p.spelled) && !applySuffix(p, &s, start, error))
            return false;
    }
    *out = s;
    return true;
}

bool checkDateInputFormat(const QString &format, OracleError *error)
{
    QList<Part> parts;
    if (!parseFormat(format, &parts, error))
        return false;
    for (const Part &p : std::as_const(parts)) {
        if (p.ordinal || p.spelled) { // they only write
            *error = OracleError::make(3001, QStringLiteral("unimplemented feature: datetime format suffix of %1 in TO_DATE")
                                                 .arg(p.text));
            return false;
        }
        switch (p.e) {
        case E::Text: case E::Year4: case E::Year2: case E::Month: case E::MonthAbbr: case E::MonthName:
        case E::DayOfMonth: case E::Hour24: case E::Hour12: case E::Minute: case E::Second: case E::Meridian:
        case E::MeridianDots: case E::Julian:
            break;
        default:
            *error = OracleError::make(3001, QStringLiteral("unimplemented feature: datetime format element %1 in TO_DATE")
                                                 .arg(p.text));
            return false;
        }
    }
    return true;
}

} // namespace hostdb
