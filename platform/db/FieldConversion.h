#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace korvo {

// True for the integer and floating-point types a field's value may have.
bool isNumericType(QMetaType type);

// A text written into a typed field takes the field's type, as a data-aware
// control would store it (numbers in the C locale, dates as dd/mm/yyyy); the
// empty text is null there. Throws ConversionError, in the user's language,
// for a text the type cannot take.
QVariant convertForField(const QString &fieldName, QMetaType type, const QVariant &value);

} // namespace korvo
