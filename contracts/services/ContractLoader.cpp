#include "contracts/services/ContractUnit.h"

#include "contracts/ContractError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace korvo::soap;

static void initContractResources()
{
    Q_INIT_RESOURCE(contracts);
}

namespace contracts {

namespace {

// --- tokens ----------------------------------------------------------------------

// Splits on blanks outside quotes ('...' or "..."); the outer quotes of a
// quoted stretch are dropped, inner ones of the other kind kept.
bool splitTokens(const QString &text, QStringList *tokens, QString *error)
{
    QString current;
    bool inToken = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inToken = true;
            continue;
        }
        if (c.isSpace()) {
            if (inToken)
                tokens->append(current);
            current.clear();
            inToken = false;
            continue;
        }
        current += c;
        inToken = true;
    }
    if (!quote.isNull()) {
        *error = QStringLiteral("unclosed quote");
        return false;
    }
    if (inToken)
        tokens->append(current);
    return true;
}

// Splits on commas outside quotes and braces.
QStringList splitTopLevel(const QString &text, QChar sep)
{
    QStringList parts;
    QString current;
    QChar quote;
    int depth = 0;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            --depth;
        } else if (c == sep && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty() || !parts.isEmpty())
        parts.append(current.trimmed());
    return parts;
}

const QRegularExpression &identifier()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// --- declarations as read --------------------------------------------------------

enum class Details { None, DataContract, Explicit };
enum class MemberFlags { DataContract, Ravex, Plain, Explicit };

struct ParamInfoDecl { QString name; QString info; int flags = 0; int line = 0; };

struct ParamDecl
{
    QString name;
    QString type;
    Direction direction = Direction::In;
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

// --- the builder -----------------------------------------------------------------

class Parser
{
public:
    Parser(QString file, const NamespaceRoots &roots) : m_file(std::move(file)), m_roots(roots) {}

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
            parseInfo(info);
        } catch (const SoapError &e) {
            fail(line, e.message());
        }
    }
    void parseUnit(const QStringList &tokens, int line);
    void parsePort(const QStringList &tokens, int line);
    void parseOp(const QString &text, int line);
    void parseMethod(const QStringList &tokens, int line);
    void parseParamInfo(const QStringList &tokens, int line);
    void parseRecord(const QStringList &tokens, int line);
    void parseMember(const QString &text, int line);
    void parseArray(const QStringList &tokens, int line);
    void parseEnum(const QStringList &tokens, int line);
    void parseText(const QStringList &tokens, int line);
    void parseElement(const QStringList &tokens, int line);

    QString m_file;
    const NamespaceRoots &m_roots;
    QHash<QString, QString> m_ns;
    enum class Block { None, Port, Op, Record } m_block = Block::None;
};

QHash<QString, QString> Parser::keyValues(const QStringList &tokens, int from, int line,
                                          const QStringList &allowed) const
{
    QHash<QString, QString> result;
    for (int i = from; i < tokens.size(); ++i) {
        const int eq = int(tokens.at(i).indexOf(QLatin1Char('=')));
        if (eq <= 0)
            fail(line, QStringLiteral("expected key=value, found \"%1\"").arg(tokens.at(i)));
        const QString key = tokens.at(i).left(eq);
        if (!allowed.contains(key))
            fail(line, QStringLiteral("unknown key \"%1\"").arg(key));
        if (result.contains(key))
            fail(line, QStringLiteral("key \"%1\" given twice").arg(key));
        result.insert(key, tokens.at(i).mid(eq + 1));
    }
    return result;
}

QString Parser::expand(const QString &templ, int line) const
{
    QString result, error;
    if (!m_roots.expand(templ, &result, &error))
        fail(line, error);
    return result;
}

QString Parser::nsOf(const QString &alias, int line) const
{
    if (alias.isEmpty())
        fail(line, QStringLiteral("missing ns="));
    const auto it = m_ns.constFind(alias);
    if (it == m_ns.cend())
        fail(line, QStringLiteral("unknown namespace alias \"%1\"").arg(alias));
    return *it;
}

