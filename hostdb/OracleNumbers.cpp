#include "hostdb/OracleNumbers.h"

#include "hostdb/OracleDecimal.h"
#include "hostdb/OracleFunctions.h"
#include "hostdb/functions/SqliteGlue.h"

#include <QLocale>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace hostdb {

QString oracleUpper(const QString &text)
{
    QList<uint> ucs4 = text.toUcs4();
    for (uint &c : ucs4)
        c = QChar::toUpper(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}

QString oracleLower(const QString &text)
{
    QList<uint> ucs4 = text.toUcs4();
    for (uint &c : ucs4)
        c = QChar::toLower(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}

namespace {

// A number as Oracle holds it: integers that fit 64 bits on the fast path,
// every other value a decimal.
struct Number
{
    bool integral = true;
    qint64 i = 0;
    OracleDecimal d;

    OracleDecimal decimal() const { return integral ? OracleDecimal::fromInt(i) : d; }
    double value() const { return integral ? double(i) : d.toDouble(); }
    int sign() const { return integral ? (i > 0) - (i < 0) : d.sign(); }
    static Number of(qint64 v) { return Number{true, v, {}}; }
    static Number of(const OracleDecimal &v)
    {
        if (v.fitsInt64())
            return of(v.toInt64());
        return Number{false, 0, v};
    }
    static Number of(double v) { return of(OracleDecimal::fromDouble(v)); }
};

int compareNumbers(const Number &a, const Number &b)
{
    if (a.integral && b.integral)
        return (a.i > b.i) - (a.i < b.i);
    return a.decimal().compare(b.decimal());
}

// One operand as Oracle sees it: NULL, a number, a DATE, or a type error.
struct Operand
{
    enum Kind { Null, Num, Date, Failed } kind = Null;
    Number number;
    QDateTime date;
    OracleError error;
};

struct Context
{
    QString (*dateFormat)(void *);
    void *context;
};

OracleError invalidNumber()
{
    return OracleError::make(1722, QStringLiteral("invalid number"));
}

OracleError inconsistent(const char *expected, const char *got)
{
    return OracleError::make(932, QStringLiteral("inconsistent datatypes: expected %1 got %2")
                                      .arg(QLatin1String(expected), QLatin1String(got)));
}

// A text as Oracle turns it into a number: blanks around, digits, one
// point, an exponent; anything else is ORA-01722.
bool parseNumber(const char *text, int length, Number *out)
{
    const auto d = OracleDecimal::fromText(std::string_view(text, size_t(length)));
    if (!d)
        return false;
    OracleDecimal v = *d;
    if (!v.normalize())
        return false;
    *out = Number::of(v);
    return true;
}

Operand operand(sqlite3_value *v)
{
    Operand o;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return o;
    case SQLITE_INTEGER:
        o.kind = Operand::Num;
        o.number = Number::of(qint64(sqlite3_value_int64(v)));
        return o;
    case SQLITE_FLOAT:
        if (!std::isfinite(sqlite3_value_double(v))) {
            // a literal beyond a double (1e400) is beyond a NUMBER too
            o.kind = Operand::Failed;
            o.error = OracleError::make(1426, QStringLiteral("numeric overflow"));
            return o;
        }
        o.kind = Operand::Num;
        o.number = Number::of(sqlite3_value_double(v));
        return o;
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (isDateValue(v)) {
            o.kind = Operand::Date;
            o.date = fromStoredDate(p, n);
            return o;
        }
        if (parseNumber(p, n, &o.number)) {
            o.kind = Operand::Num;
            return o;
        }
        o.kind = Operand::Failed;
        o.error = invalidNumber();
        return o;
    }
    default:
        o.kind = Operand::Failed;
        o.error = inconsistent("NUMBER", "BINARY");
        return o;
    }
}

void resultOracleNumber(sqlite3_context *ctx, OracleDecimal d)
{
    if (!d.normalize()) {
        resultError(ctx, OracleError::make(1426, QStringLiteral("numeric overflow")));
        return;
    }
    if (d.fitsInt64()) {
        sqlite3_result_int64(ctx, d.toInt64());
    } else if (d.significantDigits() <= 15) {
        // A double holds up to 15 digits and gives them back exactly.
        sqlite3_result_double(ctx, d.toDouble());
    } else {
        // More digits than a double holds: Oracle's own text, which every
        // function here reads back as the same number.
        const QByteArray t = d.toText();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_result_subtype(ctx, numberSubtype);
    }
}

void resultNumber(sqlite3_context *ctx, const Number &n)
{
    if (n.integral)
        sqlite3_result_int64(ctx, n.i);
    else
        resultOracleNumber(ctx, n.d);
}

// Reads every argument as a number; false (with the error set) when one is
// not. *null is set when one is NULL.
bool numbers(sqlite3_context *ctx, int argc, sqlite3_value **argv, Number *out, bool *null)
{
    *null = false;
    for (int k = 0; k < argc; ++k) {
        const Operand o = operand(argv[k]);
        switch (o.kind) {
        case Operand::Null:
            *null = true;
            break;
        case Operand::Num:
            out[k] = o.number;
            break;
        case Operand::Date:
            resultError(ctx, inconsistent("NUMBER", "DATE"));
            return false;
        case Operand::Failed:
            resultError(ctx, o.error);
            return false;
        }
    }
    if (*null)
        sqlite3_result_null(ctx);
    return !*null;
}

// A DATE argument: a stored date, or a text in the session's date format.
bool dateArg(sqlite3_context *ctx, sqlite3_value *v, QDateTime *out, bool *null)
{
    *null = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        *null = true;
        sqlite3_result_null(ctx);
        return false;
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (isDateValue(v)) {
            *out = fromStoredDate(p, n);
            return true;
        }
        auto *c = static_cast<Context *>(sqlite3_user_data(ctx));
        OracleError error;
        *out = parseOracleDate(QString::fromUtf8(p, n), c->dateFormat(c->context), &error);
        if (error.isError()) {
            resultError(ctx, error);
            return false;
        }
        return true;
    }
    default:
        resultError(ctx, inconsistent("DATE", "NUMBER"));
        return false;
    }
}

