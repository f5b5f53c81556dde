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

} // namespace hostdb::detail
