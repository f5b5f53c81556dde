#pragma once

#include "platform/soap/Objects.h"
#include "platform/soap/Types.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace korvo::soap {

// One record of any registered record class, driven by the class's
// metadata: its members (the bases' first) hold values, owned objects or
// arrays.
//
// Optional members (flags with bit 1) carry a "specified" flag, false at
// construction and set by every assignment: a member never assigned is not
// stored (not written), one assigned 0, "" or false is. Other members are
// always stored.
//
// Ownership: the record owns the objects of its record, decimal and
// date-time members and the records in its arrays of records; an XML
// document is shared and only its reference is dropped. Assigning a member
// frees the object it held before. Destruction frees, per class level from
// the most derived one down to the root: first the elements of each
// array-of-records member (each taken out, freed, then the array emptied),
// then each object member (taken out, then freed), both in declaration order.
class Record : public RemotableObject
{
public:
    explicit Record(const RecordClass &cls);
    ~Record() override;

    const RecordClass &recordClass() const { return *m_class; }
    int memberCount() const { return int(m_members.size()); }
    const Member &member(int index) const { return m_members.at(index); }
    int indexOf(const QString &name) const;     // -1 when the class has no such member
    const RecordClass *declaringClass(int index) const { return m_declaredBy.at(index); }

    // --- assignment (each throws SoapError on an unknown member or a value
    //     of the wrong kind) ------------------------------------------------
    // Texts, integers, Boolean, Double, Variant; an enumeration by ordinal
    // (a number) or by value (a text).
    void setValue(const QString &name, const QVariant &value);
    void setDecimal(const QString &name, std::unique_ptr<XSDecimal> value);
    void setDateTime(const QString &name, std::unique_ptr<XSDateTime> value);
    void setRecord(const QString &name, std::unique_ptr<Record> value);
    void setXml(const QString &name, std::shared_ptr<XmlDocument> value);
    // Arrays of records: the record takes the elements; the old ones are freed.
    void setItems(const QString &name, std::vector<std::unique_ptr<Record>> items);
    void appendItem(const QString &name, std::unique_ptr<Record> item);
    // Arrays of texts, numbers, enumerations (ordinals or values) or variants.
    void setValues(const QString &name, const QVariantList &values);
    // A byte stream.
    void setBytes(const QString &name, const QByteArray &bytes);

    // --- reading ------------------------------------------------------------
    QVariant value(const QString &name) const;   // enumerations as ordinals
    QString enumValue(const QString &name) const;
    const XSDecimal *decimal(const QString &name) const;
    const XSDateTime *dateTime(const QString &name) const;
    Record *record(const QString &name) const;
    std::shared_ptr<XmlDocument> xml(const QString &name) const;
    int itemCount(const QString &name) const;
    Record *item(const QString &name, int index) const;
    QVariantList values(const QString &name) const;
    QByteArray bytes(const QString &name) const;

    // The stored predicate: whether a writer puts the member out.
    bool isStored(const QString &name) const;
    bool isStored(int index) const;
    // Whether the member holds anything at all (objects not null, arrays
    // assigned); texts and numbers always do.
    bool isAssigned(int index) const;

    // Kinds of member, as far as storage goes.
    enum class Slot { Text, Integer, Boolean, Double, Variant, Enum, Decimal, DateTime,
                      Xml, Record, RecordArray, ValueArray, Bytes };
    static Slot slotOf(const TypeRef &type);
    Slot slot(int index) const { return slotOf(m_members.at(index).type); }

private:
    struct Value
    {
        QVariant scalar;                              // texts, numbers, enums, value arrays, bytes
        std::unique_ptr<RemotableObject> object;      // record, decimal, date-time
        std::vector<std::unique_ptr<Record>> items;   // array of records
        std::shared_ptr<XmlDocument> xml;
        bool assigned = false;
    };

    int require(const QString &name) const;
    int requireSlot(const QString &name, std::initializer_list<Slot> slots, const char *what) const;
    void assigned(int index) { m_values[size_t(index)].assigned = true; }
    void setObject(int index, std::unique_ptr<RemotableObject> object);

    const RecordClass *m_class;
    QList<Member> m_members;
    std::vector<const RecordClass *> m_declaredBy;
    std::vector<Value> m_values;
};

} // namespace korvo::soap
