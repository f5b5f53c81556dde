#include "hostdb/translate/Names.h"

namespace hostdb::detail {

namespace {

bool startsQuery(const Nodes &nodes)
{
    return !nodes.isEmpty()
        && (nodes[0].isWord("SELECT") || nodes[0].isWord("WITH") || nodes[0].isWord("INSERT")
            || nodes[0].isWord("UPDATE") || nodes[0].isWord("DELETE"));
}

bool isName(const Node &n)
{
    return !n.group && (n.tok.kind == Token::Quoted || n.tok.kind == Token::Word);
}

QString nameOf(const Node &n)
{
    return n.tok.kind == Token::Quoted ? n.tok.text : n.tok.text.toUpper();
}

// The names "WITH name [(columns)] AS (query)" gives, at any depth.
void collectQueryNames(const Nodes &nodes, QStringList *out)
{
    for (int k = 0; k < nodes.size(); ++k) {
        if (nodes[k].group) {
            collectQueryNames(nodes[k].kids, out);
            continue;
        }
        int as = k + 1;
        if (as < nodes.size() && nodes[as].group)
            ++as;
        if (isName(nodes[k]) && (k == 0 || nodes[k - 1].isWord("WITH") || nodes[k - 1].isOp(","))
            && as + 1 < nodes.size() && nodes[as].isWord("AS") && nodes[as + 1].group && startsQuery(nodes[as + 1].kids))
            out->append(nameOf(nodes[k]));
    }
}

void qualifyIn(Nodes &nodes, const QString &schema, const QStringList &queryNames)
{
    for (Node &n : nodes) {
        if (n.group)
            qualifyIn(n.kids, schema, queryNames);
    }
    // A FROM inside EXTRACT( ) or TRIM( ) names no table.
    if (!startsQuery(nodes))
        return;
    bool inFrom = false, expectTable = false;
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.isWord("FROM") || n.isWord("JOIN") || n.isWord("UPDATE") || n.isWord("INTO")
            || (n.isWord("DELETE") && k + 1 < nodes.size() && !nodes[k + 1].isWord("FROM"))) {
            inFrom = n.isWord("FROM") || n.isWord("JOIN");
            expectTable = true;
            continue;
        }
        if (isClauseWord(n) || n.isWord("SET") || n.isWord("VALUES") || n.isWord("SELECT")) {
            inFrom = false;
            expectTable = false;
            continue;
        }
        if (inFrom && n.isOp(",")) {
            expectTable = true;
            continue;
        }
        if (!expectTable)
            continue;
        expectTable = false;
        const bool qualified = k + 1 < nodes.size() && nodes[k + 1].isOp(".");
        if (!isName(n) || qualified || n.isWord("DUAL") || queryNames.contains(nameOf(n)))
            continue;
        nodes.insert(k, opNode(QStringLiteral(".")));
        nodes.insert(k, wordNode(schema));
        k += 2;
    }
}

} // namespace

void qualifyTableNames(Nodes &nodes, const QString &schema)
{
    if (schema.isEmpty())
        return;
    QStringList queryNames;
    collectQueryNames(nodes, &queryNames);
    qualifyIn(nodes, schema, queryNames);
}

} // namespace hostdb::detail