void Parser::parse(const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const int line = n + 1;
        QString text = lines.at(n);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // A comment starts with # outside quotes.
        {
            QChar quote;
            for (int i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('#')) {
                    text.truncate(i);
                    break;
                }
            }
        }
        if (text.trimmed().isEmpty())
            continue;
        const bool indented = text.at(0).isSpace();
        QString body = text.trimmed();
        // An operation's parameter list may run over several lines.
        if (body.startsWith(QLatin1String("op ")) && body.count(QLatin1Char('(')) > body.count(QLatin1Char(')'))) {
            while (body.count(QLatin1Char('(')) > body.count(QLatin1Char(')')) && n + 1 < lines.size())
                body += QLatin1Char(' ') + lines.at(++n).trimmed();
        }
        QStringList tokens;
        QString error;
        const int blank = int(body.indexOf(QLatin1Char(' ')));
        const QStringView keyword = blank < 0 ? QStringView(body) : QStringView(body).left(blank);

        if (unit.isEmpty() && keyword != QLatin1String("unit"))
            fail(line, QStringLiteral("the file must start with a unit line"));

        if (!indented) {
            if (keyword == QLatin1String("op") || keyword == QLatin1String("method")
                || keyword == QLatin1String("param"))
                fail(line, QStringLiteral("\"%1\" must be indented under its block").arg(keyword.toString()));
            if (!splitTokens(body, &tokens, &error))
                fail(line, error);
            m_block = Block::None;
            if (keyword == QLatin1String("unit")) parseUnit(tokens, line);
            else if (keyword == QLatin1String("ns")) {
                static const QRegularExpression alias(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
                if (tokens.size() != 3 || !alias.match(tokens.at(1)).hasMatch())
                    fail(line, QStringLiteral("expected: ns <alias> <uri>"));
                if (m_ns.contains(tokens.at(1)))
                    fail(line, QStringLiteral("namespace alias \"%1\" declared twice").arg(tokens.at(1)));
                m_ns.insert(tokens.at(1), expand(tokens.at(2), line));
            }
            else if (keyword == QLatin1String("port")) parsePort(tokens, line);
            else if (keyword == QLatin1String("record")) parseRecord(tokens, line);
            else if (keyword == QLatin1String("element")) parseElement(tokens, line);
            else if (keyword == QLatin1String("array")) parseArray(tokens, line);
            else if (keyword == QLatin1String("enum")) parseEnum(tokens, line);
            else if (keyword == QLatin1String("text")) parseText(tokens, line);
            else fail(line, QStringLiteral("unknown declaration \"%1\"").arg(keyword.toString()));
            continue;
        }

        if (keyword == QLatin1String("op")) {
            if (m_block != Block::Port && m_block != Block::Op)
                fail(line, QStringLiteral("an operation outside a port"));
            parseOp(body.mid(2).trimmed(), line);
        } else if (keyword == QLatin1String("method") || keyword == QLatin1String("param")) {
            if (m_block != Block::Op)
                fail(line, QStringLiteral("\"%1\" outside an operation").arg(keyword.toString()));
            if (!splitTokens(body, &tokens, &error))
                fail(line, error);
            if (keyword == QLatin1String("method"))
                parseMethod(tokens, line);
            else
                parseParamInfo(tokens, line);
        } else if (m_block == Block::Record) {
            parseMember(body, line);
        } else {
            fail(line, QStringLiteral("indented line outside a port or record"));
        }
    }
    if (unit.isEmpty())
        fail(0, QStringLiteral("no unit line"));
}