QDateTime plusDays(const QDateTime &d, double days)
{
    return d.addSecs(qint64(std::llround(days * 86400.0)));
}

// ---------------------------------------------------------------- arithmetic

enum class Op { Add, Sub, Mul, Div };

// The fast path of + - * /: integers and doubles of up to 15 digits as a
// 64-bit integer over a power of ten, exact while the result keeps to 15
// digits (what a double gives back exactly); anything else goes through
// the decimal. No conversion where none is needed.
struct Small
{
    qint64 m;
    int k; // value = m / 10^k
};

constexpr double tenPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr qint64 fifteenDigits = 1000000000000000LL;

bool smallOf(sqlite3_value *v, Small *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *out = {sqlite3_value_int64(v), 0};
        return true;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        for (int k = 0; k <= 15; ++k) {
            const double scaled = d * tenPowers[k];
            if (!(std::fabs(scaled) < double(fifteenDigits)))
                return false;
            const double r = std::nearbyint(scaled);
            if (r / tenPowers[k] == d) { // the shortest decimal that makes d
                *out = {qint64(r), k};
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

bool scaleUp(qint64 *m, int by)
{
    for (; by > 0; --by) {
        if (__builtin_mul_overflow(*m, qint64(10), m))
            return false;
    }
    return true;
}

template <Op op>
bool fastArithmetic(sqlite3_context *ctx, sqlite3_value **argv)
{
    Small a, b;
    if (!smallOf(argv[0], &a) || !smallOf(argv[1], &b))
        return false;
    qint64 m = 0;
    int k = 0;
    if (op == Op::Add || op == Op::Sub) {
        k = std::max(a.k, b.k);
        if (!scaleUp(&a.m, k - a.k) || !scaleUp(&b.m, k - b.k))
            return false;
        if (op == Op::Add ? __builtin_add_overflow(a.m, b.m, &m) : __builtin_sub_overflow(a.m, b.m, &m))
            return false;
    } else if (op == Op::Mul) {
        if (__builtin_mul_overflow(a.m, b.m, &m))
            return false;
        k = a.k + b.k;
    } else {
        if (b.m == 0 || (a.m == std::numeric_limits<qint64>::min() && b.m == -1))
            return false;
        // an exact quotient within 18 more places, or the decimal's
        k = a.k - b.k;
        qint64 n = a.m;
        int places = 0;
        while (n % b.m != 0) {
            if (++places > 18 || __builtin_mul_overflow(n, qint64(10), &n))
                return false;
        }
        m = n / b.m;
        k += places;
        if (k < 0) {
            if (!scaleUp(&m, -k))
                return false;
            k = 0;
        }
    }
    while (k > 0 && m % 10 == 0) {
        m /= 10;
        --k;
    }
    if (k == 0) {
        sqlite3_result_int64(ctx, m);
        return true;
    }
    if (k > 22 || m >= fifteenDigits || m <= -fifteenDigits)
        return false;
    sqlite3_result_double(ctx, double(m) / tenPowers[k]);
    return true;
}

template <Op op>
void fnArithmetic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (fastArithmetic<op>(ctx, argv))
        return;
    const Operand a = operand(argv[0]);
    const Operand b = operand(argv[1]);
    if (a.kind == Operand::Null || b.kind == Operand::Null) {
        sqlite3_result_null(ctx);
        return;
    }
    if (a.kind == Operand::Failed || b.kind == Operand::Failed) {
        resultError(ctx, a.kind == Operand::Failed ? a.error : b.error);
        return;
    }
    if (a.kind == Operand::Date || b.kind == Operand::Date) {
        if (op == Op::Add && a.kind != b.kind) {
            const Operand &date = a.kind == Operand::Date ? a : b;
            const Operand &days = a.kind == Operand::Date ? b : a;
            resultDate(ctx, plusDays(date.date, days.number.value()));
        } else if (op == Op::Add) {
            resultError(ctx, OracleError::make(975, QStringLiteral("date + date not allowed")));
        } else if (op == Op::Sub && a.kind == Operand::Date && b.kind == Operand::Date) {
            resultOracleNumber(ctx, OracleDecimal::fromInt(b.date.secsTo(a.date)) / OracleDecimal::fromInt(86400));
        } else if (op == Op::Sub && a.kind == Operand::Date) {
            resultDate(ctx, plusDays(a.date, -b.number.value()));
        } else {
            resultError(ctx, inconsistent("NUMBER", "DATE"));
        }
        return;
    }
    const Number &x = a.number;
    const Number &y = b.number;
    if (op == Op::Div) {
        if (y.sign() == 0) {
            resultError(ctx, OracleError::make(1476, QStringLiteral("divisor is equal to zero")));
            return;
        }
        if (x.integral && y.integral && y.i != -1 && x.i % y.i == 0)
            sqlite3_result_int64(ctx, x.i / y.i);
        else
            resultOracleNumber(ctx, x.decimal() / y.decimal());
        return;
    }
    if (x.integral && y.integral) {
        qint64 r = 0;
        const bool overflow = op == Op::Add ? __builtin_add_overflow(x.i, y.i, &r)
            : op == Op::Sub                 ? __builtin_sub_overflow(x.i, y.i, &r)
                                            : __builtin_mul_overflow(x.i, y.i, &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    const OracleDecimal dx = x.decimal(), dy = y.decimal();
    resultOracleNumber(ctx, op == Op::Add ? dx + dy : op == Op::Sub ? dx - dy : dx * dy);
}

// ---------------------------------------------------------------- numbers

OracleDecimal decimalAbs(const OracleDecimal &d) { return d.abs(); }
OracleDecimal decimalCeil(const OracleDecimal &d) { return d.ceil(); }
OracleDecimal decimalFloor(const OracleDecimal &d) { return d.floor(); }
OracleDecimal decimalSign(const OracleDecimal &d) { return OracleDecimal::fromInt(d.sign()); }

// ABS, CEIL, FLOOR, SIGN: integers stay integers (ABS of the smallest one
// goes through the decimal).
template <OracleDecimal (*f)(const OracleDecimal &)>
void fnUnary(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[1];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[0].integral && f != decimalAbs)
        sqlite3_result_int64(ctx, f == decimalSign ? n[0].sign() : n[0].i);
    else if (n[0].integral && n[0].i != std::numeric_limits<qint64>::min())
        sqlite3_result_int64(ctx, n[0].i < 0 ? -n[0].i : n[0].i);
    else
        resultOracleNumber(ctx, f(n[0].decimal()));
}

OracleError outOfRange(const Number &n)
{
    return argumentOutOfRange(QString::fromLatin1(n.integral ? QByteArray::number(n.i) : n.d.toText()));
}

void fnSqrt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[1];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[0].sign() < 0)
        resultError(ctx, outOfRange(n[0]));
    else
        resultOracleNumber(ctx, n[0].decimal().sqrt());
}

// Logarithm and exponential on GMP floats of 300 bits (about 90 digits),
// enough for Oracle's 40 after rounding.
constexpr mp_bitcnt_t precisionBits = 300;

mpf_class decimalMpf(const OracleDecimal &d)
{
    std::string t = d.toText().toStdString();
    if (const size_t e = t.find("E+"); e != std::string::npos)
        t.erase(e + 1, 1);
    if (!t.empty() && t[0] == '.')
        t.insert(0, "0");
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.')
        t.insert(1, "0");
    return mpf_class(t, precisionBits, 10);
}

std::optional<OracleDecimal> mpfDecimal(const mpf_class &v)
{
    mp_exp_t exponent = 0;
    const std::string digits = v.get_str(exponent, 10, 60);
    if (digits.empty() || digits == "0")
        return OracleDecimal::fromInt(0);
    const bool negative = digits[0] == '-';
    const std::string text = std::string(negative ? "-" : "") + "." + digits.substr(negative ? 1 : 0) + "E"
        + std::to_string(long(exponent));
    return OracleDecimal::fromText(text);
}

// ln(x) for x > 0: x = m 2^e, ln m = 2 atanh((m - 1) / (m + 1)).
mpf_class atanhSeries(const mpf_class &z)
{
    mpf_class sum(z, precisionBits), term(z, precisionBits), z2(z * z, precisionBits);
    const mpf_class epsilon("1e-95", precisionBits, 10);
    for (unsigned long k = 3; k < 2000; k += 2) {
        term *= z2;
        const mpf_class add(term / k, precisionBits);
        sum += add;
        if (abs(add) < epsilon)
            break;
    }
    return 2 * sum;
}

const mpf_class &ln2()
{
    static const mpf_class value = atanhSeries(mpf_class(1, precisionBits) / 3);
    return value;
}

mpf_class naturalLog(const mpf_class &x)
{
    long e = 0;
    const double mantissa = mpf_get_d_2exp(&e, x.get_mpf_t());
    Q_UNUSED(mantissa);
    mpf_class m(x, precisionBits);
    if (e > 0)
        mpf_div_2exp(m.get_mpf_t(), m.get_mpf_t(), mp_bitcnt_t(e));
    else if (e < 0)
        mpf_mul_2exp(m.get_mpf_t(), m.get_mpf_t(), mp_bitcnt_t(-e));
    return atanhSeries(mpf_class((m - 1) / (m + 1), precisionBits)) + e * ln2();
}

// exp(t): t = k ln 2 + r, e^r by its series after halving r ten times.
mpf_class exponential(const mpf_class &t)
{
    const long k = long(mpf_class(floor(mpf_class(t / ln2(), precisionBits))).get_d());
    mpf_class r(t - k * ln2(), precisionBits);
    mpf_div_2exp(r.get_mpf_t(), r.get_mpf_t(), 10);
    mpf_class sum(1, precisionBits), term(1, precisionBits);
    const mpf_class epsilon("1e-95", precisionBits, 10);
    for (unsigned long i = 1; i < 200; ++i) {
        term = term * r / i;
        sum += term;
        if (abs(term) < epsilon)
            break;
    }
    for (int i = 0; i < 10; ++i)
        sum *= sum;
    if (k > 0)
        mpf_mul_2exp(sum.get_mpf_t(), sum.get_mpf_t(), mp_bitcnt_t(k));
    else if (k < 0)
        mpf_div_2exp(sum.get_mpf_t(), sum.get_mpf_t(), mp_bitcnt_t(-k));
    return sum;
}

// POWER(m, n): exact for an integral n, to Oracle's digits for a
// fractional one; a negative m with a fractional n is out of range, as in
// Oracle.
void fnPower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[2];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    const OracleDecimal base = n[0].decimal(), exponent = n[1].decimal();
    if (exponent.isInteger() && exponent.abs().compare(OracleDecimal::fromInt(10000)) <= 0) {
        if (base.sign() == 0 && exponent.sign() < 0) {
            resultError(ctx, OracleError::make(1476, QStringLiteral("divisor is equal to zero")));
            return;
        }
        resultOracleNumber(ctx, base.power(long(exponent.toInt64())));
        return;
    }
    if (base.sign() < 0) {
        resultError(ctx, outOfRange(n[0]));
        return;
    }
    if (base.sign() == 0) {
        if (exponent.sign() < 0)
            resultError(ctx, OracleError::make(1476, QStringLiteral("divisor is equal to zero")));
        else
            sqlite3_result_int64(ctx, 0);
        return;
    }
    // m^n = exp(n ln m), carried to 90 digits and then rounded to Oracle's
    const mpf_class t = mpf_class(decimalMpf(exponent) * naturalLog(decimalMpf(base)), precisionBits);
    if (t > 300) {
        resultError(ctx, OracleError::make(1426, QStringLiteral("numeric overflow")));
        return;
    }
    if (t < -320) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    const std::optional<OracleDecimal> r = mpfDecimal(exponential(t));
    if (!r) {
        resultError(ctx, OracleError::make(1426, QStringLiteral("numeric overflow")));
        return;
    }
    resultOracleNumber(ctx, *r);
}

