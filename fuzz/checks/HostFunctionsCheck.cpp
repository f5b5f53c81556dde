#include "fuzz/checks/FuzzChecks.h"

#include "hostdb/OracleFunctions.h"
#include "hostdb/OracleNumbers.h"
#include "hostdb/OracleRegexp.h"
#include "hostdb/functions/TextFunctions.h"

#include <QDateTime>
#include <QStringList>

#include <sqlite3.h>

#include <iterator>

// hostdb's Oracle functions on any arguments: each call answers or fails
// with an Oracle error that is no internal one (ORA-00600).

namespace korvo::fuzz {

namespace {

QDateTime fixedNow(void *)
{
    return QDateTime(QDate(2020, 5, 17), QTime(10, 30));
}

QString sessionFormat(void *)
{
    return QStringLiteral("DD/MM/YYYY");
}

struct Connection
{
    sqlite3 *db = nullptr;
    Connection()
    {
        sqlite3_open(":memory:", &db);
        hostdb::registerScalarFunctions(db, fixedNow, nullptr, sessionFormat);
        hostdb::registerNumberFunctions(db, sessionFormat, nullptr);
        hostdb::registerTextFunctions(db, sessionFormat, nullptr);
        hostdb::registerRegexpFunctions(db);
    }
};

// One call's outcome: its value as text, or the error's.
QString run(sqlite3 *db, const QString &sql, const QStringList &args, bool *failed)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &stmt, nullptr) != SQLITE_OK) {
        *failed = true;
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
    for (int i = 0; i < args.size(); ++i) {
        bool isNumber = false;
        const double d = args[i].toDouble(&isNumber);
        const QByteArray a = args[i].toUtf8();
        if (isNumber && args[i].size() < 16)
            sqlite3_bind_double(stmt, i + 1, d);
        else
            sqlite3_bind_text(stmt, i + 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(stmt);
    QString out;
    *failed = rc != SQLITE_ROW;
    if (*failed)
        out = QString::fromUtf8(sqlite3_errmsg(db));
    else
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

} // namespace

QString checkHostFunctions(QByteArrayView input)
{
    static Connection c;
    // The input: a function's number, then arguments split at '|'.
    if (input.isEmpty())
        return {};
    static const char *const calls[] = {
        "TO_CHAR(?1, ?2)", "TO_CHAR(TO_NUMBER(?1), ?2)", "TO_CHAR(TO_DATE(?1, 'DD/MM/YYYY'), ?2)",
        "TO_DATE(?1, ?2)", "TRUNC(TO_DATE(?1, 'DD/MM/YYYY HH24:MI'), ?2)", "ROUND(TO_DATE(?1, 'DD/MM/YYYY'), ?2)",
        "NEXT_DAY(TO_DATE(?1, 'DD/MM/YYYY'), ?2)", "HOSTDB_ADD(?1, ?2)", "HOSTDB_SUB(?1, ?2)", "HOSTDB_MUL(?1, ?2)",
        "HOSTDB_DIV(?1, ?2)", "HOSTDB_PUT(?1, 'NUMBER', 6, 2, 0, 'C')", "HOSTDB_PUT(?1, 'VARCHAR2', 5, NULL, 1, 'C')",
        "HOSTDB_PUT(?1, 'CHAR', 3, NULL, 0, 'C')", "HOSTDB_PUT(?1, 'NUMBER', 5, -2, 0, 'C')", "DECODE(?1, ?2, 'a', 'b')",
        "NVL(?1, ?2)", "TO_CHAR(?1, ?2, 'NLS_NUMERIC_CHARACTERS = '',.''')", "POWER(?1, ?2)", "ROUND(?1, ?2)",
        "REGEXP_LIKE(?1, ?2)", "REGEXP_LIKE(?1, ?2, 'inmx')", "REGEXP_LIKE(?2, ?1, ?2)", "TO_NUMBER(?1)",
        "REGEXP_COUNT(?1, ?2)", "REGEXP_INSTR(?1, ?2, 2, 2, 1, 'i', 1)", "REGEXP_SUBSTR(?1, ?2, 1, 2, 'n', 2)",
        "REGEXP_REPLACE(?1, ?2, '<\\1>')", "REGEXP_REPLACE(?1, ?2, ?1, 1, 2, 'm')",
        "HOSTDB_PAD(?1, 6, 0)", "HOSTDB_PAD(?1, 3, 1)"};
    const int which = int(uchar(input[0])) % int(std::size(calls));
    const QStringList args = QString::fromUtf8(input.sliced(1)).split(QLatin1Char('|'));
    QStringList bound = args.mid(0, 2);
    while (bound.size() < 2)
        bound << QString();
    bool failed = false;
    const QString out = run(c.db, QStringLiteral("SELECT ") + QLatin1String(calls[which]), bound, &failed);
    if (failed) {
        if (!out.startsWith(QLatin1String("ORA-")) || out.startsWith(QLatin1String("ORA-00600")))
            return QStringLiteral("%1 on (%2): not an Oracle error: %3").arg(QLatin1String(calls[which]), bound.join(u'|'), out);
        return {};
    }
    return {};
}

} // namespace korvo::fuzz
