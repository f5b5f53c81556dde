#include "hostdb/translate/GroupComparisons.h"

#include "hostdb/translate/Groups.h"
#include "hostdb/translate/Operators.h"
#include "hostdb/translate/Refusals.h"

namespace hostdb::detail {

namespace {

bool isQuantifiedOperator(const Node &n)
{
    static const char *const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    for (const char *op : ops) {
        if (n.isOp(op))
            return true;
    }
    return false;
}

// Where the left operand of the comparison at nodes[op] starts.
int quantifiedOperandStart(const Nodes &nodes, int op)
{
    int k = op;
    while (k > 0 && !(stopsOperand(nodes[k - 1]) || nodes[k - 1].isWord("RETURN") || nodes[k - 1].isOp(",")
                      || isQuantifiedOperator(nodes[k - 1])))
        --k;
    return k;
}

Node quantifiedValueName()
{
    Node n;
    n.tok.kind = Token::Quoted;
    n.tok.text = QStringLiteral("HOSTDB_V");
    return n;
}

// (x op a OR x op b ...) / (x op a AND x op b ...)
Nodes quantifiedOverList(const Nodes &left, const Node &op, const Nodes &values, bool any)
{
    QList<Nodes> comparisons;
    for (const Nodes &v : splitAtComma(values))
        comparisons.append(Nodes{groupNode(left), op, groupNode(v)});
    return {groupNode(joinWith(comparisons, wordNode(QLatin1String(any ? "OR" : "AND"))))};
}

// The subquery's (first) select-list item named HOSTDB_V.
bool nameQuantifiedValue(Nodes &query, OracleError *error)
{
    Nodes *select = &query;
    while (!select->isEmpty() && (*select)[0].group && !(*select)[0].kids.isEmpty())
        select = &(*select)[0].kids; // ((SELECT ...) UNION ...)
    int from = 1;
    while (from < select->size() && !(*select)[from].isWord("FROM"))
        ++from;
    if (select->isEmpty() || !(*select)[0].isWord("SELECT") || from >= select->size()) {
        *error = unsupported(QStringLiteral("ANY or ALL over this subquery"));
        return false;
    }
    int first = 1;
    while (first < from && ((*select)[first].isWord("DISTINCT") || (*select)[first].isWord("UNIQUE") || (*select)[first].isWord("ALL")))
        ++first;
    QList<Nodes> items = splitAtComma(select->mid(first, from - first));
    if (items.size() != 1 || (items[0].size() == 1 && items[0][0].isOp("*")) || items[0].last().isOp("*")) {
        *error = unsupported(QStringLiteral("ANY or ALL over a subquery of several columns or *"));
        return false;
    }
    Nodes item = items[0];
    dropAlias(item);
    item << wordNode(QStringLiteral("AS")) << quantifiedValueName();
    *select = select->mid(0, first) + item + select->mid(from);
    return true;
}

// (SELECT CASE MAX|MIN(CASE WHEN x op v THEN 2 WHEN (x op v) IS NULL THEN 1
// ELSE 0 END) WHEN 2 THEN 1 WHEN 1 THEN NULL ELSE 0|1 END FROM (query))
Nodes quantifiedOverQuery(const Nodes &left, const Node &op, Nodes query, bool any, OracleError *error)
{
    if (!nameQuantifiedValue(query, error))
        return {};
    const Nodes comparison{groupNode(left), op, quantifiedValueName()};
    Nodes rank{wordNode(QStringLiteral("CASE")), wordNode(QStringLiteral("WHEN"))};
    rank << comparison << wordNode(QStringLiteral("THEN")) << numberNode(2) << wordNode(QStringLiteral("WHEN"))
         << groupNode(comparison) << wordNode(QStringLiteral("IS")) << wordNode(QStringLiteral("NULL"))
         << wordNode(QStringLiteral("THEN")) << numberNode(1) << wordNode(QStringLiteral("ELSE")) << numberNode(0)
         << wordNode(QStringLiteral("END"));
    Nodes outer{wordNode(QStringLiteral("SELECT")), wordNode(QStringLiteral("CASE"))};
    // ANY: the best comparison decides; ALL: the worst, and no rows is true
    outer << wordNode(QLatin1String(any ? "MAX" : "MIN")) << groupNode(rank) << wordNode(QStringLiteral("WHEN"))
          << numberNode(any ? 2 : 0) << wordNode(QStringLiteral("THEN")) << numberNode(any ? 1 : 0)
          << wordNode(QStringLiteral("WHEN")) << numberNode(1) << wordNode(QStringLiteral("THEN"))
          << wordNode(QStringLiteral("NULL")) << wordNode(QStringLiteral("ELSE")) << numberNode(any ? 0 : 1)
          << wordNode(QStringLiteral("END")) << wordNode(QStringLiteral("FROM")) << groupNode(query);
    return {groupNode(outer)};
}

} // namespace

bool rewriteGroupComparisons(Nodes &nodes, OracleError *error)
{
    for (Node &n : nodes) {
        if (n.group && !rewriteGroupComparisons(n.kids, error))
            return false;
    }
    for (int k = 1; k + 1 < nodes.size(); ++k) {
        const bool any = nodes[k].isWord("ANY") || nodes[k].isWord("SOME");
        if (!(any || nodes[k].isWord("ALL")) || !isQuantifiedOperator(nodes[k - 1]) || !nodes[k + 1].group)
            continue;
        const int op = k - 1, start = quantifiedOperandStart(nodes, op);
        if (start == op)
            continue;
        const Nodes left = nodes.mid(start, op - start);
        const Node &values = nodes[k + 1];
        Nodes replacement;
        if (!isSubquery(values)) {
            replacement = quantifiedOverList(left, nodes[op], values.kids, any);
        } else if ((any && nodes[op].isOp("=")) || (!any && (nodes[op].isOp("<>") || nodes[op].isOp("!=")))) {
            replacement = left;
            if (!any)
                replacement << wordNode(QStringLiteral("NOT"));
            replacement << wordNode(QStringLiteral("IN")) << values;
        } else {
            replacement = quantifiedOverQuery(left, nodes[op], values.kids, any, error);
            if (error->isError())
                return false;
        }
        nodes = nodes.mid(0, start) + replacement + nodes.mid(k + 2);
        k = start + int(replacement.size()) - 1;
    }
    return true;
}

} // namespace hostdb::detail