void Parser::parseUnit(const QStringList &tokens, int line)
{
    if (!unit.isEmpty())
        fail(line, QStringLiteral("a second unit line"));
    if (tokens.size() < 2 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: unit <Name> order=<n> memberflags=<rule>"));
    unit = tokens.at(1);
    const auto kv = keyValues(tokens, 2, line, {QStringLiteral("order"), QStringLiteral("pairs"),
                                                QStringLiteral("memberflags")});
    bool ok = false;
    order = kv.value(QStringLiteral("order")).toInt(&ok);
    if (!ok || order <= 0)
        fail(line, QStringLiteral("order= must be a positive number"));
    const QString p = kv.value(QStringLiteral("pairs"), QStringLiteral("off"));
    if (p != QLatin1String("on") && p != QLatin1String("off"))
        fail(line, QStringLiteral("pairs= must be on or off"));
    pairs = p == QLatin1String("on");
    const QString mf = kv.value(QStringLiteral("memberflags"));
    if (mf == QLatin1String("datacontract")) memberFlags = MemberFlags::DataContract;
    else if (mf == QLatin1String("ravex")) memberFlags = MemberFlags::Ravex;
    else if (mf == QLatin1String("plain")) memberFlags = MemberFlags::Plain;
    else if (mf == QLatin1String("explicit")) memberFlags = MemberFlags::Explicit;
    else fail(line, QStringLiteral("memberflags= must be datacontract, ravex, plain or explicit"));
}

void Parser::parsePort(const QStringList &tokens, int line)
{
    if (tokens.size() < 2 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: port <Name> guid=... ns=... encoding=... action=... style=... details=..."));
    const auto kv = keyValues(tokens, 2, line,
                              {QStringLiteral("guid"), QStringLiteral("ns"), QStringLiteral("encoding"),
                               QStringLiteral("action"), QStringLiteral("style"), QStringLiteral("details")});
    for (const char *required : {"guid", "ns", "encoding", "action", "style", "details"}) {
        if (!kv.contains(QLatin1String(required)))
            fail(line, QStringLiteral("missing %1=").arg(QLatin1String(required)));
    }
    PortDecl port;
    port.line = line;
    port.name = tokens.at(1);
    port.guid = QUuid::fromString(kv.value(QStringLiteral("guid")));
    if (port.guid.isNull())
        fail(line, QStringLiteral("malformed guid"));
    port.ns = nsOf(kv.value(QStringLiteral("ns")), line);
    port.encoding = kv.value(QStringLiteral("encoding"));
    port.action = expand(kv.value(QStringLiteral("action")), line);
    const QString style = kv.value(QStringLiteral("style"));
    if (style != QLatin1String("document") && style != QLatin1String("rpc"))
        fail(line, QStringLiteral("style= must be document or rpc"));
    port.document = style == QLatin1String("document");
    const QString details = kv.value(QStringLiteral("details"));
    if (details == QLatin1String("none")) port.details = Details::None;
    else if (details == QLatin1String("datacontract")) port.details = Details::DataContract;
    else if (details == QLatin1String("explicit")) port.details = Details::Explicit;
    else fail(line, QStringLiteral("details= must be none, datacontract or explicit"));
    for (const auto &p : std::as_const(ports)) {
        if (p.name == port.name)
            fail(line, QStringLiteral("port %1 declared twice").arg(port.name));
    }
    ports.append(port);
    m_block = Block::Port;
}

void Parser::parseOp(const QString &text, int line)
{
    // Name(params) [-> Type]
    const int open = int(text.indexOf(QLatin1Char('(')));
    const int close = int(text.lastIndexOf(QLatin1Char(')')));
    if (open <= 0 || close < open)
        fail(line, QStringLiteral("expected: op <Name>(<parameters>) [-> <Type>]"));
    OpDecl op;
    op.line = line;
    op.name = text.left(open).trimmed();
    if (!identifier().match(op.name).hasMatch())
        fail(line, QStringLiteral("malformed operation name \"%1\"").arg(op.name));
    const QString rest = text.mid(close + 1).trimmed();
    if (!rest.isEmpty()) {
        if (!rest.startsWith(QLatin1String("->")))
            fail(line, QStringLiteral("expected -> <Type> after the parameters"));
        op.result = rest.mid(2).trimmed();
        if (!identifier().match(op.result).hasMatch())
            fail(line, QStringLiteral("malformed result type \"%1\"").arg(op.result));
    }
    const QString inner = text.mid(open + 1, close - open - 1).trimmed();
    if (!inner.isEmpty()) {
        static const QRegularExpression paramRe(QStringLiteral(
            "^(?:(in-out|out)\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s*:\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\{(.*)\\})?$"));
        for (const QString &part : splitTopLevel(inner, QLatin1Char(','))) {
            const auto m = paramRe.match(part);
            if (!m.hasMatch())
                fail(line, QStringLiteral("malformed parameter \"%1\"").arg(part));
            ParamDecl p;
            p.direction = m.captured(1) == QLatin1String("in-out") ? Direction::InOut
                          : m.captured(1) == QLatin1String("out")  ? Direction::Out
                                                                   : Direction::In;
            p.name = m.captured(2);
            p.type = m.captured(3);
            if (m.hasCaptured(4)) {
                const QString ex = m.captured(4).trimmed();
                if (ex == QLatin1String("noreg")) {
                    p.reg = ParamDecl::Reg::None;
                } else {
                    QStringList tokens;
                    QString error;
                    if (!splitTokens(ex, &tokens, &error))
                        fail(line, error);
                    const auto kv = keyValues(tokens, 0, line, {QStringLiteral("info"), QStringLiteral("flags")});
                    bool ok = false;
                    p.flags = kv.value(QStringLiteral("flags")).toInt(&ok);
                    if (!ok || !kv.contains(QStringLiteral("info")))
                        fail(line, QStringLiteral("expected {noreg} or {info=\"...\" flags=<n>}"));
                    p.reg = ParamDecl::Reg::Explicit;
                    p.info = kv.value(QStringLiteral("info"));
                    checkInfo(p.info, line);
                }
            }
            for (const auto &other : std::as_const(op.params)) {
                if (other.name == p.name)
                    fail(line, QStringLiteral("parameter %1 given twice").arg(p.name));
            }
            op.params.append(p);
        }
    }
    auto &port = ports.last();
    for (const auto &other : std::as_const(port.ops)) {
        if (other.name == op.name)
            fail(line, QStringLiteral("operation %1 declared twice").arg(op.name));
    }
    port.ops.append(op);
    m_block = Block::Op;
}

void Parser::parseMethod(const QStringList &tokens, int line)
{
    auto &port = ports.last();
    if (port.details != Details::Explicit)
        fail(line, QStringLiteral("method lines need details=explicit"));
    auto &op = port.ops.last();
    if (op.hasMethod || !op.paramInfos.isEmpty())
        fail(line, QStringLiteral("one method line, before the param lines"));
    const auto kv = keyValues(tokens, 1, line, {QStringLiteral("info"), QStringLiteral("flags")});
    bool ok = false;
    op.methodFlags = kv.value(QStringLiteral("flags")).toInt(&ok);
    if (!ok)
        fail(line, QStringLiteral("flags= must be a number"));
    op.methodInfo = kv.value(QStringLiteral("info"));
    checkInfo(op.methodInfo, line);
    op.hasMethod = true;
}

void Parser::parseParamInfo(const QStringList &tokens, int line)
{
    auto &port = ports.last();
    if (port.details != Details::Explicit)
        fail(line, QStringLiteral("param lines need details=explicit"));
    auto &op = port.ops.last();
    if (!op.hasMethod)
        fail(line, QStringLiteral("a param line before the method line"));
    if (tokens.size() < 2 || tokens.at(1).contains(QLatin1Char('=')))
        fail(line, QStringLiteral("expected: param <name> info='...' flags=<n>"));
    const auto kv = keyValues(tokens, 2, line, {QStringLiteral("info"), QStringLiteral("flags")});
    bool ok = false;
    ParamInfoDecl p{tokens.at(1), kv.value(QStringLiteral("info")), kv.value(QStringLiteral("flags")).toInt(&ok), line};
    if (!ok)
        fail(line, QStringLiteral("flags= must be a number"));
    checkInfo(p.info, line);
    op.paramInfos.append(p);
}

void Parser::parseRecord(const QStringList &tokens, int line)
{
    if (tokens.size() < 2 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: record <Class> ns=<alias> [xml=] [base=] [element=]"));
    const auto kv = keyValues(tokens, 2, line, {QStringLiteral("ns"), QStringLiteral("xml"),
                                                QStringLiteral("base"), QStringLiteral("element")});
    TypeDecl t;
    t.kind = TypeDecl::Kind::Record;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(QStringLiteral("ns")), line);
    // In a unit of type and element pairs the type class is the XML name
    // followed by 2.
    QString defaultXml = t.cls;
    if (pairs && defaultXml.endsWith(QLatin1Char('2')) && defaultXml.size() > 1)
        defaultXml.chop(1);
    t.xml = kv.value(QStringLiteral("xml"), defaultXml);
    t.base = kv.value(QStringLiteral("base"));
    if (kv.contains(QStringLiteral("element"))) {
        t.element = kv.value(QStringLiteral("element"));
        if (t.element == QLatin1String("-"))
            t.element.clear();
    } else if (pairs) {
        t.element = t.xml;
    }
    if (!t.element.isEmpty() && t.element == t.cls)
        fail(line, QStringLiteral("the element class must differ from the type class %1").arg(t.cls));
    types.append(t);
    m_block = Block::Record;
}

void Parser::parseMember(const QString &text, int line)
{
    // <name>: <Type> [(<n>)|(req)] [item="<name>"|item=-]
    auto malformed = [&]() { fail(line, QStringLiteral("malformed member \"%1\"").arg(text)); };
    auto isName = [](QStringView s) {
        if (s.isEmpty() || !(s.front().isLetter() || s.front() == QLatin1Char('_')))
            return false;
        for (QChar c : s) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
                return false;
        }
        return true;
    };
    const QStringView all(text);
    const int colon = int(all.indexOf(QLatin1Char(':')));
    if (colon <= 0)
        malformed();
    MemberDecl d;
    d.line = line;
    const QStringView name = all.left(colon).trimmed();
    QStringView rest = all.mid(colon + 1).trimmed();
    int end = int(rest.indexOf(QLatin1Char(' ')));
    const QStringView type = end < 0 ? rest : rest.left(end);
    rest = end < 0 ? QStringView() : rest.mid(end + 1).trimmed();
    if (!isName(name) || !isName(type))
        malformed();
    d.name = name.toString();
    d.type = type.toString();
    if (rest.startsWith(QLatin1Char('('))) {
        const int close = int(rest.indexOf(QLatin1Char(')')));
        if (close < 0)
            malformed();
        const QStringView mark = rest.mid(1, close - 1);
        d.marked = true;
        if (mark != QLatin1String("req")) {
            bool ok = false;
            d.flags = mark.toInt(&ok);
            if (!ok || *d.flags < 0 || mark.startsWith(QLatin1Char('+')) || mark.startsWith(QLatin1Char('-')))
                malformed();
        }
        rest = rest.mid(close + 1).trimmed();
    }
    if (rest.startsWith(QLatin1String("item="))) {
        const QStringView item = rest.mid(5);
        if (item == QLatin1String("-")) {
            d.item = MemberDecl::Item::None;
        } else if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"'))
                   && item.count(QLatin1Char('"')) == 2) {
            d.item = MemberDecl::Item::Named;
            d.itemName = item.mid(1, item.size() - 2).toString();
        } else {
            malformed();
        }
        rest = QStringView();
    }
    if (!rest.isEmpty())
        malformed();
    auto &record = types.last();
    for (const auto &other : std::as_const(record.members)) {
        if (other.name == d.name)
            fail(line, QStringLiteral("member %1 given twice").arg(d.name));
    }
    record.members.append(d);
}

