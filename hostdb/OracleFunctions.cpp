#include "hostdb/OracleFunctions.h"

#include "hostdb/DateFormat.h"
#include "hostdb/NumberFormat.h"
#include "hostdb/OracleDecimal.h"

#include "hostdb/OracleNumbers.h"
#include "hostdb/functions/SqliteGlue.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <optional>

#include <cmath>

namespace hostdb {

QString toStoredDate(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isStoredDate(const char *t, int n)
{
    if (n != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const char c = t[i];
        switch (i) {
        case 4:
        case 7:
            if (c != '-')
                return false;
            break;
        case 10:
            if (c != ' ')
                return false;
            break;
        case 13:
        case 16:
            if (c != ':')
                return false;
            break;
        default:
            if (c < '0' || c > '9')
                return false;
        }
    }
    return true;
}

bool isDateValue(sqlite3_value *value)
{
    const unsigned int subtype = sqlite3_value_subtype(value);
    if (subtype == dateSubtype)
        return true;
    return subtype != textSubtype && sqlite3_value_type(value) == SQLITE_TEXT
        && isStoredDate(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

QDateTime fromStoredDate(const char *t, int n)
{
    if (!isStoredDate(t, n))
        return {};
    auto num = [t](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i)
            v = v * 10 + (t[at + i] - '0');
        return v;
    };
    const int year = num(0, 4), month = num(5, 2), day = num(8, 2);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    // A local date-time costs Qt a time-zone lookup (microseconds); a copy
    // costs nothing. Columns repeat their values (days without a time, a
    // few stamps), so each thread keeps the ones it made, up to a bound.
    thread_local QHash<quint64, QDateTime> made;
    const quint64 key = (quint64(year) << 40) | (quint64(month) << 32) | (quint64(day) << 24)
        | (quint64(hour) << 16) | (quint64(minute) << 8) | quint64(second);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    if (made.size() >= 4096)
        made.clear();
    const QDateTime value(QDate(year, month, day), QTime(hour, minute, second));
    made.insert(key, value);
    return value;
}

namespace {

enum class Element { None, Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, MonthAbbr, MonthName, Meridian,
                     MeridianDots, Julian };

struct MaskPart
{
    Element element = Element::None;
    QString literal; // punctuation
};

QList<MaskPart> parseMask(const QString &mask)
{
    static const struct {
        const char *text;
        Element element;
    } elements[] = {
        {"HH24", Element::Hour24}, {"HH12", Element::Hour12}, {"YYYY", Element::Year4},
        {"RRRR", Element::Year4},  {"MONTH", Element::MonthName}, {"MON", Element::MonthAbbr},
        {"A.M.", Element::MeridianDots}, {"P.M.", Element::MeridianDots}, {"AM", Element::Meridian},
        {"PM", Element::Meridian}, {"YY", Element::Year2},
        {"RR", Element::Year2},    {"MM", Element::Month},    {"DD", Element::Day},
        {"HH", Element::Hour12},   {"MI", Element::Minute},   {"SS", Element::Second},
        {"J", Element::Julian},
    };
    QList<MaskPart> parts;
    int i = 0;
    const QString upper = mask.toUpper();
    while (i < upper.size()) {
        bool found = false;
        for (const auto &e : elements) {
            const QLatin1String text(e.text);
            if (upper.mid(i, text.size()) == text) {
                parts.append({e.element, {}});
                i += text.size();
                found = true;
                break;
            }
        }
        if (!found) {
            if (parts.isEmpty() || parts.last().element != Element::None)
                parts.append({Element::None, {}});
            parts.last().literal += upper.at(i++);
        }
    }
    return parts;
}

} // namespace

QDateTime parseOracleDate(const QString &text, const QString &mask, OracleError *error)
{
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    bool hour24 = false, meridian = false, afternoon = false;
    int i = 0;
    const int n = text.size();
    auto fail = [error](int code, const char *message) {
        if (error)
            *error = OracleError::make(code, QLatin1String(message));
        return QDateTime();
    };
    for (const MaskPart &part : parseMask(mask)) {
        if (part.element == Element::None) {
            // Punctuation and blanks of the text need not match the mask's.
            while (i < n && !text.at(i).isLetterOrNumber())
                ++i;
            continue;
        }
        while (i < n && text.at(i).isSpace())
            ++i;
        if (part.element == Element::MonthAbbr || part.element == Element::MonthName) {
            // either takes the whole name or its first three letters
            int m = 0, length = 0;
            for (int k = 1; k <= 12 && !m; ++k) {
                for (const QLatin1String name : {monthName(k), monthName(k).left(3)}) {
                    if (!m && text.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                        m = k;
                        length = int(name.size());
                    }
                }
            }
            if (!m)
                return fail(1843, "not a valid month");
            month = m;
            i += length;
            continue;
        }
        if (part.element == Element::Meridian || part.element == Element::MeridianDots) {
            // AM or A.M., PM or P.M., whichever the mask writes
            const QString rest = text.mid(i, 4).toUpper();
            const bool dots = rest.size() == 4 && rest[1] == u'.' && rest[3] == u'.';
            const QChar letter = rest.isEmpty() ? QChar() : rest[0];
            if ((letter != u'A' && letter != u'P') || rest.mid(dots ? 2 : 1, 1) != u"M")
                return fail(1855, "AM/A.M. or PM/P.M. required");
            meridian = true;
            afternoon = letter == u'P';
            i += dots ? 4 : 2;
            continue;
        }
        const int maxDigits = part.element == Element::Julian ? 7 : part.element == Element::Year4 ? 4 : 2;
        int value = 0, digits = 0;
        while (i < n && digits < maxDigits && text.at(i).isDigit()) {
            value = value * 10 + text.at(i).digitValue();
            ++i;
            ++digits;
        }
        if (digits == 0)
            return fail(1858, "a non-numeric character was found where a numeric was expected");
        switch (part.element) {
        case Element::Year4:
            year = value;
            if (year == 0)
                return fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            break;
        case Element::Year2:
            year = value < 50 ? 2000 + value : 1900 + value;
            break;
        case Element::Julian: {
            // day 1 is January 1, 4712 BC; 5373484 is December 31, 9999
            if (value < 1 || value > 5373484)
                return fail(1854, "julian date must be between 1 and 5373484");
            // Oracle counts the days before October 15, 1582 in the Julian
            // calendar, QDate in the Gregorian: the dates would differ
            if (value < 2299161) {
                if (error)
                    *error = OracleError::make(3001, QStringLiteral("unimplemented feature: julian date %1 (before the "
                                                                    "Gregorian calendar)").arg(value));
                return QDateTime();
            }
            const QDate date = QDate::fromJulianDay(value);
            year = date.year();
            month = date.month();
            day = date.day();
            break;
        }
        case Element::Month:
            if (value < 1 || value > 12)
                return fail(1843, "not a valid month");
            month = value;
            break;
        case Element::Day:
            day = value;
            break;
        case Element::Hour24:
            if (value > 23)
                return fail(1850, "hour must be between 0 and 23");
            hour = value;
            hour24 = true;
            break;
        case Element::Hour12:
            if (value < 1 || value > 12)
                return fail(1849, "hour must be between 1 and 12");
            hour = value % 12;
            break;
        case Element::Minute:
            if (value > 59)
                return fail(1851, "minutes must be between 0 and 59");
            minute = value;
            break;
        case Element::Second:
            if (value > 59)
                return fail(1852, "seconds must be between 0 and 59");
            second = value;
            break;
        default:
            break;
        }
    }
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i < n)
        return fail(1830, "date format picture ends before converting entire input string");
    if (meridian && hour24)
        return fail(1818, "'HH24' precludes use of meridian indicator");
    if (afternoon)
        hour += 12;
    if (day < 1 || day > 31)
        return fail(1847, "day of month must be between 1 and last day of month");
    if (day > QDate(year, month, 1).daysInMonth())
        return fail(1839, "date not valid for month specified");
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QString formatOracleDate(const QDateTime &value, const QString &mask)
{
    QString out;
    const QDate d = value.date();
    const QTime t = value.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (const MaskPart &part : parseMask(mask)) {
        switch (part.element) {
        case Element::None:
            out += part.literal;
            break;
        case Element::Year4:
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case Element::Year2:
            out += two(d.year() % 100);
            break;
        case Element::Month:
            out += two(d.month());
            break;
        case Element::MonthAbbr:
            out += monthName(d.month()).left(3);
            break;
        case Element::MonthName:
            out += QString(monthName(d.month())).leftJustified(9, QLatin1Char(' '));
            break;
        case Element::Meridian:
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case Element::MeridianDots:
            out += t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M.");
            break;
        case Element::Day:
            out += two(d.day());
            break;
        case Element::Hour24:
            out += two(t.hour());
            break;
        case Element::Hour12:
            out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
            break;
        case Element::Minute:
            out += two(t.minute());
            break;
        case Element::Second:
            out += two(t.second());
            break;
        case Element::Julian:
            out += QString::number(d.toJulianDay());
            break;
        }
    }
    return out;
}

QString oraclePad(const QString &text, int length, const QString &pad, bool right)
{
    if (length <= 0)
        return {};
    if (text.size() >= length)
        return text.left(length);
    QString fill;
    while (fill.size() < length - text.size())
        fill += pad;
    fill.truncate(length - text.size());
    return right ? text + fill : fill + text;
}

// The NLS argument of TO_CHAR, TO_DATE and TO_NUMBER: NLS_NUMERIC_CHARACTERS sets D
// and G; NLS_DATE_LANGUAGE may only be the language written here.
bool nlsSymbols(const QString &nls, NumberSymbols *symbols, OracleError *error)
{
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*NLS_NUMERIC_CHARACTERS\\s*=\\s*'(.)(.)'\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression language(
        QStringLiteral("^\\s*NLS_DATE_LANGUAGE\\s*=\\s*'?(AMERICAN|ENGLISH)'?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = numeric.match(nls); m.hasMatch()) {
        if (symbols)
            *symbols = {m.captured(1)[0], m.captured(2)[0]};
        return true;
    }
    if (language.match(nls).hasMatch())
        return true;
    *error = OracleError::make(3001, QStringLiteral("unimplemented feature: NLS parameter %1").arg(nls.trimmed()));
    return false;
}

namespace {

struct Clock
{
    QDateTime (*now)(void *);
    void *context;
    QString (*dateFormat)(void *);
};

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *clock = static_cast<Clock *>(sqlite3_user_data(ctx));
    resultDate(ctx, clock->now(clock->context));
}

void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NVL of a number reads its second argument as a number (ORA-01722)
    const int first = sqlite3_value_type(argv[0]);
    if ((first == SQLITE_INTEGER || first == SQLITE_FLOAT) && sqlite3_value_type(argv[1]) == SQLITE_TEXT
        && !OracleDecimal::fromText(std::string_view(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                                     size_t(sqlite3_value_bytes(argv[1]))))) {
        resultError(ctx, OracleError::make(1722, QStringLiteral("invalid number")));
        return;
    }
    sqlite3_result_value(ctx, first == SQLITE_NULL ? argv[1] : argv[0]);
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    if (argc == 1 && isDateValue(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    auto *clock = static_cast<Clock *>(sqlite3_user_data(ctx));
    const QString mask = argc > 1 ? textOf(argv[1]) : clock->dateFormat(clock->context);
    OracleError error;
    if (argc > 2 && !nlsSymbols(textOf(argv[2]), nullptr, &error)) {
        resultError(ctx, error);
        return;
    }
    if (!checkDateInputFormat(mask, &error)) {
        resultError(ctx, error);
        return;
    }
    const QDateTime d = parseOracleDate(QString::fromUtf8(text, length), mask, &error);
    if (error.isError())
        resultError(ctx, error);
    else
        resultDate(ctx, d);
}

// TO_CHAR(x [, format [, nls]]): a DATE by its date format, a number by
// its number format; a text with a format is read as a number first.
void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    OracleError error;
    NumberSymbols symbols;
    if (argc > 2 && !nlsSymbols(textOf(argv[2]), &symbols, &error)) {
        resultError(ctx, error);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    const int type = sqlite3_value_type(argv[0]);
    if (isDateValue(argv[0])) {
        auto *clock = static_cast<Clock *>(sqlite3_user_data(ctx));
        const QString mask = argc > 1 ? textOf(argv[1]) : clock->dateFormat(clock->context);
        QString out;
        if (!formatDateChecked(fromStoredDate(text, length), mask, &out, &error))
            resultError(ctx, error);
        else
            resultText(ctx, out);
        return;
    }
    if (argc > 1) {
        std::optional<OracleDecimal> d;
        if (type == SQLITE_INTEGER)
            d = OracleDecimal::fromInt(sqlite3_value_int64(argv[0]));
        else if (type == SQLITE_FLOAT)
            d = OracleDecimal::fromDouble(sqlite3_value_double(argv[0]));
        else if (type == SQLITE_TEXT)
            d = OracleDecimal::fromText(std::string_view(text, size_t(length)));
        if (!d) {
            resultError(ctx, OracleError::make(1722, QStringLiteral("invalid number")));
            return;
        }
        if (!d->normalize()) { // beyond a NUMBER (1e126)
            resultError(ctx, OracleError::make(1426, QStringLiteral("numeric overflow")));
            return;
        }
        QString out;
        if (!formatOracleNumber(*d, textOf(argv[1]), symbols, &out, &error))
            resultError(ctx, error);
        else
            resultText(ctx, out);
        return;
    }
    if (type == SQLITE_FLOAT) {
        resultText(ctx, QString::fromLatin1(oracleNumberText(sqlite3_value_double(argv[0]))));
        return;
    }
    resultText(ctx, QString::fromUtf8(text, length));
}

// DECODE(expr, search, result [, search, result]... [, default]): the first
// search equal to expr (NULL matching NULL) gives its result.
// DECODE compares as its first search value's type: numbers as numbers (a
// text that is no number ORA-01722), texts as texts (a number in Oracle's
// text form); NULL matches NULL.
std::optional<OracleDecimal> decimalOf(sqlite3_value *v, bool *failed)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return OracleDecimal::fromInt(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return OracleDecimal::fromDouble(sqlite3_value_double(v));
    default: {
        auto d = OracleDecimal::fromText(std::string_view(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                                          size_t(sqlite3_value_bytes(v))));
        if (!d)
            *failed = true;
        return d;
    }
    }
}

QString oracleTextOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return QString::fromLatin1(oracleNumberText(sqlite3_value_double(v)));
    return textOf(v);
}

void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *expr = argv[0];
    const int firstType = argc > 1 ? sqlite3_value_type(argv[1]) : SQLITE_NULL;
    const bool numeric = firstType == SQLITE_INTEGER || firstType == SQLITE_FLOAT;
    bool failed = false;
    std::optional<OracleDecimal> exprNumber;
    if (numeric && sqlite3_value_type(expr) != SQLITE_NULL)
        exprNumber = decimalOf(expr, &failed);
    auto equal = [&](sqlite3_value *b) {
        const int ta = sqlite3_value_type(expr), tb = sqlite3_value_type(b);
        if (ta == SQLITE_NULL || tb == SQLITE_NULL)
            return ta == tb;
        if (numeric) {
            const std::optional<OracleDecimal> d = decimalOf(b, &failed);
            return exprNumber && d && exprNumber->compare(*d) == 0;
        }
        return oracleTextOf(expr) == oracleTextOf(b);
    };
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        const bool match = equal(argv[i]);
        if (failed) {
            resultError(ctx, OracleError::make(1722, QStringLiteral("invalid number")));
            return;
        }
        if (match) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

// HOSTDB_TEXT(x): x, marked as the text it is.
void fnText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, argv[0]);
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_subtype(ctx, textSubtype);
}

} // namespace

void registerScalarFunctions(sqlite3 *db, QDateTime (*now)(void *), void *context,
                             QString (*dateFormat)(void *))
{
    auto *clock = new Clock{now, context, dateFormat};
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "SYSDATE", 0, SQLITE_UTF8, clock, fnSysdate, nullptr,
                               nullptr, [](void *p) { delete static_cast<Clock *>(p); });
    sqlite3_create_function_v2(db, "NVL", 2, det, nullptr, fnNvl, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "DECODE", -1, det, nullptr, fnDecode, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "HOSTDB_TEXT", 1, det, nullptr, fnText, nullptr, nullptr, nullptr);
    for (int argc : {1, 2, 3}) {
        sqlite3_create_function_v2(db, "TO_DATE", argc, SQLITE_UTF8, clock, fnToDate, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(db, "TO_CHAR", argc, SQLITE_UTF8, clock, fnToChar, nullptr,
                                   nullptr, nullptr);
    }
}

} // namespace hostdb