// ROUND / TRUNC of a number to places (default 0); of a DATE: ROUND to the
// nearest day, TRUNC to the day, month ('MM') or year ('YYYY').
template <bool round>
void fnRoundTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Operand first = operand(argv[0]);
    if (first.kind == Operand::Date) {
        QString format = QStringLiteral("DD");
        if (argc > 1) {
            if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
                sqlite3_result_null(ctx);
                return;
            }
            format = textOf(argv[1]).trimmed().toUpper();
        }
        const QDate day = first.date.date();
        QDate result;
        static const QStringList months{QStringLiteral("MM"), QStringLiteral("MON"),
                                        QStringLiteral("MONTH"), QStringLiteral("RM")};
        static const QStringList years{QStringLiteral("YYYY"), QStringLiteral("YEAR"),
                                       QStringLiteral("SYYYY"), QStringLiteral("SYEAR"),
                                       QStringLiteral("YYY"), QStringLiteral("YY"),
                                       QStringLiteral("Y"), QStringLiteral("RRRR")};
        const QDateTime &at = first.date;
        // a week-like unit: back to its first day, ROUND from its middle
        const auto toWeekStart = [&](int startDayOfWeek) {
            const QDate start = day.addDays(-((day.dayOfWeek() - startDayOfWeek + 7) % 7));
            const qint64 into = QDateTime(start, QTime(0, 0)).secsTo(at);
            return round && into >= 302400 ? start.addDays(7) : start; // 3.5 days
        };
        const auto toTime = [&](int seconds) {
            const qint64 s = at.time().msecsSinceStartOfDay() / 1000;
            qint64 kept = s - s % seconds + (round && s % seconds >= seconds / 2 ? seconds : 0);
            resultDate(ctx, QDateTime(day, QTime(0, 0)).addSecs(kept));
        };
        if (format == u"HH" || format == u"HH12" || format == u"HH24") {
            toTime(3600);
            return;
        }
        if (format == u"MI") {
            toTime(60);
            return;
        }
        if (format == u"DD" || format == u"DDD" || format == u"J") {
            result = round && first.date.time().hour() >= 12 ? day.addDays(1) : day;
        } else if (format == u"D" || format == u"DY" || format == u"DAY") {
            result = toWeekStart(7); // AMERICA: the week starts on Sunday
        } else if (format == u"IW") {
            result = toWeekStart(1);
        } else if (format == u"WW") {
            result = toWeekStart(QDate(day.year(), 1, 1).dayOfWeek());
        } else if (format == u"W") {
            result = toWeekStart(QDate(day.year(), day.month(), 1).dayOfWeek());
        } else if (format == u"Q") {
            // ROUND goes up from the 16th of the quarter's second month
            const int firstMonth = (day.month() - 1) / 3 * 3 + 1;
            const bool up = round && (day.month() > firstMonth + 1 || (day.month() == firstMonth + 1 && day.day() >= 16));
            result = QDate(day.year(), firstMonth, 1).addMonths(up ? 3 : 0);
        } else if (format == u"CC" || format == u"SCC" || format == u"IYYY" || format == u"IYY" || format == u"IY"
                   || format == u"I") {
            resultError(ctx, OracleError::make(3001, QStringLiteral("unimplemented feature: %1 of a date by '%2'")
                                                         .arg(round ? QStringLiteral("ROUND") : QStringLiteral("TRUNC"), format)));
            return;
        } else if (months.contains(format)) {
            // ROUND goes up from the 16th
            result = QDate(day.year(), day.month(), 1).addMonths(round && day.day() >= 16 ? 1 : 0);
        } else if (years.contains(format)) {
            // ROUND goes up from the 1st of July
            result = QDate(day.year() + (round && day.month() >= 7 ? 1 : 0), 1, 1);
        }
        if (!result.isValid()) {
            resultError(ctx, OracleError::make(1821, QStringLiteral("date format not recognized")));
            return;
        }
        resultDate(ctx, QDateTime(result, QTime(0, 0)));
        return;
    }
    Number n[2] = {{}, Number::of(qint64(0))};
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    const int places = int(std::clamp<double>(std::trunc(n[1].value()), -130, 130));
    if (n[0].integral && places >= 0) {
        sqlite3_result_int64(ctx, n[0].i);
        return;
    }
    const OracleDecimal d = n[0].decimal();
    resultOracleNumber(ctx, round ? d.rounded(places) : d.truncated(places));
}