void Parser::parseArray(const QStringList &tokens, int line)
{
    // array <Class> ns=<alias> [xml=<Xml>] of <ItemType>
    const int of = int(tokens.indexOf(QStringLiteral("of")));
    if (tokens.size() < 4 || of != tokens.size() - 2 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: array <Class> ns=<alias> [xml=<Xml>] of <ItemType>"));
    const auto kv = keyValues(tokens.mid(0, of), 2, line, {QStringLiteral("ns"), QStringLiteral("xml")});
    TypeDecl t;
    t.kind = TypeDecl::Kind::Array;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(QStringLiteral("ns")), line);
    t.xml = kv.value(QStringLiteral("xml"), t.cls);
    t.item = tokens.last();
    types.append(t);
}

void Parser::parseEnum(const QStringList &tokens, int line)
{
    // enum <Class> ns=<alias> [xml=<Xml>] = v0 v1 ...
    const int eq = int(tokens.indexOf(QStringLiteral("=")));
    if (tokens.size() < 4 || eq < 3 || eq == tokens.size() - 1 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: enum <Class> ns=<alias> [xml=<Xml>] = <values>"));
    const auto kv = keyValues(tokens.mid(0, eq), 2, line, {QStringLiteral("ns"), QStringLiteral("xml")});
    TypeDecl t;
    t.kind = TypeDecl::Kind::Enum;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(QStringLiteral("ns")), line);
    t.xml = kv.value(QStringLiteral("xml"), t.cls);
    t.values = tokens.mid(eq + 1);
    if (QSet<QString>(t.values.cbegin(), t.values.cend()).size() != t.values.size())
        fail(line, QStringLiteral("an enumeration value given twice"));
    types.append(t);
}

