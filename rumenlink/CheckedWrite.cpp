#include "rumenlink/CheckedWrite.h"

#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace checkedwrite {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

Outcome writeIfUnchanged(const Check &check, const QVariant &expected, const std::function<void()> &write)
{
    korvo::Transaction transaction(u"Data_Base"_s);
    korvo::Query stored;
    stored.setDatabaseName(u"Data_Base"_s);
    stored.setSqlText(check.sql);
    for (const korvo::Param &param : check.params)
        stored.setParam(param.name, param.value);
    stored.open();
    if (stored.isEmpty())
        return {Outcome::Gone, {}};
    const QVariant now = stored.value(0);
    stored.close();
    if (!sameValue(now, expected))
        return {Outcome::Changed, now};
    write();
    transaction.commit();
    return {Outcome::Written, now};
}

} // namespace checkedwrite
