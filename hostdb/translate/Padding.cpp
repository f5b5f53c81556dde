#include "hostdb/translate/Padding.h"

namespace hostdb::detail {

namespace {

int unitsOf(const QString &text, bool chars)
{
    return int(chars ? text.toUcs4().size() : text.toUtf8().size());
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

bool isEquality(const Node &op)
{
    return op.isOp("=") || op.isOp("<>") || op.isOp("!=");
}

} // namespace

namespace {

// HOSTDB_PAD(literal, size, chars) in place of the literal at nodes[at]:
// the literal itself goes out as written.
void padAt(Nodes &nodes, int at, int size, bool chars)
{
    Nodes call;
    const Node args = callNode(QStringLiteral("HOSTDB_PAD"),
                               {Nodes{nodes[at]}, Nodes{numberNode(size)}, Nodes{numberNode(chars ? 1 : 0)}}, &call);
    nodes[at] = args;
    nodes.insert(at, call[0]);
}

} // namespace

int padLiterals(Nodes &nodes, int a, int b)
{
    const QString &left = nodes[a].tok.text, &right = nodes[b].tok.text;
    if (left.isEmpty() || right.isEmpty()) // '' is NULL
        return 0;
    const int leftWidth = unitsOf(left, true), rightWidth = unitsOf(right, true);
    if (leftWidth == rightWidth)
        return 0;
    padAt(nodes, leftWidth < rightWidth ? a : b, std::max(leftWidth, rightWidth), true);
    return 1;
}

int padForCharColumn(Nodes &nodes, int columnFrom, int columnTo, int literalAt, Node op, const CharLength &length)
{
    const QString literal = nodes[literalAt].tok.text;
    if (length.size < 0 || literal.isEmpty())
        return 0;
    const QString content = withoutTrailingBlanks(literal);
    const int units = unitsOf(content, length.chars);
    if (units <= length.size) {
        padAt(nodes, literalAt, length.size, length.chars);
        return 1;
    }
    // Longer than any stored value: never equal, and ordered where the
    // literal's own characters go on past the column's blanks.
    if (isEquality(op))
        return 0;
    const int width = int(content.size()) + length.size;
    Nodes call;
    const Node args = callNode(QStringLiteral("RPAD"), {nodes.mid(columnFrom, columnTo - columnFrom), Nodes{numberNode(width)}}, &call);
    call << args;
    nodes.remove(columnFrom, columnTo - columnFrom);
    for (int k = 0; k < call.size(); ++k)
        nodes.insert(columnFrom + k, call[k]);
    return int(call.size()) - (columnTo - columnFrom);
}

namespace {

// HOSTDB_PAD(nodes[from, to), size, chars) in place; returns the nodes added.
int padRange(Nodes &nodes, int from, int to, const CharLength &length)
{
    Nodes call;
    const Node args = callNode(QStringLiteral("HOSTDB_PAD"),
                               {nodes.mid(from, to - from), Nodes{numberNode(length.size)}, Nodes{numberNode(length.chars ? 1 : 0)}},
                               &call);
    call << args;
    nodes.remove(from, to - from);
    for (int k = 0; k < call.size(); ++k)
        nodes.insert(from + k, call[k]);
    return int(call.size()) - (to - from);
}

} // namespace

int padCharOperands(Nodes &nodes, int aFrom, int aTo, const CharLength &a, int bFrom, int bTo, const CharLength &b)
{
    if (a.chars == b.chars) {
        if (a.size == b.size)
            return 0;
        return a.size < b.size ? padRange(nodes, aFrom, aTo, b) : padRange(nodes, bFrom, bTo, a);
    }
    // Lengths in bytes and in characters: both to the greater number, in
    // characters (a value has no more characters than its length in either).
    const CharLength both{std::max(a.size, b.size), true};
    const int added = padRange(nodes, bFrom, bTo, both);
    return added + padRange(nodes, aFrom, aTo, both);
}

CharLength castCharLength(const Nodes &nodes, int from, int to)
{
    if (to - from != 2 || !nodes[from].isWord("HOSTDB_CAST") || !nodes[from + 1].group)
        return {};
    const QList<Nodes> args = splitAtComma(nodes[from + 1].kids);
    if (args.size() != 4 || args[1].size() != 1 || args[1][0].tok.kind != Token::String || args[1][0].tok.text != u"CHAR"
        || args[2].size() != 1 || args[2][0].group || args[2][0].tok.kind != Token::Number)
        return {};
    bool ok = false;
    const int size = args[2][0].tok.text.toInt(&ok);
    return ok ? CharLength{size, true} : CharLength{};
}

} // namespace hostdb::detail