void Parser::parseText(const QStringList &tokens, int line)
{
    if (tokens.size() < 2 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: text <Class> ns=<alias> [xml=<Xml>]"));
    const auto kv = keyValues(tokens, 2, line, {QStringLiteral("ns"), QStringLiteral("xml")});
    TypeDecl t;
    t.kind = TypeDecl::Kind::Text;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(QStringLiteral("ns")), line);
    t.xml = kv.value(QStringLiteral("xml"), t.cls);
    types.append(t);
}

void Parser::parseElement(const QStringList &tokens, int line)
{
    // element <Class> of <TypeClass>
    if (tokens.size() != 4 || tokens.at(2) != QLatin1String("of")
        || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: element <Class> of <TypeClass>"));
    TypeDecl t;
    t.kind = TypeDecl::Kind::Element;
    t.line = line;
    t.cls = tokens.at(1);
    t.base = tokens.at(3);
    types.append(t);
}

} // namespace

// --- building the unit -----------------------------------------------------------

class UnitBuilder
{
public:
    UnitBuilder(const Parser &p, ContractUnit &unit) : m_p(p), m_unit(unit) {}
    void build();

private:
    struct Declared { const TypeDesc *type; QString ns; QString xml; int line; };

    [[noreturn]] void fail(int line, const QString &what) const { m_p.fail(line, what); }
    TypeRef resolve(const QString &name, int line) const;
    QString itemXmlName(const TypeRef &item) const;
    int defaultFlags(const TypeRef &type, bool *none) const;
    void addStep(Call::Kind kind, const PortType *port, const TypeDesc *type, const QString &a = {},
                 const QString &b = {}, const QString &c = {}, int flags = 0)
    {
        m_unit.m_steps.emplace_back(ContractUnit::Step{kind, port, type, a, b, c, flags});
    }
    void emitRecord(const RecordClass *cls, const TypeDecl &decl);
    void emitDerivedDetails(const PortType *port, const OpDecl &op);

    const Parser &m_p;
    ContractUnit &m_unit;
    QHash<QString, Declared> m_declared;
    QHash<const TypeDesc *, Declared> m_byType;
};

TypeRef UnitBuilder::resolve(const QString &name, int line) const
{
    if (const auto b = builtinFromName(name))
        return TypeRef::of(*b);
    const auto it = m_declared.constFind(name);
    if (it == m_declared.cend())
        fail(line, QStringLiteral("unresolved type %1").arg(name));
    return TypeRef::of(it->type);
}

QString UnitBuilder::itemXmlName(const TypeRef &item) const
{
    if (item.type)
        return m_byType.value(item.type).xml;
    switch (item.builtin) {
    case Builtin::Integer: return QStringLiteral("int");
    case Builtin::String:
    case Builtin::WideString: return QStringLiteral("string");
    case Builtin::Variant: return QStringLiteral("anyType");
    case Builtin::SmallInt: return QStringLiteral("short");
    case Builtin::Byte: return QStringLiteral("unsignedByte");
    case Builtin::Int64: return QStringLiteral("long");
    case Builtin::Boolean: return QStringLiteral("boolean");
    case Builtin::Double: return QStringLiteral("double");
    case Builtin::Decimal: return QStringLiteral("decimal");
    case Builtin::DateTime: return QStringLiteral("dateTime");
    default: return QString();
    }
}

int UnitBuilder::defaultFlags(const TypeRef &type, bool *none) const
{
    *none = false;
    const bool value = type.isValue() || (type.type && type.type->kind() == TypeKind::Enum);
    switch (m_p.memberFlags) {
    case MemberFlags::DataContract:
        return value ? ElementFlag::Optional : ElementFlag::Optional | ElementFlag::Nillable;
    case MemberFlags::Ravex:
        if (value) {
            *none = true;
            return 0;
        }
        return ElementFlag::Optional;
    case MemberFlags::Plain:
    case MemberFlags::Explicit:
        break;
    }
    *none = true;
    return 0;
}

