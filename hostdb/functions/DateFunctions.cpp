// ADD_MONTHS, NEXT_DAY, LAST_DAY, MONTHS_BETWEEN and EXTRACT on DATEs.

#include "hostdb/functions/Operands.h"

namespace hostdb {

namespace {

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

} // namespace

void registerDateFunctions(sqlite3 *db, FunctionContext *context)
{
    static const ScalarFunction functions[] = {
        {"ADD_MONTHS", 2, fnAddMonths},
        {"LAST_DAY", 1, fnLastDay},
        {"NEXT_DAY", 2, fnNextDay},
        {"MONTHS_BETWEEN", 2, fnMonthsBetween},
        {"HOSTDB_EXTRACT", 2, fnExtract},
    };
    // it lives as long as the connection
    registerScalars(db, functions, context, [](void *p) { delete static_cast<FunctionContext *>(p); });
}

} // namespace hostdb