void fnMod(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[2];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[1].sign() == 0)
        resultNumber(ctx, n[0]);
    else if (n[0].integral && n[1].integral)
        sqlite3_result_int64(ctx, n[1].i == -1 ? 0 : n[0].i % n[1].i);
    else
        resultOracleNumber(ctx, n[0].decimal().mod(n[1].decimal()));
}

void fnToNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A text is read as a number, whatever it looks like; only a DATE's
    // value is ORA-00932.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_subtype(argv[0]) != dateSubtype) {
        Number n;
        if (parseNumber(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), &n))
            resultNumber(ctx, n);
        else
            resultError(ctx, invalidNumber());
        return;
    }
    Number n[1];
    bool null = false;
    if (numbers(ctx, argc, argv, n, &null))
        resultNumber(ctx, n[0]);
}

// GREATEST / LEAST: NULL when any argument is; compared as numbers when the
// first is a number, else as text (stored DATEs order as text).
template <bool greatest>
void fnExtreme(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        QVarLengthArray<Number, 8> n(argc);
        bool null = false;
        if (!numbers(ctx, argc, argv, n.data(), &null))
            return;
        int best = 0;
        for (int k = 1; k < argc; ++k) {
            const int c = compareNumbers(n[k], n[best]);
            if (greatest ? c > 0 : c < 0)
                best = k;
        }
        resultNumber(ctx, n[best]);
        return;
    }
    int best = 0;
    QString bestText = textOf(argv[0]);
    for (int k = 1; k < argc; ++k) {
        const QString t = textOf(argv[k]);
        if (greatest ? t > bestText : t < bestText) {
            best = k;
            bestText = t;
        }
    }
    sqlite3_result_value(ctx, argv[best]);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) != SQLITE_NULL ? argv[1] : argv[2]);
}


