#pragma once

// Compares rows read from the host database with expected rows: null with
// null, numbers as numbers, date-times as date-times, the rest as text.

#include <QDateTime>
#include <QVariant>

namespace hostdbtest {

inline bool sameValue(const QVariant &actual, const QVariant &expected)
{
    if (actual.isNull() || expected.isNull())
        return actual.isNull() && expected.isNull();
    switch (actual.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return expected.canConvert<double>() && actual.toDouble() == expected.toDouble()
            && expected.typeId() != QMetaType::QString;
    case QMetaType::QDateTime:
        return actual.toDateTime() == expected.toDateTime();
    case QMetaType::QByteArray:
        return actual.toByteArray() == expected.toByteArray();
    default:
        return expected.typeId() == QMetaType::QString && actual.toString() == expected.toString();
    }
}

inline QString show(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString());
}

} // namespace hostdbtest
