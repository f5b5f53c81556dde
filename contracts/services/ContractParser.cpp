#include "contracts/services/ContractParser.h"

#include "platform/soap/Registry.h"

#include <QRegularExpression>
#include <QSet>

using namespace korvo::soap;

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

} // namespace

QHash<QString, QString> ContractParser::keyValues(const QStringList &tokens, int from, int line,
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

QString ContractParser::expand(const QString &templ, int line) const
{
    QString result, error;
    if (!m_roots.expand(templ, &result, &error))
        fail(line, error);
    return result;
}

QString ContractParser::nsOf(const QString &alias, int line) const
{
    if (alias.isEmpty())
        fail(line, QStringLiteral("missing ns="));
    const auto it = m_ns.constFind(alias);
    if (it == m_ns.cend())
        fail(line, QStringLiteral("unknown namespace alias \"%1\"").arg(alias));
    return *it;
}

void ContractParser::parse(const QByteArray &bytes)
{
    const QString all = QString::fromUtf8(bytes);
    const QList<QStringView> lines = QStringView(all).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const int line = n + 1;
        QStringView text = lines.at(n);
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
        const QStringView trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool indented = text.at(0).isSpace();
        // Member lines, the bulk of a file, are read in place.
        if (indented && m_block == Block::Record && !trimmed.startsWith(QLatin1String("op "))
            && !trimmed.startsWith(QLatin1String("method ")) && !trimmed.startsWith(QLatin1String("param "))) {
            parseMember(trimmed, line);
            continue;
        }
        QString body = trimmed.toString();
        // An operation's parameter list may run over several lines.
        if (body.startsWith(QLatin1String("op ")) && body.count(QLatin1Char('(')) > body.count(QLatin1Char(')'))) {
            while (body.count(QLatin1Char('(')) > body.count(QLatin1Char(')')) && n + 1 < lines.size())
                body += QLatin1Char(' ') + lines.at(++n).trimmed().toString();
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
        } else if (m_block == Block::Enum) {
            if (!splitTokens(body, &tokens, &error))
                fail(line, error);
            addEnumValues(tokens, line);
        } else {
            fail(line, QStringLiteral("indented line outside a port, record or enumeration"));
        }
    }
    for (const auto &t : std::as_const(types)) {
        if (t.kind == TypeDecl::Kind::Enum && t.values.isEmpty())
            fail(t.line, QStringLiteral("enumeration %1 has no values").arg(t.cls));
    }
    if (unit.isEmpty())
        fail(0, QStringLiteral("no unit line"));
}

void ContractParser::parseUnit(const QStringList &tokens, int line)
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

void ContractParser::parsePort(const QStringList &tokens, int line)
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

void ContractParser::parseOp(const QString &text, int line)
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
    port.ops.append(std::move(op));
    m_block = Block::Op;
}

void ContractParser::parseMethod(const QStringList &tokens, int line)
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

void ContractParser::parseParamInfo(const QStringList &tokens, int line)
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

void ContractParser::parseRecord(const QStringList &tokens, int line)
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
    types.append(std::move(t));
    m_block = Block::Record;
}

void ContractParser::parseMember(QStringView text, int line)
{
    // <name>: <Type> [(<n>)|(req)] [item="<name>"|item=-]
    auto malformed = [&]() { fail(line, QStringLiteral("malformed member \"%1\"").arg(text.toString())); };
    auto isName = [](QStringView s) {
        if (s.isEmpty() || !(s.front().isLetter() || s.front() == QLatin1Char('_')))
            return false;
        for (QChar c : s) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
                return false;
        }
        return true;
    };
    const QStringView all = text;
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
    record.members.append(std::move(d));
}

void ContractParser::parseArray(const QStringList &tokens, int line)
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
    types.append(std::move(t));
}

void ContractParser::parseEnum(const QStringList &tokens, int line)
{
    // enum <Class> ns=<alias> [xml=<Xml>] = v0 v1 ...
    // Long lists go on on indented lines below.
    const int eq = int(tokens.indexOf(QStringLiteral("=")));
    if (tokens.size() < 3 || eq < 3 || !identifier().match(tokens.at(1)).hasMatch())
        fail(line, QStringLiteral("expected: enum <Class> ns=<alias> [xml=<Xml>] = <values>"));
    const auto kv = keyValues(tokens.mid(0, eq), 2, line, {QStringLiteral("ns"), QStringLiteral("xml")});
    TypeDecl t;
    t.kind = TypeDecl::Kind::Enum;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(QStringLiteral("ns")), line);
    t.xml = kv.value(QStringLiteral("xml"), t.cls);
    types.append(std::move(t));
    m_block = Block::Enum;
    addEnumValues(tokens.mid(eq + 1), line);
}

void ContractParser::addEnumValues(const QStringList &values, int line)
{
    auto &e = types.last();
    for (const auto &v : values) {
        if (e.values.contains(v))
            fail(line, QStringLiteral("enumeration value %1 given twice").arg(v));
        e.values.append(v);
    }
}

void ContractParser::parseText(const QStringList &tokens, int line)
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
    types.append(std::move(t));
}

void ContractParser::parseElement(const QStringList &tokens, int line)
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
    types.append(std::move(t));
}


} // namespace contracts