// EXTRACT(field FROM date): a DATE has a YEAR, MONTH and DAY; its time
// fields belong to TIMESTAMPs (ORA-30076).
void fnExtract(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDateTime d;
    bool null = false;
    if (!dateArg(ctx, argv[1], &d, &null))
        return;
    const QString field = textOf(argv[0]);
    if (field == u"YEAR")
        sqlite3_result_int(ctx, d.date().year());
    else if (field == u"MONTH")
        sqlite3_result_int(ctx, d.date().month());
    else if (field == u"DAY")
        sqlite3_result_int(ctx, d.date().day());
    else
        resultError(ctx, OracleError::make(30076, QStringLiteral("invalid extract field for extract source")));
}

// CAST(x AS type), the translator giving the type's kind and its two sizes
// (NULL when not written): NUMBER(p, s), VARCHAR2(n), CHAR(n), DATE.
void fnCast(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString kind = textOf(argv[1]);
    const bool hasFirst = sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const bool hasSecond = sqlite3_value_type(argv[3]) != SQLITE_NULL;
    const qint64 first = sqlite3_value_int64(argv[2]), second = sqlite3_value_int64(argv[3]);
    auto *c = static_cast<Context *>(sqlite3_user_data(ctx));
    if (kind == u"NUMBER") {
        const Operand o = operand(argv[0]);
        if (o.kind == Operand::Failed || o.kind == Operand::Date) {
            resultError(ctx, o.kind == Operand::Date ? inconsistent("NUMBER", "DATE") : o.error);
            return;
        }
        OracleDecimal d = o.number.decimal();
        const int scale = hasSecond ? int(second) : 0;
        if (hasFirst || hasSecond)
            d = d.rounded(scale);
        if (hasFirst && d.sign() != 0) {
            // digits before the point may not exceed precision - scale
            const OracleDecimal limit = OracleDecimal::fromInt(10).power(long(first - scale));
            if (d.abs().compare(limit) >= 0) {
                resultError(ctx, OracleError::make(1438, QStringLiteral("value larger than specified precision allowed for this column")));
                return;
            }
        }
        resultOracleNumber(ctx, d);
        return;
    }
    if (kind == u"DATE") {
        QDateTime d;
        bool null = false;
        if (dateArg(ctx, argv[0], &d, &null))
            resultDate(ctx, d);
        return;
    }
    // VARCHAR2 / CHAR: the value's text, as TO_CHAR writes it
    QString text;
    const int type = sqlite3_value_type(argv[0]);
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    if (type == SQLITE_FLOAT)
        text = QString::fromLatin1(oracleNumberText(sqlite3_value_double(argv[0])));
    else if (isDateValue(argv[0]))
        text = formatOracleDate(fromStoredDate(p, n), c->dateFormat(c->context));
    else
        text = QString::fromUtf8(p, n);
    const qint64 length = hasFirst ? first : 1;
    if (text.size() > length) {
        resultError(ctx, OracleError::make(25137, QStringLiteral("Data value out of range")));
        return;
    }
    if (kind == u"CHAR")
        text = text.leftJustified(int(length), QLatin1Char(' '));
    resultText(ctx, text);
}