void UnitBuilder::emitRecord(const RecordClass *cls, const TypeDecl &decl)
{
    const Declared &d = m_byType.value(cls);
    addStep(Call::RegisterXSClass, nullptr, cls, d.ns, cls->className(),
             d.xml == cls->className() ? QString() : d.xml);
    int index = 0;
    for (const auto &m : cls->ownMembers()) {
        const MemberDecl &md = decl.members.at(index++);
        if (!m.type.type || m.type.type->kind() != TypeKind::Array)
            continue;
        const auto *array = static_cast<const ArrayType *>(m.type.type);
        if (md.item == MemberDecl::Item::None)
            continue;
        const QString item = md.item == MemberDecl::Item::Named ? md.itemName : itemXmlName(array->item());
        addStep(Call::RegisterExternalPropName, nullptr, cls, m.name,
                 makeInfo({{QStringLiteral("ArrayItemName"), item}}));
    }
}

void UnitBuilder::emitDerivedDetails(const PortType *port, const OpDecl &opDecl)
{
    const Operation *op = port->operation(opDecl.name);
    const QString resultName = op->name + QStringLiteral("Result");
    addStep(Call::RegisterMethodInfo, port, nullptr, op->name,
             makeInfo({{QStringLiteral("ReturnName"), resultName}}), QString(), 5);

    auto derived = [this](const TypeRef &type, QString *info, int *flags) -> bool {
        if (type.isText() || type.builtin == Builtin::DateTime) {
            *info = QString();
            *flags = 4;
            return true;
        }
        if (type.isBuiltin())
            return false;   // integers, Boolean, decimals, doubles, variants
        const Declared &d = m_byType.value(type.type);
        QList<std::pair<QString, QString>> pairs{{QStringLiteral("Namespace"), d.ns}};
        *flags = 4;
        switch (type.type->kind()) {
        case TypeKind::Enum:
            *flags = 0;
            break;
        case TypeKind::Array: {
            const auto *array = static_cast<const ArrayType *>(type.type);
            if (array->isByteStream())
                *flags = 0;
            else
                pairs.append({QStringLiteral("ArrayItemName"), itemXmlName(array->item())});
            break;
        }
        case TypeKind::Text:
            *info = QString();
            return true;
        case TypeKind::Record:
            break;
        }
        *info = makeInfo(pairs);
        return true;
    };

    for (int i = 0; i < op->parameters.size(); ++i) {
        const Parameter &p = op->parameters.at(i);
        const ParamDecl &pd = opDecl.params.at(i);
        QString info;
        int flags = 0;
        if (pd.reg == ParamDecl::Reg::None)
            continue;
        if (pd.reg == ParamDecl::Reg::Explicit) {
            info = pd.info;
            flags = pd.flags;
        } else if (!derived(p.type, &info, &flags)) {
            continue;
        }
        addStep(Call::RegisterParamInfo, port, nullptr, op->name, p.name, info, flags);
    }
    if (op->result) {
        QString info;
        int flags = 4;
        if (derived(*op->result, &info, &flags)) {
            addStep(Call::RegisterParamInfo, port, nullptr, op->name, resultName, info, 4);
        }
    }
}

