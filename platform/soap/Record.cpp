#include "platform/soap/Record.h"

#include <utility>

namespace korvo::soap {

Record::Record(const RecordClass &cls)
    : m_class(&cls)
{
    std::vector<const RecordClass *> chain;
    for (const RecordClass *c = &cls; c; c = c->base())
        chain.insert(chain.begin(), c);
    for (const RecordClass *c : chain) {
        for (const auto &m : c->ownMembers()) {
            m_members.append(m);
            m_declaredBy.push_back(c);
        }
    }
    m_values.resize(size_t(m_members.size()));
    for (int i = 0; i < m_members.size(); ++i) {
        switch (slot(i)) {
        case Slot::Text: m_values[size_t(i)].scalar = QString(); break;
        case Slot::Integer: m_values[size_t(i)].scalar = qint64(0); break;
        case Slot::Boolean: m_values[size_t(i)].scalar = false; break;
        case Slot::Double: m_values[size_t(i)].scalar = 0.0; break;
        case Slot::Enum: m_values[size_t(i)].scalar = 0; break;
        default: break;
        }
    }
}

Record::~Record()
{
    // Most derived class level first, the bases' members after.
    int end = int(m_members.size());
    for (const RecordClass *c = m_class; c; c = c->base()) {
        const int begin = end - int(c->ownMembers().size());
        for (int i = begin; i < end; ++i) {
            if (slot(i) != Slot::RecordArray)
                continue;
            auto &items = m_values[size_t(i)].items;
            for (auto &element : items) {
                std::unique_ptr<Record> taken = std::move(element);
                taken.reset();
            }
            items.clear();
        }
        for (int i = begin; i < end; ++i) {
            std::unique_ptr<RemotableObject> taken = std::move(m_values[size_t(i)].object);
            taken.reset();
        }
        end = begin;
    }
}

Record::Slot Record::slotOf(const TypeRef &type)
{
    switch (type.builtin) {
    case Builtin::String:
    case Builtin::WideString: return Slot::Text;
    case Builtin::Integer:
    case Builtin::SmallInt:
    case Builtin::Byte:
    case Builtin::Int64: return Slot::Integer;
    case Builtin::Boolean: return Slot::Boolean;
    case Builtin::Double: return Slot::Double;
    case Builtin::Decimal: return Slot::Decimal;
    case Builtin::DateTime: return Slot::DateTime;
    case Builtin::Variant: return Slot::Variant;
    case Builtin::XmlDocument: return Slot::Xml;
    case Builtin::None: break;
    }
    switch (type.type->kind()) {
    case TypeKind::Record: return Slot::Record;
    case TypeKind::Enum: return Slot::Enum;
    case TypeKind::Text: return Slot::Text;
    case TypeKind::Array: {
        const auto *array = static_cast<const ArrayType *>(type.type);
        if (array->isByteStream())
            return Slot::Bytes;
        return array->item().record() ? Slot::RecordArray : Slot::ValueArray;
    }
    }
    return Slot::Variant;
}

int Record::indexOf(const QString &name) const
{
    for (int i = 0; i < m_members.size(); ++i) {
        if (m_members.at(i).name == name)
            return i;
    }
    return -1;
}

int Record::require(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw SoapError(QStringLiteral("%1 has no member %2").arg(m_class->className(), name));
    return i;
}

int Record::requireSlot(const QString &name, std::initializer_list<Slot> slots, const char *what) const
{
    const int i = require(name);
    for (Slot s : slots) {
        if (slot(i) == s)
            return i;
    }
    throw SoapError(QStringLiteral("%1.%2 is not %3 member")
                        .arg(m_class->className(), name, QLatin1String(what)));
}

namespace {

int enumOrdinal(const EnumType *type, const QVariant &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (value.typeId() != QMetaType::QString && ok && n >= 0 && n < type->values().size())
        return n;
    const int i = int(type->values().indexOf(value.toString()));
    if (value.typeId() == QMetaType::QString && i >= 0)
        return i;
    throw SoapError(QStringLiteral("%1 has no value %2").arg(type->className(), value.toString()));
}

QVariant checkedInteger(const Member &m, const QVariant &value)
{
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
        throw SoapError(QStringLiteral("%1 takes a whole number").arg(m.name));
    qint64 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    switch (m.type.builtin) {
    case Builtin::SmallInt: lo = -32768; hi = 32767; break;
    case Builtin::Byte: lo = 0; hi = 255; break;
    case Builtin::Int64: lo = std::numeric_limits<qint64>::min(); hi = std::numeric_limits<qint64>::max(); break;
    default: break;
    }
    if (n < lo || n > hi)
        throw SoapError(QStringLiteral("%1 is out of range for %2").arg(value.toString(), m.name));
    return n;
}

} // namespace

void Record::setValue(const QString &name, const QVariant &value)
{
    const int i = requireSlot(name, {Slot::Text, Slot::Integer, Slot::Boolean, Slot::Double,
                                     Slot::Variant, Slot::Enum}, "a value");
    const Member &m = m_members.at(i);
    QVariant stored;
    switch (slot(i)) {
    case Slot::Text:
        if (value.typeId() != QMetaType::QString)
            throw SoapError(QStringLiteral("%1 takes a text").arg(name));
        stored = value;
        break;
    case Slot::Integer: stored = checkedInteger(m, value); break;
    case Slot::Boolean:
        if (value.typeId() != QMetaType::Bool)
            throw SoapError(QStringLiteral("%1 takes true or false").arg(name));
        stored = value;
        break;
    case Slot::Double: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString)
            throw SoapError(QStringLiteral("%1 takes a number").arg(name));
        stored = d;
        break;
    }
    case Slot::Enum:
        stored = enumOrdinal(static_cast<const EnumType *>(m.type.type), value);
        break;
    default:
        stored = value;
        break;
    }
    m_values[size_t(i)].scalar = stored;
    assigned(i);
}

