#include "hostdb/DateFormat.h"

namespace hostdb {

namespace {

enum class E {
    Text, Year4, Year3, Year2, Year1, IsoYear4, Century, Quarter, Month, MonthName, MonthAbbr, Roman,
    WeekOfYear, IsoWeek, WeekOfMonth, DayOfWeek, DayName, DayAbbr, DayOfMonth, DayOfYear, Julian,
    Hour24, Hour12, Minute, Second, SecondsOfDay, Meridian, MeridianDots, FillMode, Unsupported
};

struct Part
{
    E e = E::Text;
    QString text;   // Text: the literal; Unsupported: the element's name
    int letterCase = 0; // names: 0 upper, 1 capitalized, 2 lower
};

struct Known
{
    const char *name;
    E e;
};

// Longest first where one name starts another.
const Known elements[] = {
    {"SSSSS", E::SecondsOfDay}, {"MONTH", E::MonthName}, {"HH24", E::Hour24}, {"HH12", E::Hour12},
    {"SYYYY", E::Unsupported}, {"YYYY", E::Year4}, {"RRRR", E::Year4}, {"IYYY", E::IsoYear4},
    {"Y,YYY", E::Unsupported}, {"SYEAR", E::Unsupported}, {"YEAR", E::Unsupported},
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
            parts->append(p);
            i += name.size();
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
const char *const romans[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

QString cased(const QString &upper, int letterCase)
{
    if (letterCase == 2)
        return upper.toLower();
    if (letterCase == 1)
        return upper.left(1) + upper.mid(1).toLower();
    return upper;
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
        case E::Roman: s += name(QLatin1String(romans[d.month() - 1]), 4, p.letterCase); break;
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
        case E::Unsupported:
            *error = OracleError::make(3001, QStringLiteral("unimplemented feature: datetime format element %1").arg(p.text));
            return false;
        }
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
        switch (p.e) {
        case E::Text: case E::Year4: case E::Year2: case E::Month: case E::MonthAbbr: case E::DayOfMonth:
        case E::Hour24: case E::Hour12: case E::Minute: case E::Second:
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
