#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace korvo::soap {

// Base of the objects a record owns (records, decimals, date-times). An
// owner frees each exactly once; whoever wants to know when that happens
// (a report, a test) sets onDestroyed.
class RemotableObject
{
public:
    RemotableObject() = default;
    virtual ~RemotableObject();
    RemotableObject(const RemotableObject &) = delete;
    RemotableObject &operator=(const RemotableObject &) = delete;

    std::function<void(const RemotableObject *)> onDestroyed;
};

// A decimal number kept exactly as its canonical text ("-12.50" stays
// "-12.50"; no binary rounding).
class XSDecimal : public RemotableObject
{
public:
    XSDecimal() : m_text(QStringLiteral("0")) {}
    explicit XSDecimal(const QString &text);   // throws SoapError when not a decimal
    QString text() const { return m_text; }
    void setText(const QString &text);

private:
    QString m_text;
};

class XSDateTime : public RemotableObject
{
public:
    XSDateTime() = default;
    explicit XSDateTime(const QDateTime &value) : m_value(value) {}
    QDateTime value() const { return m_value; }
    void setValue(const QDateTime &value) { m_value = value; }
    // ISO 8601 with milliseconds; the zone as the value carries it.
    QString text() const;

private:
    QDateTime m_value;
};

// An XML document held by reference: records share it and release their
// reference when destroyed.
class XmlDocument
{
public:
    explicit XmlDocument(QByteArray xml) : m_xml(std::move(xml)) {}
    const QByteArray &xml() const { return m_xml; }

private:
    QByteArray m_xml;
};

} // namespace korvo::soap
