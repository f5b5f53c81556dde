#pragma once

// Reading SQLite's arguments and setting its results, shared by every
// function the session registers.

#include "hostdb/OracleFunctions.h"
#include "hostdb/OracleNumbers.h"
#include "hostdb/Translator.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace hostdb {

// A value where Oracle expects a text: a number is its Oracle text first
// (LENGTH(-0.5) is 3, of "-.5").
inline QString textOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return QString::fromLatin1(oracleNumberText(sqlite3_value_double(v)));
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

inline bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Whether one of the first count arguments is NULL.
inline bool anyNull(int argc, sqlite3_value **argv, int count)
{
    for (int i = 0; i < std::min(argc, count); ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

// ORA-01428, naming the argument as it was given.
inline OracleError argumentOutOfRange(const QString &argument)
{
    return OracleError::make(1428, QStringLiteral("argument '%1' is out of range").arg(argument));
}

inline void resultError(sqlite3_context *ctx, const OracleError &e)
{
    const QByteArray u = e.text.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// Oracle: the empty text is NULL.
inline void resultText(sqlite3_context *ctx, const QString &s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

inline void resultDate(sqlite3_context *ctx, const QDateTime &d)
{
    const QByteArray u = toStoredDate(d).toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    sqlite3_result_subtype(ctx, dateSubtype);
}

} // namespace hostdb