// A value written into a column, by the column's declared type (the
// translator gives its kind, sizes, length semantics and quoted name): a
// NUMBER(p, s) rounds to s places and refuses more than p - s digits before
// the point (ORA-01438), a text that is no number ORA-01722; a VARCHAR2(n)
// or CHAR(n) refuses a longer text (ORA-12899), a CHAR is padded.
void fnPut(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *kind = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const bool sized = sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const bool scaled = sqlite3_value_type(argv[3]) != SQLITE_NULL;
    const qint64 size = sqlite3_value_int64(argv[2]);
    const int scale = sqlite3_value_int(argv[3]);
    if (kind[0] == 'N') {
        if (type == SQLITE_INTEGER && (!scaled || scale >= 0)) {
            // the 64-bit fast path: no rounding, only the precision
            const qint64 v = sqlite3_value_int64(argv[0]);
            int digits = 0;
            for (quint64 a = v < 0 ? quint64(0) - quint64(v) : quint64(v); a; a /= 10)
                ++digits;
            if (!sized || digits <= size - (scaled ? scale : 0)) {
                sqlite3_result_int64(ctx, v);
                return;
            }
        }
        const Operand o = operand(argv[0]);
        if (o.kind == Operand::Failed || o.kind == Operand::Date) {
            resultError(ctx, o.kind == Operand::Failed ? o.error
                             : sqlite3_value_subtype(argv[0]) == dateSubtype ? inconsistent("NUMBER", "DATE")
                                                                             : invalidNumber());
            return;
        }
        OracleDecimal d = o.number.decimal();
        if (scaled)
            d = d.rounded(scale);
        if (sized && d.sign() != 0) {
            const OracleDecimal limit = OracleDecimal::fromInt(10).power(long(size - (scaled ? scale : 0)));
            if (d.abs().compare(limit) >= 0) {
                resultError(ctx, OracleError::make(1438, QStringLiteral("value larger than specified precision allowed for this column")));
                return;
            }
        }
        // The engine's NUMERIC column keeps a double: more digits would be
        // lost without a word. A double written stays the double it was.
        if (type != SQLITE_FLOAT && !d.fitsInt64() && d.significantDigits() > 15) {
            resultError(ctx, OracleError::make(3001, QStringLiteral("unimplemented feature: a number of more than 15 "
                                                                    "significant digits stored in column %1")
                                                         .arg(textOf(argv[5]))));
            return;
        }
        resultOracleNumber(ctx, d);
        return;
    }
    // VARCHAR2 / CHAR: numbers as Oracle writes them, a DATE in the
    // session's format; a text as it is.
    QByteArray text;
    if (type == SQLITE_FLOAT) {
        text = oracleNumberText(sqlite3_value_double(argv[0]));
    } else if (type == SQLITE_TEXT && sqlite3_value_subtype(argv[0]) == dateSubtype) {
        auto *c = static_cast<Context *>(sqlite3_user_data(ctx));
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        text = formatOracleDate(fromStoredDate(p, sqlite3_value_bytes(argv[0])), c->dateFormat(c->context)).toUtf8();
    } else if (type == SQLITE_BLOB) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    } else {
        text = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    }
    const bool chars = sqlite3_value_int(argv[4]) != 0;
    qint64 length = text.size();
    if (chars) {
        length = 0;
        for (char b : std::as_const(text))
            length += (uchar(b) & 0xC0) != 0x80;
    }
    if (length > size) {
        const QString column = textOf(argv[5]);
        resultError(ctx, OracleError::make(12899, QStringLiteral("value too large for column %1 (actual: %2, maximum: %3)")
                                                      .arg(column).arg(length).arg(size)));
        return;
    }
    if (kind[0] == 'C' && length < size)
        text.append(QByteArray(int(size - length), ' '));
    if (type == SQLITE_TEXT && length == text.size() && kind[0] != 'C' && sqlite3_value_subtype(argv[0]) != dateSubtype)
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// HOSTDB_PAD(text, n, chars): a text compared blank-padded with a CHAR(n)
// column, as the column stores it: trailing blanks down to n, then blanks
// up to n, counted in bytes (chars 0) or characters.
void fnBlankPad(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 size = sqlite3_value_int64(argv[1]);
    const bool chars = sqlite3_value_int(argv[2]) != 0;
    QByteArray text(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const auto units = [chars](const QByteArray &t) {
        qint64 n = 0;
        for (char b : t)
            n += !chars || (uchar(b) & 0xC0) != 0x80;
        return n;
    };
    qint64 length = units(text);
    while (length > size && text.endsWith(' ')) {
        text.chop(1);
        --length;
    }
    if (length < size)
        text.append(QByteArray(int(std::min<qint64>(size - length, 1 << 20)), ' '));
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// ---------------------------------------------------------------- aggregates

// HOSTDB_ONE: the one value of a scalar subquery; a second row is
// ORA-01427, as Oracle raises it.
struct One
{
    qint64 rows;
    sqlite3_value *value;
};

void oneStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *one = static_cast<One *>(sqlite3_aggregate_context(ctx, int(sizeof(One))));
    if (!one)
        return;
    if (++one->rows > 1) {
        resultError(ctx, OracleError::make(1427, QStringLiteral("single-row subquery returns more than one row")));
        return;
    }
    one->value = sqlite3_value_dup(argv[0]);
}

void oneFinal(sqlite3_context *ctx)
{
    auto *one = static_cast<One *>(sqlite3_aggregate_context(ctx, 0));
    if (!one || !one->value) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, one->value);
    sqlite3_value_free(one->value);
}