void UnitBuilder::build()
{
    ContractUnit &u = m_unit;
    u.m_name = m_p.unit;
    u.m_file = m_p.file();
    u.m_order = m_p.order;

    // Declare every class first, so that members may name types declared
    // further down (and records may hold themselves).
    auto declare = [this](std::unique_ptr<TypeDesc> type, const QString &ns, const QString &xml, int line) {
        const QString name = type->className();
        if (builtinFromName(name))
            fail(line, QStringLiteral("%1 is a built-in type name").arg(name));
        if (m_declared.contains(name))
            fail(line, QStringLiteral("class %1 declared twice (first at line %2)").arg(name).arg(m_declared.value(name).line));
        const Declared d{type.get(), ns, xml, line};
        m_declared.insert(name, d);
        m_byType.insert(type.get(), d);
        m_unit.m_types.push_back(std::move(type));
    };
    const QString unit = m_p.unit;
    for (const auto &t : m_p.types) {
        switch (t.kind) {
        case TypeDecl::Kind::Record:
            declare(std::make_unique<RecordClass>(unit, t.cls), t.ns, t.xml, t.line);
            if (!t.element.isEmpty())
                declare(std::make_unique<RecordClass>(unit, t.element), t.ns, t.xml, t.line);
            break;
        case TypeDecl::Kind::Element:
            declare(std::make_unique<RecordClass>(unit, t.cls), QString(), QString(), t.line);
            break;
        case TypeDecl::Kind::Array:
            declare(std::make_unique<ArrayType>(unit, t.cls, TypeRef()), t.ns, t.xml, t.line);
            break;
        case TypeDecl::Kind::Enum:
            declare(std::make_unique<EnumType>(unit, t.cls, t.values), t.ns, t.xml, t.line);
            break;
        case TypeDecl::Kind::Text:
            declare(std::make_unique<TextType>(unit, t.cls), t.ns, t.xml, t.line);
            break;
        }
    }

    auto recordNamed = [this](const QString &name, int line) -> RecordClass * {
        const TypeRef ref = resolve(name, line);
        if (!ref.record())
            fail(line, QStringLiteral("%1 is not a record class").arg(name));
        return const_cast<RecordClass *>(ref.record());
    };

    // Resolve bases, members and items.
    for (const auto &t : m_p.types) {
        switch (t.kind) {
        case TypeDecl::Kind::Record: {
            auto *cls = recordNamed(t.cls, t.line);
            if (!t.base.isEmpty())
                cls->setBase(recordNamed(t.base, t.line));
            for (const auto &md : t.members) {
                Member m;
                m.name = md.name;
                m.type = resolve(md.type, md.line);
                bool none = false;
                if (md.marked) {
                    m.flags = md.flags;
                } else if (m_p.memberFlags == MemberFlags::Explicit) {
                    fail(md.line, QStringLiteral("member %1 needs its flags: (n) or (req)").arg(md.name));
                } else {
                    const int f = defaultFlags(m.type, &none);
                    if (!none)
                        m.flags = f;
                }
                const bool isArray = m.type.type && m.type.type->kind() == TypeKind::Array;
                if (md.item != MemberDecl::Item::Default && !isArray)
                    fail(md.line, QStringLiteral("item= on %1, which is not an array").arg(md.name));
                cls->addMember(m);
            }
            if (!t.element.isEmpty())
                recordNamed(t.element, t.line)->setBase(cls);
            break;
        }
        case TypeDecl::Kind::Element: {
            auto *type = recordNamed(t.base, t.line);
            auto *element = recordNamed(t.cls, t.line);
            element->setBase(type);
            const Declared typeDecl = m_byType.value(type);
            Declared d = m_declared.value(t.cls);
            d.ns = typeDecl.ns;
            d.xml = typeDecl.xml;
            m_declared.insert(t.cls, d);
            m_byType.insert(element, d);
            break;
        }
        case TypeDecl::Kind::Array: {
            const TypeRef item = resolve(t.item, t.line);
            auto *array = const_cast<ArrayType *>(static_cast<const ArrayType *>(m_declared.value(t.cls).type));
            array->setItem(item);
            break;
        }
        default:
            break;
        }
    }
    // A class may not be its own base, directly or not.
    for (const auto &t : m_p.types) {
        if (t.kind != TypeDecl::Kind::Record)
            continue;
        const RecordClass *cls = resolve(t.cls, t.line).record();
        QSet<const RecordClass *> seen;
        for (const RecordClass *c = cls; c; c = c->base()) {
            if (seen.contains(c))
                fail(t.line, QStringLiteral("%1 derives from itself").arg(t.cls));
            seen.insert(c);
        }
    }

    // Port types and their operations.
    for (const auto &pd : m_p.ports) {
        auto port = std::make_unique<PortType>(unit, pd.name, pd.guid);
        for (const auto &od : pd.ops) {
            Operation op;
            op.name = od.name;
            for (const auto &par : od.params)
                op.parameters.append({par.name, resolve(par.type, od.line), par.direction});
            if (!od.result.isEmpty())
                op.result = resolve(od.result, od.line);
            if (pd.details != Details::DataContract) {
                for (const auto &par : od.params) {
                    if (par.reg != ParamDecl::Reg::Derived)
                        fail(od.line, QStringLiteral("{...} on a parameter needs details=datacontract"));
                }
            }
            if (pd.details == Details::Explicit && !od.hasMethod)
                fail(od.line, QStringLiteral("operation %1 needs a method line (details=explicit)").arg(od.name));
            port->addOperation(op);
        }
        u.m_ports.push_back(std::move(port));
    }

    // The registration sequence: port types, operation details, types.
    size_t expected = size_t(m_p.ports.size()) * 3;
    for (const auto &pd : m_p.ports) {
        for (const auto &od : pd.ops)
            expected += size_t(od.params.size()) + size_t(od.paramInfos.size()) + 2;
    }
    for (const auto &t : m_p.types)
        expected += 2 + size_t(t.members.size());
    u.m_steps.reserve(expected);
    for (int i = 0; i < m_p.ports.size(); ++i) {
        const auto &pd = m_p.ports.at(i);
        const PortType *port = u.m_ports[size_t(i)].get();
        addStep(Call::RegisterInterface, port, nullptr, pd.ns, pd.encoding);
        addStep(Call::RegisterDefaultSOAPAction, port, nullptr, pd.action);
        if (pd.document)
            addStep(Call::RegisterInvokeOptions, port, nullptr);
    }
    for (int i = 0; i < m_p.ports.size(); ++i) {
        const auto &pd = m_p.ports.at(i);
        const PortType *port = u.m_ports[size_t(i)].get();
        for (const auto &od : pd.ops) {
            if (pd.details == Details::DataContract) {
                emitDerivedDetails(port, od);
            } else if (pd.details == Details::Explicit) {
                addStep(Call::RegisterMethodInfo, port, nullptr, od.name, od.methodInfo, QString(), od.methodFlags);
                const QString returnName = infoValue(od.methodInfo, QStringLiteral("ReturnName"));
                for (const auto &pi : od.paramInfos) {
                    bool known = pi.name == returnName && !od.result.isEmpty();
                    for (const auto &par : od.params)
                        known = known || par.name == pi.name;
                    if (!known)
                        fail(pi.line, QStringLiteral("%1 is neither a parameter nor the result of %2").arg(pi.name, od.name));
                    addStep(Call::RegisterParamInfo, port, nullptr, od.name, pi.name, pi.info, pi.flags);
                }
            }
        }
    }
    for (const auto &t : m_p.types) {
        const TypeDesc *type = m_declared.value(t.cls).type;
        const Declared d = m_byType.value(type);
        switch (t.kind) {
        case TypeDecl::Kind::Record:
            emitRecord(static_cast<const RecordClass *>(type), t);
            if (!t.element.isEmpty()) {
                const TypeDesc *element = m_declared.value(t.element).type;
                addStep(Call::RegisterXSClass, nullptr, element, d.ns, t.element,
                         d.xml == t.element ? QString() : d.xml);
            }
            break;
        case TypeDecl::Kind::Element:
            addStep(Call::RegisterXSClass, nullptr, type, d.ns, t.cls, d.xml == t.cls ? QString() : d.xml);
            break;
        default:
            addStep(Call::RegisterXSInfo, nullptr, type, d.ns, t.cls, d.xml == t.cls ? QString() : d.xml);
            break;
        }
    }
}

