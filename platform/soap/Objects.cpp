#include "platform/soap/Objects.h"

#include "platform/soap/Types.h"

#include <QRegularExpression>

namespace korvo::soap {

RemotableObject::~RemotableObject()
{
    if (onDestroyed)
        onDestroyed(this);
}

XSDecimal::XSDecimal(const QString &text)
{
    setText(text);
}

void XSDecimal::setText(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        throw SoapError(QStringLiteral("not a decimal number: %1").arg(text));
    m_text = t;
}

QString XSDateTime::text() const
{
    return m_value.toString(Qt::ISODateWithMs);
}

} // namespace korvo::soap