// SUM and AVG as Oracle adds: integers while they fit, else decimals, so
// 0.1 + 0.2 over rows is 0.3. Window frames take rows away (xInverse).
struct Sum
{
    qint64 count;
    qint64 integer;
    OracleDecimal *decimal; // once a value is no 64-bit integer
};

Sum *sumState(sqlite3_context *ctx, bool create)
{
    return static_cast<Sum *>(sqlite3_aggregate_context(ctx, create ? int(sizeof(Sum)) : 0));
}

template <int direction>
void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const Operand o = operand(argv[0]);
    if (o.kind != Operand::Num) {
        resultError(ctx, o.kind == Operand::Date ? inconsistent("NUMBER", "DATE") : o.error);
        return;
    }
    Sum *sum = sumState(ctx, true);
    if (!sum)
        return;
    sum->count += direction;
    if (!sum->decimal && o.number.integral) {
        qint64 r = 0;
        if (!(direction > 0 ? __builtin_add_overflow(sum->integer, o.number.i, &r)
                            : __builtin_sub_overflow(sum->integer, o.number.i, &r))) {
            sum->integer = r;
            return;
        }
    }
    if (!sum->decimal) {
        sum->decimal = new OracleDecimal(OracleDecimal::fromInt(sum->integer));
        sum->integer = 0;
    }
    *sum->decimal = direction > 0 ? *sum->decimal + o.number.decimal() : *sum->decimal - o.number.decimal();
}

template <bool average>
void sumValue(sqlite3_context *ctx)
{
    const Sum *sum = sumState(ctx, false);
    if (!sum || sum->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!sum->decimal && (!average || sum->integer % sum->count == 0)) {
        sqlite3_result_int64(ctx, average ? sum->integer / sum->count : sum->integer);
        return;
    }
    const OracleDecimal total = sum->decimal ? *sum->decimal : OracleDecimal::fromInt(sum->integer);
    resultOracleNumber(ctx, average ? total / OracleDecimal::fromInt(sum->count) : total);
}

template <bool average>
void sumFinal(sqlite3_context *ctx)
{
    sumValue<average>(ctx);
    if (Sum *sum = sumState(ctx, false)) {
        delete sum->decimal;
        sum->decimal = nullptr;
    }
}

// ---------------------------------------------------------------- comparison

// How Oracle compares two values: a number with a text turns the text into
// a number (ORA-01722 when it is none), a DATE with a number is
// ORA-00932, texts (and DATEs, stored as text) compare by their characters.
// 0: equal, 1 / -1: a greater / smaller; NULL when either is NULL.
bool compareValues(sqlite3_context *ctx, sqlite3_value *a, sqlite3_value *b, int *result)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
        *result = (x > y) - (x < y);
        return true;
    }
    if (ta == SQLITE_FLOAT && tb == SQLITE_FLOAT) {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        *result = (x > y) - (x < y);
        return true;
    }
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na || nb) {
        const Operand x = operand(a), y = operand(b);
        for (const Operand *o : {&x, &y}) {
            if (o->kind == Operand::Failed) {
                resultError(ctx, o->error);
                return false;
            }
            if (o->kind == Operand::Date) {
                resultError(ctx, inconsistent(na ? "NUMBER" : "DATE", na ? "DATE" : "NUMBER"));
                return false;
            }
        }
        *result = compareNumbers(x.number, y.number);
        return true;
    }
    const auto *pa = static_cast<const char *>(ta == SQLITE_BLOB ? sqlite3_value_blob(a) : sqlite3_value_text(a));
    const int la = sqlite3_value_bytes(a);
    const auto *pb = static_cast<const char *>(tb == SQLITE_BLOB ? sqlite3_value_blob(b) : sqlite3_value_text(b));
    const int lb = sqlite3_value_bytes(b);
    const int c = la && lb ? memcmp(pa, pb, size_t(std::min(la, lb))) : 0;
    *result = c != 0 ? (c > 0) - (c < 0) : (la > lb) - (la < lb);
    return true;
}

void fnCompare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    int c = 0;
    if (compareValues(ctx, argv[0], argv[1], &c))
        sqlite3_result_int(ctx, c);
}

// NULLIF(a, b): NULL when equal, else a; a number and a text are
// inconsistent types here, as in Oracle.
void fnNullif(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na != nb) {
        resultError(ctx, inconsistent(na ? "NUMBER" : "CHAR", na ? "CHAR" : "NUMBER"));
        return;
    }
    int c = 0;
    if (!compareValues(ctx, argv[0], argv[1], &c))
        return;
    if (c == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, argv[0]);
}

// ---------------------------------------------------------------- dates

void fnAddMonths(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDateTime d;
    bool null = false;
    if (!dateArg(ctx, argv[0], &d, &null))
        return;
    Number n[1];
    if (!numbers(ctx, 1, argv + 1, n, &null))
        return;
    const QDate day = d.date();
    const QDate moved = day.addMonths(int(std::trunc(n[0].value())));
    // The last day of a month goes to the last day of the other month.
    const QDate result = day.day() == day.daysInMonth()
        ? QDate(moved.year(), moved.month(), moved.daysInMonth())
        : moved;
    resultDate(ctx, QDateTime(result, d.time()));
}

