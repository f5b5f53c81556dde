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

void padLiterals(Node &a, Node &b)
{
    if (a.tok.text.isEmpty() || b.tok.text.isEmpty()) // '' is NULL
        return;
    const int width = int(std::max(a.tok.text.toUcs4().size(), b.tok.text.toUcs4().size()));
    for (Node *n : {&a, &b})
        n->tok.text += QString(width - n->tok.text.toUcs4().size(), QLatin1Char(' '));
}

int padForCharColumn(Nodes &nodes, int columnFrom, int columnTo, int literalAt, const Node &op, const CharLength &length)
{
    Node &literal = nodes[literalAt];
    if (length.size < 0 || literal.tok.text.isEmpty())
        return 0;
    const QString content = withoutTrailingBlanks(literal.tok.text);
    const int units = unitsOf(content, length.chars);
    if (units <= length.size) {
        literal.tok.text = content + QString(length.size - units, QLatin1Char(' '));
        return 0;
    }
    // Longer than any stored value: never equal, and ordered where the
    // literal's own characters go on past the column's blanks.
    literal.tok.text = content;
    if (isEquality(op))
        return 0;
    const int width = int(content.toUcs4().size()) + length.size;
    Nodes call;
    const Node args = callNode(QStringLiteral("RPAD"), {nodes.mid(columnFrom, columnTo - columnFrom), Nodes{numberNode(width)}}, &call);
    call << args;
    nodes.remove(columnFrom, columnTo - columnFrom);
    for (int k = 0; k < call.size(); ++k)
        nodes.insert(columnFrom + k, call[k]);
    return int(call.size()) - (columnTo - columnFrom);
}

} // namespace hostdb::detail
