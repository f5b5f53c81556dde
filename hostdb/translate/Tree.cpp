#include "hostdb/translate/Tree.h"

namespace hostdb::detail {

Node wordNode(const QString &w)
{
    Node n;
    n.tok.kind = Token::Word;
    n.tok.text = w;
    return n;
}

Node opNode(const QString &op)
{
    Node n;
    n.tok.kind = Token::Op;
    n.tok.text = op;
    return n;
}

Node numberNode(qint64 v)
{
    Node n;
    n.tok.kind = Token::Number;
    n.tok.text = QString::number(v);
    return n;
}

Node emptyGroup()
{
    Node n;
    n.group = true;
    return n;
}

Node groupNode(const Nodes &kids)
{
    Node g = emptyGroup();
    g.kids = kids;
    return g;
}

Node stringNode(const QString &text)
{
    Node n;
    n.tok.kind = Token::String;
    n.tok.text = text;
    return n;
}

Node callNode(const QString &function, const QList<Nodes> &args, Nodes *out)
{
    out->append(wordNode(function));
    Node g;
    g.group = true;
    g.kids = joinWith(args, opNode(QStringLiteral(",")));
    return g;
}

Nodes callOf(const QString &function, const QList<Nodes> &args)
{
    Nodes call;
    const Node group = callNode(function, args, &call);
    return call << group;
}

int wrapInCall(Nodes &nodes, int from, int to, const QString &function)
{
    const Nodes call = callOf(function, {nodes.mid(from, to - from)});
    nodes.remove(from, to - from);
    nodes.insert(from, call[1]);
    nodes.insert(from, call[0]);
    return 2 - (to - from);
}

void eachSelect(Nodes &nodes, const std::function<Nodes(const Nodes &)> &rewrite)
{
    Nodes out;
    int start = -1;
    for (int i = 0; i <= nodes.size(); ++i) {
        if (i == nodes.size() || isSetOperator(nodes[i])) {
            if (start >= 0)
                out << rewrite(nodes.mid(start, i - start));
            start = -1;
            if (i < nodes.size())
                out << nodes[i];
            continue;
        }
        if (start < 0 && nodes[i].isWord("SELECT"))
            start = i;
        else if (start < 0)
            out << nodes[i];
    }
    nodes = out;
}

bool buildTree(const QList<Token> &tokens, int &i, Nodes &out, bool nested, OracleError *error)
{
    while (i < tokens.size()) {
        const Token &t = tokens.at(i);
        if (t.kind == Token::Space || t.kind == Token::Comment) {
            ++i;
            continue;
        }
        if (t.kind == Token::Op && t.text == QLatin1String("(")) {
            ++i;
            Node g;
            g.group = true;
            if (!buildTree(tokens, i, g.kids, true, error))
                return false;
            out.append(g);
            continue;
        }
        if (t.kind == Token::Op && t.text == QLatin1String(")")) {
            if (!nested) {
                *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
                return false;
            }
            ++i;
            return true;
        }
        Node n;
        n.tok = t;
        out.append(n);
        ++i;
    }
    if (nested) {
        *error = OracleError::make(907, QStringLiteral("missing right parenthesis"));
        return false;
    }
    return true;
}

bool isClauseWord(const Node &n)
{
    static const char *const words[] = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER",
                                        "CONNECT", "START", "FOR", "UNION", "INTERSECT",
                                        "MINUS", "EXCEPT", "LIMIT"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

bool isSetOperator(const Node &n)
{
    return n.isWord("UNION") || n.isWord("INTERSECT") || n.isWord("MINUS") || n.isWord("EXCEPT");
}

QList<Nodes> splitAtWord(const Nodes &nodes, const char *word, bool respectBetween)
{
    QList<Nodes> parts(1);
    bool betweenPending = false;
    for (const Node &n : nodes) {
        if (respectBetween && n.isWord("BETWEEN"))
            betweenPending = true;
        if (n.isWord(word)) {
            if (betweenPending) {
                betweenPending = false;
            } else {
                parts.append(Nodes());
                continue;
            }
        }
        parts.last().append(n);
    }
    return parts;
}

QList<Nodes> splitAtComma(const Nodes &nodes)
{
    QList<Nodes> parts(1);
    for (const Node &n : nodes) {
        if (n.isOp(",")) {
            parts.append(Nodes());
            continue;
        }
        parts.last().append(n);
    }
    return parts;
}

Nodes joinWith(const QList<Nodes> &parts, const Node &sep)
{
    Nodes out;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

QStringList dottedNameAt(const Nodes &nodes, int &k)
{
    QStringList parts;
    while (k < nodes.size() && !nodes[k].group
           && (nodes[k].tok.kind == Token::Word || nodes[k].tok.kind == Token::Quoted)) {
        parts << (nodes[k].tok.kind == Token::Quoted ? nodes[k].tok.text : nodes[k].tok.text.toUpper());
        if (k + 1 < nodes.size() && nodes[k + 1].isOp("."))
            k += 2;
        else {
            ++k;
            break;
        }
    }
    return parts;
}

QString itemName(const Nodes &item)
{
    if (item.isEmpty() || item.last().group)
        return {};
    const Node &last = item.last();
    if (last.tok.kind == Token::Quoted)
        return last.tok.text;
    return last.isWordKind() ? last.tok.text.toUpper() : QString();
}

void dropAlias(Nodes &item)
{
    const int k = int(item.size());
    if (k >= 2 && !item[k - 1].group && !item[k - 1].isWord("END")
        && (item[k - 1].tok.kind == Token::Word || item[k - 1].tok.kind == Token::Quoted)
        && (item[k - 2].isWord("AS") || item[k - 2].group || item[k - 2].tok.kind != Token::Op)) {
        item.removeLast();
        if (item.last().isWord("AS"))
            item.removeLast();
    }
}

} // namespace hostdb::detail