// NEXT_DAY(date, day): the first later date that is that day of the week
// (its name or abbreviation in AMERICAN), the time kept.
void fnNextDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDateTime d;
    bool null = false;
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || !dateArg(ctx, argv[0], &d, &null)) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            sqlite3_result_null(ctx);
        return;
    }
    if (null) {
        sqlite3_result_null(ctx);
        return;
    }
    static const char *const names[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    const QString wanted = textOf(argv[1]).trimmed().toUpper();
    int target = 0;
    for (int i = 0; i < 7 && !target; ++i) {
        const QLatin1String name(names[i]);
        if (wanted.size() >= 3 && name.startsWith(wanted))
            target = i + 1;
    }
    if (!target) {
        resultError(ctx, OracleError::make(1846, QStringLiteral("not a valid day of the week")));
        return;
    }
    int ahead = (target - d.date().dayOfWeek() + 7) % 7;
    resultDate(ctx, d.addDays(ahead == 0 ? 7 : ahead));
}

void fnLastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDateTime d;
    bool null = false;
    if (!dateArg(ctx, argv[0], &d, &null))
        return;
    const QDate day = d.date();
    resultDate(ctx, QDateTime(QDate(day.year(), day.month(), day.daysInMonth()), d.time()));
}

void fnMonthsBetween(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QDateTime a, b;
    bool null = false;
    if (!dateArg(ctx, argv[0], &a, &null) || !dateArg(ctx, argv[1], &b, &null))
        return;
    const QDate x = a.date(), y = b.date();
    const int months = (x.year() - y.year()) * 12 + x.month() - y.month();
    const bool whole = x.day() == y.day()
        || (x.day() == x.daysInMonth() && y.day() == y.daysInMonth());
    if (whole) {
        sqlite3_result_int64(ctx, months);
        return;
    }
    const double seconds = double(x.day() - y.day()) * 86400.0
        + double(b.time().secsTo(a.time()));
    resultOracleNumber(ctx, OracleDecimal::fromInt(months)
                                + OracleDecimal::fromDouble(seconds) / OracleDecimal::fromInt(31 * 86400));
}

} // namespace

QByteArray oracleNumberText(double value)
{
    return OracleDecimal::fromDouble(value).toText();
}

void registerNumberFunctions(sqlite3 *db, QString (*dateFormat)(void *), void *context)
{
    auto *c = new Context{dateFormat, context};
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn
    {
        const char *name;
        int argc;
        void (*f)(sqlite3_context *, int, sqlite3_value **);
    };
    static const Fn functions[] = {
        {"HOSTDB_ADD", 2, fnArithmetic<Op::Add>},
        {"HOSTDB_SUB", 2, fnArithmetic<Op::Sub>},
        {"HOSTDB_MUL", 2, fnArithmetic<Op::Mul>},
        {"HOSTDB_DIV", 2, fnArithmetic<Op::Div>},
        {"ABS", 1, fnUnary<decimalAbs>},
        {"CEIL", 1, fnUnary<decimalCeil>},
        {"FLOOR", 1, fnUnary<decimalFloor>},
        {"SIGN", 1, fnUnary<decimalSign>},
        {"SQRT", 1, fnSqrt},
        {"POWER", 2, fnPower},
        {"ROUND", 1, fnRoundTrunc<true>},
        {"ROUND", 2, fnRoundTrunc<true>},
        {"TRUNC", 1, fnRoundTrunc<false>},
        {"TRUNC", 2, fnRoundTrunc<false>},
        {"MOD", 2, fnMod},
        {"TO_NUMBER", 1, fnToNumber},
        {"GREATEST", -1, fnExtreme<true>},
        {"LEAST", -1, fnExtreme<false>},
        {"NVL2", 3, fnNvl2},
        {"HOSTDB_CMP", 2, fnCompare},
        {"HOSTDB_EXTRACT", 2, fnExtract},
        {"HOSTDB_CAST", 4, fnCast},
        {"HOSTDB_PUT", 6, fnPut},
        {"HOSTDB_PAD", 3, fnBlankPad},
        {"NULLIF", 2, fnNullif},
        {"ADD_MONTHS", 2, fnAddMonths},
        {"LAST_DAY", 1, fnLastDay},
        {"NEXT_DAY", 2, fnNextDay},
        {"MONTHS_BETWEEN", 2, fnMonthsBetween},
    };
    // The first function owns the context: it lives as long as the connection.
    void (*destroy)(void *) = [](void *p) { delete static_cast<Context *>(p); };
    for (const Fn &f : functions) {
        sqlite3_create_function_v2(db, f.name, f.argc, det, c, f.f, nullptr, nullptr, destroy);
        destroy = nullptr;
    }
    sqlite3_create_function_v2(db, "HOSTDB_ONE", 1, det, nullptr, nullptr, oneStep, oneFinal, nullptr);
    sqlite3_create_window_function(db, "SUM", 1, det, nullptr, sumStep<1>, sumFinal<false>,
                                   sumValue<false>, sumStep<-1>, nullptr);
    sqlite3_create_window_function(db, "AVG", 1, det, nullptr, sumStep<1>, sumFinal<true>,
                                   sumValue<true>, sumStep<-1>, nullptr);
}

} // namespace hostdb
