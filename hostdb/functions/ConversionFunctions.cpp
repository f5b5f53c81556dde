// TO_NUMBER, CAST, a value put into a column by its declared type, and the
// blank padding of a CHAR comparison.

#include "hostdb/NumberFormat.h"
#include "hostdb/OracleNumbers.h"
#include "hostdb/functions/Operands.h"

#include <algorithm>

namespace hostdb {

namespace {

// TO_NUMBER(text, format [, nls]): the text as the number format model
// writes it.
void fnToNumberByModel(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    OracleError error;
    NumberSymbols symbols;
    OracleDecimal d;
    if ((argc > 2 && !nlsSymbols(textOf(argv[2]), &symbols, &error))
        || !readOracleNumber(textOf(argv[0]), textOf(argv[1]), symbols, &d, &error)) {
        resultError(ctx, error);
        return;
    }
    resultOracleNumber(ctx, d);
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
    auto *c = static_cast<FunctionContext *>(sqlite3_user_data(ctx));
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
    else if (type == SQLITE_TEXT && isStoredDate(p, n))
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
        auto *c = static_cast<FunctionContext *>(sqlite3_user_data(ctx));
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

} // namespace

void registerConversions(sqlite3 *db, FunctionContext *context)
{
    static const ScalarFunction functions[] = {
        {"TO_NUMBER", 1, fnToNumber},
        {"TO_NUMBER", 2, fnToNumberByModel},
        {"TO_NUMBER", 3, fnToNumberByModel},
        {"HOSTDB_CAST", 4, fnCast},
        {"HOSTDB_PUT", 6, fnPut},
        {"HOSTDB_PAD", 3, fnBlankPad},
    };
    registerScalars(db, functions, context);
}

} // namespace hostdb