void Record::setObject(int index, std::unique_ptr<RemotableObject> object)
{
    // The mend of the original pattern: the object replaced is freed here,
    // not leaked.
    std::unique_ptr<RemotableObject> old = std::move(m_values[size_t(index)].object);
    m_values[size_t(index)].object = std::move(object);
    assigned(index);
    old.reset();
}

void Record::setDecimal(const QString &name, std::unique_ptr<XSDecimal> value)
{
    setObject(requireSlot(name, {Slot::Decimal}, "a decimal"), std::move(value));
}

void Record::setDateTime(const QString &name, std::unique_ptr<XSDateTime> value)
{
    setObject(requireSlot(name, {Slot::DateTime}, "a date-time"), std::move(value));
}

void Record::setRecord(const QString &name, std::unique_ptr<Record> value)
{
    const int i = requireSlot(name, {Slot::Record}, "a record");
    const RecordClass *expected = m_members.at(i).type.record();
    if (value && !value->recordClass().derivesFrom(expected)) {
        throw SoapError(QStringLiteral("%1 takes a %2, not a %3")
                            .arg(name, expected->className(), value->recordClass().className()));
    }
    if (value && value.get() == this)
        throw SoapError(QStringLiteral("a record cannot hold itself"));
    setObject(i, std::move(value));
}

void Record::setXml(const QString &name, std::shared_ptr<XmlDocument> value)
{
    const int i = requireSlot(name, {Slot::Xml}, "an XML document");
    m_values[size_t(i)].xml = std::move(value);
    assigned(i);
}

void Record::setItems(const QString &name, std::vector<std::unique_ptr<Record>> items)
{
    const int i = requireSlot(name, {Slot::RecordArray}, "an array-of-records");
    const auto *array = static_cast<const ArrayType *>(m_members.at(i).type.type);
    for (const auto &item : items) {
        if (!item || !item->recordClass().derivesFrom(array->item().record())) {
            throw SoapError(QStringLiteral("%1 takes elements of %2")
                                .arg(name, array->item().record()->className()));
        }
    }
    std::vector<std::unique_ptr<Record>> old = std::move(m_values[size_t(i)].items);
    m_values[size_t(i)].items = std::move(items);
    assigned(i);
    for (auto &element : old)
        element.reset();
}

void Record::appendItem(const QString &name, std::unique_ptr<Record> item)
{
    const int i = requireSlot(name, {Slot::RecordArray}, "an array-of-records");
    const auto *array = static_cast<const ArrayType *>(m_members.at(i).type.type);
    if (!item || !item->recordClass().derivesFrom(array->item().record())) {
        throw SoapError(QStringLiteral("%1 takes elements of %2")
                            .arg(name, array->item().record()->className()));
    }
    m_values[size_t(i)].items.push_back(std::move(item));
    assigned(i);
}

