#pragma once

// What the number, date and conversion functions share: a number as Oracle
// holds it, one argument read as Oracle sees it, the results set back, and
// the session's date format for a text used where a DATE is expected.

#include "hostdb/OracleDecimal.h"
#include "hostdb/OracleFunctions.h"
#include "hostdb/functions/SqliteGlue.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <string_view>

namespace hostdb {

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

inline int compareNumbers(const Number &a, const Number &b)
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

struct FunctionContext
{
    QString (*dateFormat)(void *);
    void *context;
};

inline OracleError invalidNumber()
{
    return OracleError::make(1722, QStringLiteral("invalid number"));
}

inline OracleError inconsistent(const char *expected, const char *got)
{
    return OracleError::make(932, QStringLiteral("inconsistent datatypes: expected %1 got %2")
                                      .arg(QLatin1String(expected), QLatin1String(got)));
}

// A text as Oracle turns it into a number: blanks around, digits, one
// point, an exponent; anything else is ORA-01722.
inline bool parseNumber(const char *text, int length, Number *out)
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

inline Operand operand(sqlite3_value *v)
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

inline void resultOracleNumber(sqlite3_context *ctx, OracleDecimal d)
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

inline void resultNumber(sqlite3_context *ctx, const Number &n)
{
    if (n.integral)
        sqlite3_result_int64(ctx, n.i);
    else
        resultOracleNumber(ctx, n.d);
}

// Reads every argument as a number; false (with the error set) when one is
// not. *null is set when one is NULL.
inline bool numbers(sqlite3_context *ctx, int argc, sqlite3_value **argv, Number *out, bool *null)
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
inline bool dateArg(sqlite3_context *ctx, sqlite3_value *v, QDateTime *out, bool *null)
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
        auto *c = static_cast<FunctionContext *>(sqlite3_user_data(ctx));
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

inline QDateTime plusDays(const QDateTime &d, double days)
{
    return d.addSecs(qint64(std::llround(days * 86400.0)));
}

inline OracleError argumentOutOfRange(const Number &n)
{
    return argumentOutOfRange(QString::fromLatin1(n.integral ? QByteArray::number(n.i) : n.d.toText()));
}

// A scalar function of a table the session registers.
struct ScalarFunction
{
    const char *name;
    int argc;
    void (*f)(sqlite3_context *, int, sqlite3_value **);
};

// Registers a table of deterministic functions with one user data; destroy,
// given to the first only, frees it with the connection.
template <std::size_t n>
void registerScalars(sqlite3 *db, const ScalarFunction (&functions)[n], void *data, void (*destroy)(void *) = nullptr)
{
    for (const ScalarFunction &f : functions) {
        sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, data, f.f, nullptr,
                                   nullptr, destroy);
        destroy = nullptr;
    }
}

// Each file's share of the session's functions; the date functions own the
// context, the conversions borrow it.
void registerNumberMath(sqlite3 *db);
void registerComparisons(sqlite3 *db);
void registerDateFunctions(sqlite3 *db, FunctionContext *context);
void registerConversions(sqlite3 *db, FunctionContext *context);

} // namespace hostdb