// --- ContractUnit ----------------------------------------------------------------

int ContractUnit::memberCount() const
{
    int n = 0;
    for (const auto &t : m_types) {
        if (t->kind() == TypeKind::Record)
            n += int(static_cast<const RecordClass *>(t.get())->ownMembers().size());
    }
    return n;
}

const TypeDesc *ContractUnit::type(const QString &className) const
{
    for (const auto &t : m_types) {
        if (t->className() == className)
            return t.get();
    }
    return nullptr;
}

const PortType *ContractUnit::portType(const QString &name) const
{
    for (const auto &p : m_ports) {
        if (p->name() == name)
            return p.get();
    }
    return nullptr;
}

std::shared_ptr<ContractUnit> ContractUnit::load(const QString &fileName, const QByteArray &text,
                                                 const NamespaceRoots &roots)
{
    Parser parser(fileName, roots);
    parser.parse(text);
    auto unit = std::make_shared<ContractUnit>();
    try {
        UnitBuilder(parser, *unit).build();
    } catch (const korvo::soap::SoapError &e) {
        throw ContractError(fileName, 0, e.message());
    }
    return unit;
}

void ContractUnit::registerWith(const std::shared_ptr<const ContractUnit> &unit, Runtime &runtime)
{
    runtime.keepAlive(unit);
    runtime.log.setUnit(unit->name());
    auto &inv = runtime.inv;
    auto &rem = runtime.rem;
    for (const auto &s : unit->m_steps) {
        switch (s.kind) {
        case Call::RegisterInterface: inv.RegisterInterface(s.port, s.a, s.b, QString(), QString()); break;
        case Call::RegisterDefaultSOAPAction: inv.RegisterDefaultSOAPAction(s.port, s.a); break;
        case Call::RegisterInvokeOptions: inv.RegisterInvokeOptions(s.port, InvokeOption::Document); break;
        case Call::RegisterMethodInfo: inv.RegisterMethodInfo(s.port, s.a, QString(), s.b, s.flags); break;
        case Call::RegisterParamInfo: inv.RegisterParamInfo(s.port, s.a, s.b, QString(), s.c, s.flags); break;
        case Call::RegisterXSClass:
            rem.RegisterXSClass(static_cast<const RecordClass *>(s.type), s.a, s.b, s.c);
            break;
        case Call::RegisterXSInfo: rem.RegisterXSInfo(s.type, s.a, s.b, s.c); break;
        case Call::RegisterExternalPropName:
            rem.RegisterExternalPropName(static_cast<const RecordClass *>(s.type), s.a, s.b);
            break;
        }
    }
    runtime.log.setUnit(QString());
}

// --- embedded files --------------------------------------------------------------

QStringList embeddedUnitFiles()
{
    initContractResources();
    const QDir dir(QStringLiteral(":/contracts/services"));
    QStringList files;
    const auto names = dir.entryList({QStringLiteral("*.wsc")}, QDir::Files, QDir::Name);
    for (const auto &name : names)
        files.append(dir.filePath(name));
    return files;
}

void sortUnits(UnitList &units)
{
    std::stable_sort(units.begin(), units.end(),
                     [](const auto &a, const auto &b) { return a->order() < b->order(); });
    for (size_t i = 1; i < units.size(); ++i) {
        if (units[i]->order() == units[i - 1]->order()) {
            throw ContractError(units[i]->fileName(), 0,
                                QStringLiteral("unit order %1 is also used by %2")
                                    .arg(units[i]->order()).arg(units[i - 1]->fileName()));
        }
    }
    QSet<QString> names;
    for (const auto &u : units) {
        if (names.contains(u->name()))
            throw ContractError(u->fileName(), 0, QStringLiteral("unit %1 declared twice").arg(u->name()));
        names.insert(u->name());
    }
}

UnitList loadEmbeddedUnits(const NamespaceRoots &roots)
{
    UnitList units;
    for (const auto &path : embeddedUnitFiles()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw ContractError(path, 0, QStringLiteral("cannot be read"));
        units.push_back(ContractUnit::load(path, f.readAll(), roots));
    }
    sortUnits(units);
    return units;
}

void registerUnits(const UnitList &units, Runtime &runtime)
{
    for (const auto &u : units)
        ContractUnit::registerWith(u, runtime);
}

} // namespace contracts