void Record::setValues(const QString &name, const QVariantList &values)
{
    const int i = requireSlot(name, {Slot::ValueArray}, "an array-of-values");
    const auto *array = static_cast<const ArrayType *>(m_members.at(i).type.type);
    QVariantList stored;
    stored.reserve(values.size());
    const Member itemMember{name, array->item(), std::nullopt};
    for (const auto &v : values) {
        switch (slotOf(array->item())) {
        case Slot::Integer: stored.append(checkedInteger(itemMember, v)); break;
        case Slot::Enum:
            stored.append(enumOrdinal(static_cast<const EnumType *>(array->item().type), v));
            break;
        case Slot::Text:
            if (v.typeId() != QMetaType::QString)
                throw SoapError(QStringLiteral("%1 takes texts").arg(name));
            stored.append(v);
            break;
        default: stored.append(v); break;
        }
    }
    m_values[size_t(i)].scalar = stored;
    assigned(i);
}

void Record::setBytes(const QString &name, const QByteArray &bytes)
{
    const int i = requireSlot(name, {Slot::Bytes}, "a byte-stream");
    m_values[size_t(i)].scalar = bytes;
    assigned(i);
}

QVariant Record::value(const QString &name) const
{
    return m_values[size_t(require(name))].scalar;
}

QString Record::enumValue(const QString &name) const
{
    const int i = requireSlot(name, {Slot::Enum}, "an enumeration");
    const auto *type = static_cast<const EnumType *>(m_members.at(i).type.type);
    return type->values().value(m_values[size_t(i)].scalar.toInt());
}

const XSDecimal *Record::decimal(const QString &name) const
{
    return static_cast<const XSDecimal *>(
        m_values[size_t(requireSlot(name, {Slot::Decimal}, "a decimal"))].object.get());
}

const XSDateTime *Record::dateTime(const QString &name) const
{
    return static_cast<const XSDateTime *>(
        m_values[size_t(requireSlot(name, {Slot::DateTime}, "a date-time"))].object.get());
}

Record *Record::record(const QString &name) const
{
    return static_cast<Record *>(
        m_values[size_t(requireSlot(name, {Slot::Record}, "a record"))].object.get());
}

std::shared_ptr<XmlDocument> Record::xml(const QString &name) const
{
    return m_values[size_t(requireSlot(name, {Slot::Xml}, "an XML document"))].xml;
}

int Record::itemCount(const QString &name) const
{
    return int(m_values[size_t(requireSlot(name, {Slot::RecordArray}, "an array-of-records"))].items.size());
}

Record *Record::item(const QString &name, int index) const
{
    const auto &items = m_values[size_t(requireSlot(name, {Slot::RecordArray}, "an array-of-records"))].items;
    if (index < 0 || size_t(index) >= items.size())
        throw SoapError(QStringLiteral("%1 has no element %2").arg(name).arg(index));
    return items[size_t(index)].get();
}

QVariantList Record::values(const QString &name) const
{
    return m_values[size_t(requireSlot(name, {Slot::ValueArray}, "an array-of-values"))].scalar.toList();
}

QByteArray Record::bytes(const QString &name) const
{
    return m_values[size_t(requireSlot(name, {Slot::Bytes}, "a byte-stream"))].scalar.toByteArray();
}

bool Record::isStored(const QString &name) const
{
    return isStored(require(name));
}

bool Record::isStored(int index) const
{
    return !m_members.at(index).isOptional() || m_values[size_t(index)].assigned;
}

bool Record::isAssigned(int index) const
{
    const Value &v = m_values[size_t(index)];
    switch (slot(index)) {
    case Slot::Decimal:
    case Slot::DateTime:
    case Slot::Record: return v.object != nullptr;
    case Slot::Xml: return v.xml != nullptr;
    case Slot::RecordArray:
    case Slot::ValueArray:
    case Slot::Bytes: return v.assigned;
    case Slot::Variant: return v.scalar.isValid() && !v.scalar.isNull();
    default: return true;
    }
}

} // namespace korvo::soap
