/*
 * Turns a record into nested XML elements by walking its member metadata and streaming the result
 * straight into a QXmlStreamWriter. The public entry points meet in the write overload that takes
 * a namespace and an element name, which goes on to writeMembers and writeMember; a record held by
 * a member or an array comes back to that same overload, so nesting is plain recursion. A type
 * whose name or namespace is looked up must already be registered, or a SoapError is thrown.
 * Output is not buffered here, so an exception leaves whatever was written before it in the
 * caller's writer.
 */
#include "platform/soap/RecordWriter.h"

#include <QXmlStreamReader>

namespace korvo::soap {

namespace {

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Picks the text form by the declared type, not by what the QVariant happens to hold, so plain
// members and array items share one conversion. An enumeration arrives as its ordinal, counted
// from 0: ordinal 1 gives the second of the type's values.
QString scalarText(const TypeRef &type, const QVariant &value)
{
    switch (Record::slotOf(type)) {
    case Record::Slot::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Record::Slot::Integer:
        return QString::number(value.toLongLong());
    case Record::Slot::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Record::Slot::Enum:
        return static_cast<const EnumType *>(type.type)->values().value(value.toInt());
    default:
        return value.toString();
    }
}

void copyDocument(QXmlStreamWriter &out, const QByteArray &xml)
{
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        in.readNext();
        // The copy lands inside an element that is already open, where an XML declaration or a DTD
        // is not allowed. Passing on the end of the document would make the writer close its open
        // elements too early.
        if (in.isStartDocument() || in.isEndDocument() || in.isDTD())
            continue;
        out.writeCurrentToken(in);
    }
    // The reader also reports its end after a parse error, so leaving the loop does not by itself
    // mean the document was read whole.
    if (in.hasError())
        throw SoapError(QStringLiteral("malformed XML document: %1").arg(in.errorString()));
}

} // namespace

QString RecordWriter::nsOf(const TypeDesc *type) const
{
    const TypeEntry *e = m_types.entryOf(type);
    if (!e)
        throw SoapError(QStringLiteral("type %1 is not registered").arg(type->qualifiedName()));
    return e->ns;
}

QString RecordWriter::xmlNameOf(const TypeDesc *type) const
{
    const TypeEntry *e = m_types.entryOf(type);
    if (!e)
        throw SoapError(QStringLiteral("type %1 is not registered").arg(type->qualifiedName()));
    return e->xmlName();
}

void RecordWriter::write(QXmlStreamWriter &xml, const Record &record) const
{
    write(xml, record, nsOf(&record.recordClass()), xmlNameOf(&record.recordClass()));
}

void RecordWriter::write(QXmlStreamWriter &xml, const Record &record, const QString &ns,
                         const QString &elementName) const
{
    xml.writeStartElement(ns, elementName);
    writeMembers(xml, record);
    xml.writeEndElement();
}

QString RecordWriter::toXml(const Record &record) const
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    write(xml, record);
    xml.writeEndDocument();
    return out;
}

void RecordWriter::writeMembers(QXmlStreamWriter &xml, const Record &record) const
{
    for (int i = 0; i < record.memberCount(); ++i)
        writeMember(xml, record, i);
}

void RecordWriter::writeNil(QXmlStreamWriter &xml, const QString &ns, const QString &name) const
{
    xml.writeStartElement(ns, name);
    xml.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    xml.writeEndElement();
}

void RecordWriter::writeMember(QXmlStreamWriter &xml, const Record &record, int index) const
{
    if (!record.isStored(index))
        return;
    const Member &m = record.member(index);
    // An inherited member keeps the namespace of the base that declares it, even when the record's
    // own class is registered under another one.
    const QString ns = m.has(ElementFlag::Unqualified) ? QString() : nsOf(record.declaringClass(index));
    const auto slot = record.slot(index);

    // The cases below dereference the member's object or document, so a member holding nothing has
    // to be finished here. An optional member set to null still gets this far, because the
    // assignment made it stored.
    if (!record.isAssigned(index)) {
        if (m.has(ElementFlag::Nillable))
            writeNil(xml, ns, m.name);
        else if (!m.isOptional())
            xml.writeEmptyElement(ns, m.name);
        return;
    }

    switch (slot) {
    case Record::Slot::Record:
        write(xml, *record.record(m.name), ns, m.name);
        return;
    case Record::Slot::Decimal:
        xml.writeTextElement(ns, m.name, record.decimal(m.name)->text());
        return;
    case Record::Slot::DateTime:
        xml.writeTextElement(ns, m.name, record.dateTime(m.name)->text());
        return;
    case Record::Slot::Xml:
        xml.writeStartElement(ns, m.name);
        copyDocument(xml, record.xml(m.name)->xml());
        xml.writeEndElement();
        return;
    case Record::Slot::Bytes:
        xml.writeTextElement(ns, m.name, QString::fromLatin1(record.bytes(m.name).toBase64()));
        return;
    case Record::Slot::RecordArray:
    case Record::Slot::ValueArray: {
        const auto *array = static_cast<const ArrayType *>(m.type.type);
        // The declaring class is the key because the registry accepts item names just for a
        // class's own members; asking with a derived class would miss the name of an inherited
        // array.
        QString itemName = infoValue(m_types.externalPropInfo(record.declaringClass(index), m.name),
                                     QStringLiteral("ArrayItemName"));
        if (itemName.isEmpty()) {
            const TypeRef item = array->item();
            if (item.type)
                itemName = xmlNameOf(item.type);
            else if (item.builtin == Builtin::Variant)
                itemName = QStringLiteral("anyType");
            else if (item.isText())
                itemName = QStringLiteral("string");
            else
                itemName = QStringLiteral("int");
        }
        const bool unbounded = m.has(ElementFlag::Unbounded);
        // Looked up even when the array has no items, so the array type needs a registry entry
        // unless the member is unqualified.
        const QString itemNs = m.has(ElementFlag::Unqualified) ? QString() : nsOf(array);
        if (!unbounded)
            xml.writeStartElement(ns, m.name);
        if (slot == Record::Slot::RecordArray) {
            for (int k = 0; k < record.itemCount(m.name); ++k)
                write(xml, *record.item(m.name, k), itemNs, itemName);
        } else {
            for (const auto &v : record.values(m.name))
                xml.writeTextElement(itemNs, itemName, scalarText(array->item(), v));
        }
        if (!unbounded)
            xml.writeEndElement();
        return;
    }
    default:
        xml.writeTextElement(ns, m.name, scalarText(m.type, record.value(m.name)));
        return;
    }
}

} // namespace korvo::soap
