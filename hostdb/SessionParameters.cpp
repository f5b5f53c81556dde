#include "hostdb/Session.h"

#include "hostdb/DateFormat.h"
#include "hostdb/translate/Refusals.h"

// ALTER SESSION SET: the date format is the session's own; a parameter is
// taken at the value this database already answers by, and refused by
// name at any other, so no statement answers otherwise than Oracle would.

namespace hostdb {

namespace {

struct Parameter
{
    const char *name;
    const char *value; // the one value that changes nothing here
};

// AMERICAN names and BINARY order are what the functions here give.
constexpr Parameter unchanged[] = {
    {"NLS_LANGUAGE", "AMERICAN"},   {"NLS_DATE_LANGUAGE", "AMERICAN"}, {"NLS_SORT", "BINARY"},
    {"NLS_COMP", "BINARY"},         {"NLS_NUMERIC_CHARACTERS", ".,"},  {"NLS_LENGTH_SEMANTICS", "BYTE"},
    {"NLS_TERRITORY", "AMERICA"},
};

const QString americaDateFormat = QStringLiteral("DD-MON-RR");

bool takes(const QString &name, const QString &value)
{
    for (const Parameter &p : unchanged) {
        if (name == QLatin1String(p.name))
            return value.compare(QLatin1String(p.value), Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace

bool Session::setParameters(const Translation &t, OracleError *error)
{
    QString format = dateFormat;
    for (const auto &[name, value] : t.settings) {
        if (name == u"NLS_DATE_FORMAT") {
            QString written;
            if (!formatDateChecked(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), value, &written, error))
                return false;
            format = value;
        } else if (takes(name, value)) {
            // The territory brings its own date format, as in Oracle.
            if (name == u"NLS_TERRITORY")
                format = americaDateFormat;
        } else {
            *error = detail::unsupported(QStringLiteral("ALTER SESSION SET %1 = '%2'").arg(name, value));
            return false;
        }
    }
    dateFormat = format;
    return true;
}

} // namespace hostdb
