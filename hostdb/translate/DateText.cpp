#include "hostdb/translate/DateText.h"

namespace hostdb::detail {

namespace {

bool isReferencePart(const Node &n)
{
    return !n.group && (n.tok.kind == Token::Word || n.tok.kind == Token::Quoted);
}

// The column reference "a" or "t.a" or "s.t.a" ending at nodes[to - 1]:
// where it starts, or -1.
int referenceEndingAt(const Nodes &nodes, int to)
{
    if (to < 1 || !isReferencePart(nodes[to - 1]))
        return -1;
    int from = to - 1;
    while (from >= 2 && nodes[from - 1].isOp(".") && isReferencePart(nodes[from - 2]))
        from -= 2;
    return from;
}

// The column reference starting at nodes[from]: where it ends, or -1 (a
// function call is none).
int referenceStartingAt(const Nodes &nodes, int from)
{
    if (from >= nodes.size() || !isReferencePart(nodes[from]))
        return -1;
    int to = from + 1;
    while (to + 1 < nodes.size() && nodes[to].isOp(".") && isReferencePart(nodes[to + 1]))
        to += 2;
    return to < nodes.size() && nodes[to].group ? -1 : to;
}

} // namespace

void dateColumnsAsText(Nodes &nodes, const ColumnKinds &kinds, const Tables &tables)
{
    if (!kinds)
        return;
    for (Node &n : nodes) {
        if (n.group)
            dateColumnsAsText(n.kids, kinds, tables);
    }
    for (int k = 0; k < nodes.size(); ++k) {
        if (!nodes[k].isOp("||"))
            continue;
        const int after = referenceStartingAt(nodes, k + 1);
        if (after > 0 && kindOf(nodes, k + 1, after, kinds, tables) == ColumnKind::Date)
            wrapInCall(nodes, k + 1, after, QStringLiteral("TO_CHAR"));
        const int before = referenceEndingAt(nodes, k);
        if (before >= 0 && kindOf(nodes, before, k, kinds, tables) == ColumnKind::Date) {
            wrapInCall(nodes, before, k, QStringLiteral("TO_CHAR"));
            k = before + 1; // past the call: the || now stands right after it
        }
    }
}

} // namespace hostdb::detail
