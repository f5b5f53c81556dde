#include "platform/soap/Types.h"

#include <QHash>

#include <array>
#include <utility>

namespace korvo::soap {

namespace {

struct BuiltinName { Builtin builtin; const char16_t *name; };

constexpr std::array<BuiltinName, 12> kBuiltins{{
    {Builtin::String, u"string"},
    {Builtin::WideString, u"WideString"},
    {Builtin::Integer, u"Integer"},
    {Builtin::SmallInt, u"SmallInt"},
    {Builtin::Byte, u"Byte"},
    {Builtin::Int64, u"Int64"},
    {Builtin::Boolean, u"Boolean"},
    {Builtin::Double, u"Double"},
    {Builtin::Decimal, u"TXSDecimal"},
    {Builtin::DateTime, u"TXSDateTime"},
    {Builtin::Variant, u"Variant"},
    {Builtin::XmlDocument, u"IXMLDocument"},
}};

} // namespace

QString builtinName(Builtin b)
{
    for (const auto &entry : kBuiltins) {
        if (entry.builtin == b)
            return QString::fromUtf16(entry.name);
    }
    return {};
}

std::optional<Builtin> builtinFromName(const QString &name)
{
    static const QHash<QString, Builtin> byName = [] {
        QHash<QString, Builtin> h;
        for (const auto &entry : kBuiltins)
            h.insert(QString::fromUtf16(entry.name), entry.builtin);
        return h;
    }();
    const auto it = byName.constFind(name);
    if (it == byName.cend())
        return std::nullopt;
    return *it;
}

bool TypeRef::isValue() const
{
    switch (builtin) {
    case Builtin::Integer:
    case Builtin::SmallInt:
    case Builtin::Byte:
    case Builtin::Int64:
    case Builtin::Boolean:
    case Builtin::Double:
    case Builtin::Decimal:
    case Builtin::DateTime:
        return true;
    default:
        return false;
    }
}

const RecordClass *TypeRef::record() const
{
    if (type && type->kind() == TypeKind::Record)
        return static_cast<const RecordClass *>(type);
    return nullptr;
}

QString TypeRef::name() const
{
    return type ? type->className() : builtinName(builtin);
}

QList<Member> RecordClass::allMembers() const
{
    QList<Member> result = m_base ? m_base->allMembers() : QList<Member>{};
    result.append(m_members);
    return result;
}

int RecordClass::memberCount() const
{
    return int(m_members.size()) + (m_base ? m_base->memberCount() : 0);
}

bool RecordClass::derivesFrom(const RecordClass *other) const
{
    for (const RecordClass *c = this; c; c = c->base()) {
        if (c == other)
            return true;
    }
    return false;
}

const Operation *PortType::operation(const QString &name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.cend() ? nullptr : &m_operations.at(*it);
}

} // namespace korvo::soap
