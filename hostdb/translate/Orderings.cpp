#include "hostdb/translate/Orderings.h"

#include "hostdb/translate/Emitter.h"

namespace hostdb::detail {

namespace {

bool endsOrderByClause(const Node &n)
{
    return n.isWord("OFFSET") || n.isWord("FETCH") || n.isWord("FOR") || n.isWord("LIMIT") || isSetOperator(n);
}

// A lone name (a column or an alias), upper case unless quoted; empty otherwise.
QString loneOrderName(const Nodes &key)
{
    if (key.size() != 1 || key[0].group)
        return {};
    if (key[0].tok.kind == Token::Quoted)
        return key[0].tok.text;
    return key[0].isWordKind() ? key[0].tok.text.toUpper() : QString();
}

bool isOrderPosition(const Nodes &key)
{
    return key.size() == 1 && !key[0].group && key[0].tok.kind == Token::Number;
}

// The select list of the SELECT at nodes[select]: its items as written.
QList<Nodes> orderedSelectList(const Nodes &nodes, int select)
{
    int first = select + 1;
    while (first < nodes.size() && (nodes[first].isWord("DISTINCT") || nodes[first].isWord("UNIQUE") || nodes[first].isWord("ALL")))
        ++first;
    int from = first;
    while (from < nodes.size() && !nodes[from].isWord("FROM"))
        ++from;
    return splitAtComma(nodes.mid(first, from - first));
}

// A key of a SELECT DISTINCT: a position, a name the list gives, or one of
// its expressions as written.
bool selectedKey(const Nodes &key, const QList<Nodes> &items)
{
    if (isOrderPosition(key))
        return true;
    const QString keyText = emitNodes(key).sql;
    const QString last = key.isEmpty() || key.last().group ? QString() : itemName(key);
    for (Nodes item : items) {
        if (item.size() == 1 && item[0].isOp("*"))
            return true;
        const QString name = itemName(item);
        // a column named through its table ("t.n" for "n" and the reverse)
        if (!name.isEmpty() && (name == loneOrderName(key) || (key.size() == 3 && key[1].isOp(".") && name == last)))
            return true;
        dropAlias(item);
        if (emitNodes(item).sql == keyText)
            return true;
    }
    return false;
}

bool checkOrderingLevel(const Nodes &nodes, OracleError *error)
{
    for (const Node &n : nodes) {
        if (n.group && !checkOrderingLevel(n.kids, error))
            return false;
    }
    int select = -1;
    bool compound = false;
    for (int k = 0; k < nodes.size(); ++k) {
        if (select < 0 && nodes[k].isWord("SELECT"))
            select = k;
        compound = compound || isSetOperator(nodes[k]);
    }
    if (select < 0)
        return true;
    const QList<Nodes> keys = orderByKeys(nodes);
    if (keys.isEmpty())
        return true;
    const QList<Nodes> items = orderedSelectList(nodes, select);
    if (compound) {
        QStringList names;
        for (const Nodes &item : items)
            names << itemName(item);
        for (const Nodes &key : keys) {
            const QString name = loneOrderName(key);
            if (!name.isEmpty() && !names.contains(name)) {
                *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(name));
                return false;
            }
        }
        return true;
    }
    const bool distinct = select + 1 < nodes.size() && (nodes[select + 1].isWord("DISTINCT") || nodes[select + 1].isWord("UNIQUE"));
    if (!distinct)
        return true;
    for (const Nodes &key : keys) {
        if (!selectedKey(key, items)) {
            *error = OracleError::make(1791, QStringLiteral("not a SELECTed expression"));
            return false;
        }
    }
    return true;
}

} // namespace

QList<Nodes> orderByKeys(const Nodes &nodes)
{
    int at = -1;
    for (int k = 0; k + 1 < nodes.size(); ++k) {
        if (nodes[k].isWord("ORDER") && nodes[k + 1].isWord("BY"))
            at = k + 2;
    }
    if (at < 0)
        return {};
    int end = at;
    while (end < nodes.size() && !endsOrderByClause(nodes[end]))
        ++end;
    QList<Nodes> keys = splitAtComma(nodes.mid(at, end - at));
    for (Nodes &key : keys) {
        if (key.size() >= 2 && key[key.size() - 2].isWord("NULLS"))
            key.resize(key.size() - 2);
        if (!key.isEmpty() && (key.last().isWord("ASC") || key.last().isWord("DESC")))
            key.removeLast();
    }
    return keys;
}

bool checkOrderings(const Nodes &nodes, OracleError *error)
{
    return checkOrderingLevel(nodes, error);
}

} // namespace hostdb::detail
