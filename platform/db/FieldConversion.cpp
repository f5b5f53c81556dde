#include "platform/db/FieldConversion.h"

#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace korvo {

bool isNumericType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QVariant convertForField(const QString &fieldName, QMetaType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    const int id = type.id();
    if (!type.isValid() || id == QMetaType::QString || id == QMetaType::QByteArray)
        return value;
    if (text.isEmpty())
        return QVariant();
    const QString trimmed = text.trimmed();
    if (isNumericType(type)) {
        bool ok = false;
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double number = QLocale::c().toDouble(trimmed, &ok);
            if (ok)
                return number;
        } else {
            const qlonglong number = QLocale::c().toLongLong(trimmed, &ok);
            if (ok)
                return number;
            const double real = QLocale::c().toDouble(trimmed, &ok);
            if (ok)
                return real;
        }
        throw ConversionError(QCoreApplication::translate("korvo::Query", "'%1' não é um número válido para o campo %2.")
                                  .arg(text, fieldName));
    }
    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        static const char *const formats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"};
        for (const char *format : formats) {
            const QDateTime dt = QDateTime::fromString(trimmed, QLatin1String(format));
            if (dt.isValid())
                return id == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        }
        const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
        if (iso.isValid())
            return id == QMetaType::QDate ? QVariant(iso.date()) : QVariant(iso);
        throw ConversionError(QCoreApplication::translate("korvo::Query", "'%1' não é uma data válida para o campo %2.")
                                  .arg(text, fieldName));
    }
    return value;
}

} // namespace korvo
