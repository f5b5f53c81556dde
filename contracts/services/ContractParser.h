#pragma once

// The contract-file reader: turns the lines of one file into declarations,
// checking each line; names are resolved afterwards by UnitBuilder.

#include "contracts/ContractError.h"
#include "contracts/services/Namespaces.h"
#include "platform/soap/Registry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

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
    QString type;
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
    QStringList values; // enums
    QList<MemberDecl> members;
    int line = 0;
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
    QHash<QString, QString> keyValues(const QStringList &tokens, int from, int line,
                                      const QStringList &allowed) const;
    QString nsOf(const QString &alias, int line) const;
    QString expand(const QString &templ, int line) const;
    void checkInfo(const QString &info, int line) const
    {
        try {
            korvo::soap::parseInfo(info);
        } catch (const korvo::soap::SoapError &e) {
            fail(line, e.message());
        }
    }
    void parseUnit(const QStringList &tokens, int line);
    void parsePort(const QStringList &tokens, int line);
    void parseOp(const QString &text, int line);
    void parseMethod(const QStringList &tokens, int line);
    void parseParamInfo(const QStringList &tokens, int line);
    void parseRecord(const QStringList &tokens, int line);
    void parseMember(QStringView text, int line);
    void parseArray(const QStringList &tokens, int line);
    void parseEnum(const QStringList &tokens, int line);
    void addEnumValues(const QStringList &values, int line);
    void parseText(const QStringList &tokens, int line);
    void parseElement(const QStringList &tokens, int line);

    QString m_file;
    const NamespaceRoots &m_roots;
    QHash<QString, QString> m_ns;
    enum class Block { None, Port, Op, Record, Enum } m_block = Block::None;
};

} // namespace contracts
