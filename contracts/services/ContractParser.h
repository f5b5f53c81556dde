#pragma once

// The contract-file reader: turns the lines of one file into declarations,
// checking each line; names are resolved afterwards by UnitBuilder.

#include "contracts/ContractError.h"
#include "contracts/services/Namespaces.h"
#include "contracts/services/ShownText.h"
#include "platform/soap/Registry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVarLengthArray>

#include <initializer_list>

#include <optional>

namespace contracts {

// Declarations as read, each with its line.

enum class Details { None, DataContract, Explicit };
enum class MemberFlags { DataContract, Ravex, Plain, Explicit };

struct ParamInfoDecl { QString name; QString info; int flags = 0; int line = 0; };

struct ParamDecl
{
    QString name;
    QString type;
    korvo::soap::Direction direction = korvo::soap::Direction::In;
    enum class Reg { Derived, None, Explicit } reg = Reg::Derived;
    QString info;
    int flags = 0;
};

struct OpDecl
{
    QString name;
    QList<ParamDecl> params;
    QString result;   // empty: a procedure
    int line = 0;
    bool hasMethod = false;
    QString methodInfo;
    int methodFlags = 0;
    QList<ParamInfoDecl> paramInfos;
};

struct PortDecl
{
    QString name;
    QUuid guid;
    QString ns;        // expanded
    QString encoding;
    QString action;    // expanded
    bool document = false;
    Details details = Details::None;
    QList<OpDecl> ops;
    int line = 0;
};

struct MemberDecl
{
    QString name;
    QStringView type;   // into the parser's text, which outlives the build
    std::optional<int> flags;
    bool marked = false;
    enum class Item { Default, Named, None } item = Item::Default;
    QString itemName;
    int line = 0;
};

struct TypeDecl
{
    enum class Kind { Record, Element, Array, Enum, Text } kind = Kind::Record;
    QString cls;
    QString ns;         // expanded
    QString xml;
    QString base;       // records: base class; elements: the type class
    QString element;    // records: element class to emit right after, or empty
    QString item;       // arrays
    // Records written as one line: an operation's result envelope (its
    // payload as Objeto) or a page of items; their members are fixed.
    enum class Shape { Plain, Envelope, Page } shape = Shape::Plain;
    QStringList values; // enums
    QList<MemberDecl> members;
    int line = 0;
};


// The key=value tokens of one line, in the order given; views into the tokens.
struct KeyValues
{
    QVarLengthArray<std::pair<QStringView, QStringView>, 6> pairs;

    bool contains(QStringView key) const
    {
        for (const auto &p : pairs) {
            if (p.first == key)
                return true;
        }
        return false;
    }
    QString value(QStringView key, const QString &fallback = QString()) const
    {
        for (const auto &p : pairs) {
            if (p.first == key)
                return p.second.toString();
        }
        return fallback;
    }
};
} // namespace contracts

// Every field moves by its bytes, so lists of declarations grow by memcpy.
Q_DECLARE_TYPEINFO(contracts::ParamInfoDecl, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(contracts::ParamDecl, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(contracts::OpDecl, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(contracts::PortDecl, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(contracts::MemberDecl, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(contracts::TypeDecl, Q_RELOCATABLE_TYPE);

namespace contracts {

// The names of one list (a record's members, an enumeration's values, ...),
// checked for a repeat as they come: one by one while the list is short, as
// nearly all are, by hash once it is long, so that a list of any length
// reads in linear time. The views must stay valid while the list is checked
// (views into the file text, or into the stored names' shared buffers).
class SeenNames
{
public:
    // False when the name came before.
    bool insert(QStringView name);
    void clear();

private:
    static constexpr qsizetype shortList = 32;
    QVarLengthArray<QStringView, shortList> m_few;
    QSet<QStringView> m_many;
};

class ContractParser
{
public:
    ContractParser(QString file, const NamespaceRoots &roots) : m_file(std::move(file)), m_roots(roots) {}

    [[noreturn]] void fail(int line, const QString &what) const { throw ContractError(m_file, line, what); }

    void parse(const QByteArray &bytes);

    QString file() const { return m_file; }
    QString unit;
    int order = 0;
    bool pairs = false;
    MemberFlags memberFlags = MemberFlags::Plain;
    QList<PortDecl> ports;
    QList<TypeDecl> types;

private:
    // Tokens from..to (to < 0: the end) as key=value pairs of the allowed keys.
    KeyValues keyValues(const QStringList &tokens, qsizetype from, int line,
                        std::initializer_list<QStringView> allowed, qsizetype to = -1) const;
    QString nsOf(const QString &alias, int line) const;
    QString expand(const QString &templ, int line) const;
    void checkInfo(const QString &info, int line) const
    {
        try {
            korvo::soap::parseInfo(info);
        } catch (const korvo::soap::SoapError &) {
            fail(line, QStringLiteral("malformed info string: %1").arg(shown(info)));
        }
    }
    void parseUnit(const QStringList &tokens, int line);
    void parsePort(const QStringList &tokens, int line);
    void parseOp(const QString &text, int line);
    void parseMethod(const QStringList &tokens, int line);
    void parseParamInfo(const QStringList &tokens, int line);
    void parseRecord(const QStringList &tokens, int line, qsizetype keysTo = -1);
    void parseShaped(const QStringList &tokens, QStringView body, TypeDecl::Shape shape, int line);
    void parseMember(QStringView text, int line);
    void addMember(MemberDecl &&d, QStringView name, int line);
    void parseArray(const QStringList &tokens, int line);
    void parseEnum(const QStringList &tokens, int line);
    void addEnumValues(const QStringList &values, int line);
    void parseText(const QStringList &tokens, int line);
    void parseElement(const QStringList &tokens, int line);

    QString m_file;
    QString m_text;   // the file as read; member types are views into it
    const NamespaceRoots &m_roots;
    QHash<QString, QString> m_ns;
    QStringList m_tokens;   // the current line's, reused from line to line
    // The port names, and the names of the current block: a port's
    // operations, a record's members or an enumeration's values.
    SeenNames m_portNames;
    SeenNames m_blockNames;
    enum class Block { None, Port, Op, Record, Enum } m_block = Block::None;
};

} // namespace contracts
