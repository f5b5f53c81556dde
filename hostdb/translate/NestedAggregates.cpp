#include "hostdb/translate/NestedAggregates.h"

#include "hostdb/translate/Groups.h"
#include "hostdb/translate/Refusals.h"

namespace hostdb::detail {

namespace {

bool nestedAggregateAt(const Nodes &nodes, int k)
{
    return aggregateAt(nodes, k) && hasAggregate(nodes[k + 1].kids);
}

bool hasNestedAggregate(const Nodes &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        if (nestedAggregateAt(nodes, k))
            return true;
        if (nodes[k].group && !isSubquery(nodes[k]) && !(k > 0 && nodes[k - 1].isWord("OVER")) && hasNestedAggregate(nodes[k].kids))
            return true;
    }
    return false;
}

// Each outer aggregate's argument becomes a column of the grouped query
// (inner); the aggregate reads that column. COUNT(*) counts the groups.
bool splitOuterAggregates(Nodes &item, Nodes *inner, OracleError *error)
{
    for (int k = 0; k < item.size(); ++k) {
        if (item[k].group && !isSubquery(item[k]) && !(k > 0 && aggregateAt(item, k - 1))) {
            if (!splitOuterAggregates(item[k].kids, inner, error))
                return false;
            continue;
        }
        if (!aggregateAt(item, k))
            continue;
        Nodes &args = item[k + 1].kids;
        ++k;
        if (args.isEmpty() || (args.size() == 1 && args[0].isOp("*")))
            continue;
        int first = 0;
        while (first < args.size() && (args[first].isWord("DISTINCT") || args[first].isWord("ALL") || args[first].isWord("UNIQUE")))
            ++first;
        const Nodes arg = args.mid(first);
        if (hasNestedAggregate(arg)) {
            *error = OracleError::make(935, QStringLiteral("group function is nested too deeply"));
            return false;
        }
        if (splitAtComma(arg).size() != 1) {
            *error = unsupported(QStringLiteral("an aggregate of aggregates with several arguments"));
            return false;
        }
        Node column;
        column.tok.kind = Token::Quoted;
        column.tok.text = QStringLiteral("HOSTDB_G%1").arg(inner->isEmpty() ? 1 : splitAtComma(*inner).size() + 1);
        if (!inner->isEmpty())
            *inner << opNode(QStringLiteral(","));
        *inner << arg << wordNode(QStringLiteral("AS")) << column;
        args = args.mid(0, first) << column;
    }
    return true;
}

Nodes rewriteNestedSelect(const Nodes &seg, OracleError *error)
{
    int fromAt = -1, groupAt = -1, end = int(seg.size());
    for (int k = 1; k < seg.size(); ++k) {
        if (fromAt < 0 && seg[k].isWord("FROM"))
            fromAt = k;
        else if (fromAt > 0 && seg[k].isWord("GROUP") && k + 1 < seg.size() && seg[k + 1].isWord("BY"))
            groupAt = k;
        else if (fromAt > 0 && (seg[k].isWord("ORDER") || seg[k].isWord("LIMIT")))
            end = std::min(end, k);
    }
    if (fromAt < 0 || !hasNestedAggregate(seg.mid(1, fromAt - 1)))
        return seg;
    if (groupAt < 0) {
        *error = OracleError::make(978, QStringLiteral("nested group function without GROUP BY"));
        return seg;
    }
    int first = 1;
    while (first < fromAt && (seg[first].isWord("DISTINCT") || seg[first].isWord("UNIQUE") || seg[first].isWord("ALL")))
        ++first;
    Nodes items = seg.mid(first, fromAt - first);
    Nodes inner;
    if (!splitOuterAggregates(items, &inner, error))
        return seg;
    if (inner.isEmpty())
        inner << numberNode(1);
    Node grouped;
    grouped.group = true;
    grouped.kids << wordNode(QStringLiteral("SELECT")) << inner << seg.mid(fromAt, end - fromAt);
    return seg.mid(0, first) + items + Nodes{seg[fromAt], grouped} + seg.mid(end);
}

} // namespace

bool rewriteNestedAggregates(Nodes &nodes, OracleError *error)
{
    for (Node &n : nodes) {
        if (n.group && !rewriteNestedAggregates(n.kids, error))
            return false;
    }
    eachSelect(nodes, [error](const Nodes &select) {
        return error->isError() ? select : rewriteNestedSelect(select, error);
    });
    return !error->isError();
}

} // namespace hostdb::detail
