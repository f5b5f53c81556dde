#include "hostdb/translate/WhereAliases.h"

#include "hostdb/translate/Comparisons.h"

#include <QSet>

namespace hostdb::detail {

namespace {

bool endsWhere(const Node &n)
{
    return n.isWord("GROUP") || n.isWord("HAVING") || n.isWord("ORDER") || n.isWord("CONNECT") || n.isWord("LIMIT")
        || n.isWord("START") || n.isWord("FOR") || isSetOperator(n);
}

// The aliases the select list at nodes[from...] gives, upper case unless quoted.
QSet<QString> aliasesAt(const Nodes &nodes, int from, int to)
{
    QSet<QString> out;
    for (Nodes item : splitAtComma(nodes.mid(from, to - from))) {
        const QString name = itemName(item);
        const qsizetype size = item.size();
        dropAlias(item);
        if (item.size() != size && !name.isEmpty())
            out.insert(name);
    }
    return out;
}

// The columns of the FROM's tables; false when one is no known table.
bool columnsAt(const Nodes &nodes, int from, int to, const TableDeclarations &tables, QSet<QString> *columns)
{
    for (int k = from; k < to; ++k) {
        if (nodes[k].group)
            return false; // a subquery's columns are not looked up here
    }
    const Tables named = tablesOf(nodes.mid(from - 1, to - from + 1));
    if (named.isEmpty())
        return false;
    for (const auto &[used, table] : named) {
        const TableDeclaration declared = tables(table);
        if (declared.columns.isEmpty())
            return false;
        for (const ColumnDeclaration &c : declared.columns)
            columns->insert(c.name.toUpper());
    }
    return true;
}

// The name at nodes[k] when it is a lone one (no table before it, no call).
QString aliasNameAt(const Nodes &nodes, int k)
{
    const Node &n = nodes[k];
    if (n.group || !(n.isWordKind() || n.tok.kind == Token::Quoted))
        return {};
    if ((k > 0 && nodes[k - 1].isOp(".")) || (k + 1 < nodes.size() && (nodes[k + 1].isOp(".") || nodes[k + 1].group)))
        return {};
    return n.tok.kind == Token::Quoted ? n.tok.text : n.tok.text.toUpper();
}

bool checkAliasLevel(const Nodes &nodes, const TableDeclarations &tables, OracleError *error)
{
    for (const Node &n : nodes) {
        if (n.group && !checkAliasLevel(n.kids, tables, error))
            return false;
    }
    int select = -1, from = -1, where = -1, group = -1;
    for (int k = 0; k < nodes.size(); ++k) {
        if (nodes[k].isWord("SELECT") && select < 0)
            select = k;
        else if (nodes[k].isWord("FROM") && select >= 0 && from < 0)
            from = k;
        else if (nodes[k].isWord("WHERE") && from >= 0 && where < 0)
            where = k;
        else if (nodes[k].isWord("GROUP") && from >= 0 && k + 1 < nodes.size() && nodes[k + 1].isWord("BY"))
            group = k + 1;
        else if (isSetOperator(nodes[k]))
            break;
    }
    if (where < 0 && group < 0)
        return true;
    const QSet<QString> aliases = aliasesAt(nodes, select + 1, from);
    if (aliases.isEmpty())
        return true;
    QSet<QString> columns;
    if (!columnsAt(nodes, from + 1, where >= 0 ? where : group - 1, tables, &columns))
        return true;
    for (const int clause : {where, group}) {
        for (int k = clause + 1; clause >= 0 && k < nodes.size() && !endsWhere(nodes[k]); ++k) {
            const QString name = aliasNameAt(nodes, k);
            if (!name.isEmpty() && aliases.contains(name) && !columns.contains(name)) {
                *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(name));
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool checkWhereAliases(const Nodes &nodes, const TableDeclarations &tables, OracleError *error)
{
    return !tables || checkAliasLevel(nodes, tables, error);
}

} // namespace hostdb::detail
