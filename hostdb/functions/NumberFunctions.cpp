// Oracle's arithmetic (+ - * / as HOSTDB_ADD, _SUB, _MUL, _DIV: a DATE takes
// part as Oracle's DATE does), ABS .. MOD, POWER, ROUND/TRUNC, SUM and AVG.

#include "hostdb/functions/Operands.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace hostdb {

namespace {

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

void fnSqrt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[1];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[0].sign() < 0)
        resultError(ctx, argumentOutOfRange(n[0]));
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
        resultError(ctx, argumentOutOfRange(n[0]));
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

// REMAINDER(m, n): m - n * N, N the integer nearest m / n (the even one
// at a half), where MOD truncates; n = 0 is an error for NUMBERs.
void fnRemainder(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[2];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[1].sign() == 0) {
        resultError(ctx, OracleError::make(1476, QStringLiteral("divisor is equal to zero")));
        return;
    }
    const OracleDecimal m = n[0].decimal(), divisor = n[1].decimal();
    const OracleDecimal r = m.mod(divisor); // of the truncated quotient
    const int half = (r + r).abs().compare(divisor.abs());
    bool away = half > 0;
    if (half == 0) // N is the even one of the two
        away = ((m - r) / divisor).mod(OracleDecimal::fromInt(2)).sign() != 0;
    if (!away)
        resultOracleNumber(ctx, r);
    else
        resultOracleNumber(ctx, m.sign() < 0 ? r + divisor.abs() : r - divisor.abs());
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

} // namespace

void registerNumberMath(sqlite3 *db)
{
    static const ScalarFunction functions[] = {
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
        {"REMAINDER", 2, fnRemainder},
    };
    registerScalars(db, functions, nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_window_function(db, "SUM", 1, det, nullptr, sumStep<1>, sumFinal<false>,
                                   sumValue<false>, sumStep<-1>, nullptr);
    sqlite3_create_window_function(db, "AVG", 1, det, nullptr, sumStep<1>, sumFinal<true>,
                                   sumValue<true>, sumStep<-1>, nullptr);
}

} // namespace hostdb
