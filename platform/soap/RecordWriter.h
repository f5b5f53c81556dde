#pragma once

#include "platform/soap/Record.h"
#include "platform/soap/Registry.h"

#include <QXmlStreamWriter>

namespace korvo::soap {

// Writes a record as its XML element, with the names and namespaces the
// remotable-type registry holds.
//
// - Members are written in order, each in the namespace of the class that
//   declares it; an unqualified member (flag 8) without a namespace.
// - A member that is not stored (optional, never assigned) is left out.
// - A member holding nothing (a null object, an array never assigned, a
//   null variant) is written as xsi:nil="true" when it is nillable; else
//   left out when optional, written empty when required.
// - An array member is a wrapper element holding one element per item,
//   named by the item name registered for the member (else the item type's
//   XML name), in the array type's namespace. An unbounded member (flag 2)
//   has no wrapper: each item is one element named by the item name.
// - Texts as they are, whole numbers in decimal, Boolean as true/false,
//   Double in the shortest exact form, decimals as their text, date-times in
//   ISO 8601, enumerations by their XML value, byte streams in base64, an
//   XML document copied in.
class RecordWriter
{
public:
    explicit RecordWriter(const RemotableClassRegistry &types) : m_types(types) {}

    // The element under the record class's registered namespace and XML name.
    void write(QXmlStreamWriter &xml, const Record &record) const;
    void write(QXmlStreamWriter &xml, const Record &record, const QString &ns,
               const QString &elementName) const;
    // A whole document holding the record's element.
    QString toXml(const Record &record) const;

private:
    void writeMembers(QXmlStreamWriter &xml, const Record &record) const;
    void writeMember(QXmlStreamWriter &xml, const Record &record, int index) const;
    void writeNil(QXmlStreamWriter &xml, const QString &ns, const QString &name) const;
    QString nsOf(const TypeDesc *type) const;
    QString xmlNameOf(const TypeDesc *type) const;

    const RemotableClassRegistry &m_types;
};

} // namespace korvo::soap
