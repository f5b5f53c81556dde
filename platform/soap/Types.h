#pragma once

#include "platform/base/Errors.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace korvo::soap {

// A misuse of the registries or of a record (unknown member, wrong kind of
// value, a port type used before it was registered).
class SoapError : public korvo::Error
{
public:
    using Error::Error;
};

// The runtime's element flags of a member, parameter or result.
namespace ElementFlag {
constexpr int Optional = 1;
constexpr int Unbounded = 2;
constexpr int Nillable = 4;
constexpr int Unqualified = 8;
constexpr int Reference = 128;
}

// The built-in types a contract names without declaring them.
enum class Builtin {
    None,         // not a built-in: see TypeRef::type
    String,       // text
    WideString,   // text, the older contracts' spelling
    Integer,      // 32-bit signed
    SmallInt,     // 16-bit signed
    Byte,         // 8-bit unsigned
    Int64,
    Boolean,
    Double,
    Decimal,      // owned XSDecimal object
    DateTime,     // owned XSDateTime object
    Variant,      // any type
    XmlDocument,  // shared, reference-counted document
};

QString builtinName(Builtin b);                    // "string", "Integer", ...
std::optional<Builtin> builtinFromName(const QString &name);

class TypeDesc;
class RecordClass;

// A member's, parameter's or result's type: a built-in or a declared type.
struct TypeRef
{
    Builtin builtin = Builtin::None;
    const TypeDesc *type = nullptr;

    static TypeRef of(Builtin b) { return {b, nullptr}; }
    static TypeRef of(const TypeDesc *t) { return {Builtin::None, t}; }
    bool isBuiltin() const { return builtin != Builtin::None; }
    bool isText() const { return builtin == Builtin::String || builtin == Builtin::WideString; }
    bool isValue() const;       // integers, Boolean, Double, decimal, date-time
    const RecordClass *record() const;
    QString name() const;       // the declared spelling: class name or built-in name
};

enum class TypeKind { Record, Array, Enum, Text };

// A declared type of one contract unit. Class names are local to their unit:
// two units may use one name for different types.
class TypeDesc
{
public:
    TypeDesc(TypeKind kind, QString unit, QString className)
        : m_kind(kind), m_unit(std::move(unit)), m_className(std::move(className)) {}
    virtual ~TypeDesc() = default;
    TypeDesc(const TypeDesc &) = delete;
    TypeDesc &operator=(const TypeDesc &) = delete;

    TypeKind kind() const { return m_kind; }
    QString unit() const { return m_unit; }
    QString className() const { return m_className; }
    QString qualifiedName() const { return m_unit + QStringLiteral("::") + m_className; }

private:
    TypeKind m_kind;
    QString m_unit;
    QString m_className;
};

struct Member
{
    QString name;                  // XML element name
    TypeRef type;
    std::optional<int> flags;      // no value: no flags word (required, always written)

    bool isOptional() const { return flags && (*flags & ElementFlag::Optional); }
    bool has(int flag) const { return flags && (*flags & flag); }
};

} // namespace korvo::soap

// Moved by its bytes: records' member lists grow by memcpy.
Q_DECLARE_TYPEINFO(korvo::soap::Member, Q_RELOCATABLE_TYPE);

namespace korvo::soap {

class RecordClass : public TypeDesc
{
public:
    RecordClass(QString unit, QString className, const RecordClass *base = nullptr)
        : TypeDesc(TypeKind::Record, std::move(unit), std::move(className)), m_base(base) {}

    const RecordClass *base() const { return m_base; }
    void setBase(const RecordClass *base) { m_base = base; }
    // The members this class declares itself, in declaration order.
    const QList<Member> &ownMembers() const { return m_members; }
    void addMember(Member m) { m_members.append(std::move(m)); }
    void reserveMembers(qsizetype count) { m_members.reserve(m_members.size() + count); }
    // Every member, the bases' first.
    QList<Member> allMembers() const;
    int memberCount() const;
    bool derivesFrom(const RecordClass *other) const;   // true for itself too

private:
    const RecordClass *m_base;
    QList<Member> m_members;
};

// A dynamic array. An array of Byte is a byte stream written as one
// element of raw bytes.
class ArrayType : public TypeDesc
{
public:
    ArrayType(QString unit, QString className, TypeRef item)
        : TypeDesc(TypeKind::Array, std::move(unit), std::move(className)), m_item(item) {}
    TypeRef item() const { return m_item; }
    void setItem(TypeRef item) { m_item = item; }
    bool isByteStream() const { return m_item.builtin == Builtin::Byte; }

private:
    TypeRef m_item;
};

class EnumType : public TypeDesc
{
public:
    EnumType(QString unit, QString className, QStringList values)
        : TypeDesc(TypeKind::Enum, std::move(unit), std::move(className)), m_values(std::move(values)) {}
    const QStringList &values() const { return m_values; }   // ordinal 0 first

private:
    QStringList m_values;
};

// A named text type (a WideString under an XML name of its own).
class TextType : public TypeDesc
{
public:
    TextType(QString unit, QString className)
        : TypeDesc(TypeKind::Text, std::move(unit), std::move(className)) {}
};

// --- port types --------------------------------------------------------------

enum class Direction { In, InOut, Out };

struct Parameter
{
    QString name;
    TypeRef type;
    Direction direction = Direction::In;
};

struct Operation
{
    QString name;
    QList<Parameter> parameters;
    std::optional<TypeRef> result;   // none for procedures
};

// A service interface: its identifier and its operations in declaration order.
class PortType
{
public:
    PortType(QString unit, QString name, QUuid guid)
        : m_unit(std::move(unit)), m_name(std::move(name)), m_guid(guid) {}
    PortType(const PortType &) = delete;
    PortType &operator=(const PortType &) = delete;

    QString unit() const { return m_unit; }
    QString name() const { return m_name; }
    QUuid guid() const { return m_guid; }
    const QList<Operation> &operations() const { return m_operations; }
    const Operation *operation(const QString &name) const;
    void reserveOperations(qsizetype count)
    {
        m_operations.reserve(count);
        m_index.reserve(count);
    }
    void addOperation(Operation op)
    {
        if (!m_index.contains(op.name))
            m_index.insert(op.name, int(m_operations.size()));
        m_operations.append(std::move(op));
    }

private:
    QString m_unit;
    QString m_name;
    QUuid m_guid;
    QList<Operation> m_operations;
    QHash<QString, int> m_index;   // first operation of each name
};

} // namespace korvo::soap
