#include "hostdb/OracleNumbers.h"

#include "hostdb/OracleFunctions.h"

#include <QLocale>

#include <sqlite3.h>

#include <cmath>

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

// Integral results stay integers as long as a double holds them exactly.
constexpr double exactLimit = 9007199254740992.0; // 2^53

struct Number
{
    bool integral = true;
    qint64 i = 0;
    double d = 0;

    double value() const { return integral ? double(i) : d; }
    static Number of(double v)
    {
        Number n;
        if (std::trunc(v) == v && std::fabs(v) < exactLimit) {
            n.i = qint64(v);
        } else {
            n.integral = false;
            n.d = v;
        }
        return n;
    }
};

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

QString textOf(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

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
bool parseNumber(const QString &text, Number *out)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok) {
        *out = Number{true, i, 0};
        return true;
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    const double d = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = Number::of(d);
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
        o.number = Number{true, sqlite3_value_int64(v), 0};
        return o;
    case SQLITE_FLOAT:
        o.kind = Operand::Num;
        o.number = Number::of(sqlite3_value_double(v));
        return o;
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (isStoredDate(p, n)) {
            o.kind = Operand::Date;
            o.date = fromStoredDate(p, n);
            return o;
        }
        if (parseNumber(QString::fromUtf8(p, n), &o.number)) {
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

void resultError(sqlite3_context *ctx, const OracleError &e)
{
    const QByteArray u = e.text.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

void resultNumber(sqlite3_context *ctx, const Number &n)
{
    if (n.integral) {
        sqlite3_result_int64(ctx, n.i);
        return;
    }
    if (!std::isfinite(n.d)) {
        resultError(ctx, OracleError::make(1426, QStringLiteral("numeric overflow")));
        return;
    }
    const Number exact = Number::of(n.d);
    if (exact.integral)
        sqlite3_result_int64(ctx, exact.i);
    else
        sqlite3_result_double(ctx, n.d);
}

void resultDate(sqlite3_context *ctx, const QDateTime &d)
{
    const QByteArray u = toStoredDate(d).toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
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
        if (isStoredDate(p, n)) {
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

template <Op op>
void fnArithmetic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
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
            resultNumber(ctx, Number::of(double(b.date.secsTo(a.date)) / 86400.0));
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
        if (y.value() == 0) {
            resultError(ctx, OracleError::make(1476, QStringLiteral("divisor is equal to zero")));
            return;
        }
        if (x.integral && y.integral && y.i != -1 && x.i % y.i == 0)
            resultNumber(ctx, Number{true, x.i / y.i, 0});
        else
            resultNumber(ctx, Number{false, 0, x.value() / y.value()});
        return;
    }
    if (x.integral && y.integral) {
        qint64 r = 0;
        const bool overflow = op == Op::Add ? __builtin_add_overflow(x.i, y.i, &r)
            : op == Op::Sub                 ? __builtin_sub_overflow(x.i, y.i, &r)
                                            : __builtin_mul_overflow(x.i, y.i, &r);
        if (!overflow) {
            resultNumber(ctx, Number{true, r, 0});
            return;
        }
    }
    const double r = op == Op::Add ? x.value() + y.value()
        : op == Op::Sub            ? x.value() - y.value()
                                   : x.value() * y.value();
    resultNumber(ctx, Number{false, 0, r});
}

// ---------------------------------------------------------------- numbers

template <double (*f)(double)>
void fnUnary(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[1];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[0].integral)
        sqlite3_result_int64(ctx, qint64(f(double(n[0].i))));
    else
        resultNumber(ctx, Number{false, 0, f(n[0].d)});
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
        if (format == u"DD" || format == u"DDD" || format == u"J")
            result = round && first.date.time().hour() >= 12 ? day.addDays(1) : day;
        else if (!round && (format == u"MM" || format == u"MON" || format == u"MONTH"))
            result = QDate(day.year(), day.month(), 1);
        else if (!round && (format == u"YYYY" || format == u"YEAR" || format == u"YY" || format == u"RRRR"))
            result = QDate(day.year(), 1, 1);
        if (!result.isValid()) {
            resultError(ctx, OracleError::make(1821, QStringLiteral("date format not recognized")));
            return;
        }
        resultDate(ctx, QDateTime(result, QTime(0, 0)));
        return;
    }
    Number n[2] = {{}, {true, 0, 0}};
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    const int places = int(std::clamp<double>(std::trunc(n[1].value()), -30, 30));
    if (n[0].integral && places >= 0) {
        sqlite3_result_int64(ctx, n[0].i);
        return;
    }
    const double scale = std::pow(10.0, places);
    const double scaled = n[0].value() * scale;
    resultNumber(ctx, Number::of((round ? std::round(scaled) : std::trunc(scaled)) / scale));
}

void fnMod(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Number n[2];
    bool null = false;
    if (!numbers(ctx, argc, argv, n, &null))
        return;
    if (n[1].value() == 0)
        resultNumber(ctx, n[0]);
    else if (n[0].integral && n[1].integral)
        sqlite3_result_int64(ctx, n[1].i == -1 ? 0 : n[0].i % n[1].i);
    else
        resultNumber(ctx, Number::of(std::fmod(n[0].value(), n[1].value())));
}

void fnToNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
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
            if (greatest ? n[k].value() > n[best].value() : n[k].value() < n[best].value())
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

// ---------------------------------------------------------------- text

void resultTextOrNull(sqlite3_context *ctx, const QString &s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

template <QString (*change)(const QString &)>
void fnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultTextOrNull(ctx, change(textOf(argv[0])));
}

// REPLACE(text, search [, replacement]): a NULL (empty) search leaves the
// text, a NULL replacement removes what is found.
void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = textOf(argv[0]);
    const QString search = sqlite3_value_type(argv[1]) == SQLITE_NULL ? QString() : textOf(argv[1]);
    const QString with = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? textOf(argv[2]) : QString();
    if (!search.isEmpty())
        text.replace(search, with);
    resultTextOrNull(ctx, text);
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
    resultNumber(ctx, Number::of(months + seconds / (31.0 * 86400.0)));
}

} // namespace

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
        {"ABS", 1, fnUnary<std::fabs>},
        {"CEIL", 1, fnUnary<std::ceil>},
        {"FLOOR", 1, fnUnary<std::floor>},
        {"ROUND", 1, fnRoundTrunc<true>},
        {"ROUND", 2, fnRoundTrunc<true>},
        {"TRUNC", 1, fnRoundTrunc<false>},
        {"TRUNC", 2, fnRoundTrunc<false>},
        {"MOD", 2, fnMod},
        {"TO_NUMBER", 1, fnToNumber},
        {"GREATEST", -1, fnExtreme<true>},
        {"LEAST", -1, fnExtreme<false>},
        {"NVL2", 3, fnNvl2},
        {"UPPER", 1, fnCase<oracleUpper>},
        {"LOWER", 1, fnCase<oracleLower>},
        {"REPLACE", 2, fnReplace},
        {"REPLACE", 3, fnReplace},
        {"ADD_MONTHS", 2, fnAddMonths},
        {"LAST_DAY", 1, fnLastDay},
        {"MONTHS_BETWEEN", 2, fnMonthsBetween},
    };
    // The first function owns the context: it lives as long as the connection.
    void (*destroy)(void *) = [](void *p) { delete static_cast<Context *>(p); };
    for (const Fn &f : functions) {
        sqlite3_create_function_v2(db, f.name, f.argc, det, c, f.f, nullptr, nullptr, destroy);
        destroy = nullptr;
    }
}

} // namespace hostdb
