#include "hostdb/translate/Groups.h"

#include "hostdb/translate/Emitter.h"
#include "hostdb/translate/Orderings.h"

namespace hostdb::detail {

namespace {

bool isAggregateName(const Node &n)
{
    static const char *const names[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG", "STDDEV",
                                        "VARIANCE", "MEDIAN", "HOSTDB_LISTAGG"};
    for (const char *a : names) {
        if (n.isWord(a))
            return true;
    }
    return false;
}

bool isKeyword(const Node &n)
{
    static const char *const words[] = {
        "CASE", "WHEN", "THEN", "ELSE", "END", "AND", "OR", "NOT", "NULL", "IS", "IN", "LIKE",
        "ESCAPE", "BETWEEN", "DISTINCT", "ALL", "AS", "SYSDATE", "ROWNUM", "LEVEL", "TRUE", "FALSE",
        "DATE", "INTERVAL", "ANY", "SOME", "EXISTS", "PRIOR", "USER", "UNIQUE", "FROM", "LEADING",
        "TRAILING", "BOTH", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "ROWID", "NULLS",
        "FIRST", "LAST", "ASC", "DESC", "OVER", "PARTITION", "BY", "ORDER", "ROWS", "RANGE",
        "PRECEDING", "FOLLOWING", "CURRENT", "ROW", "UNBOUNDED", "WITHIN", "GROUP", "SEPARATOR",
        "CURRENT_DATE", "CURRENT_TIMESTAMP", "SYSTIMESTAMP", "LOCALTIMESTAMP", "UID", "DEFAULT"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

QString textOf(const Nodes &nodes)
{
    return emitNodes(nodes).sql;
}

// True when every column the nodes name outside aggregates and subqueries
// is one of the GROUP BY expressions (or inside one that is).
bool grouped(const Nodes &nodes, const QList<Nodes> &groups, const QStringList &groupTexts)
{
    for (int k = 0; k < nodes.size();) {
        bool matched = false;
        for (int g = 0; g < groups.size() && !matched; ++g) {
            const int len = int(groups[g].size());
            if (len > 0 && k + len <= nodes.size() && textOf(nodes.mid(k, len)) == groupTexts[g]) {
                k += len;
                matched = true;
            }
        }
        if (matched)
            continue;
        const Node &n = nodes[k];
        if (aggregateAt(nodes, k)) {
            k += 2;
            continue;
        }
        if (n.group) {
            if (!isSubquery(n) && !(k > 0 && nodes[k - 1].isWord("OVER")) && !grouped(n.kids, groups, groupTexts))
                return false;
            ++k;
            continue;
        }
        if (n.isWord("AS") && k + 1 < nodes.size()) { // CAST(x AS type)
            k += 2;
            continue;
        }
        if ((n.tok.kind == Token::Word || n.tok.kind == Token::Quoted) && !isKeyword(n)) {
            int end = k + 1;
            QStringList parts{n.tok.text.toUpper()};
            while (end + 1 < nodes.size() && nodes[end].isOp(".") && !nodes[end + 1].group) {
                parts << nodes[end + 1].tok.text.toUpper();
                end += 2;
            }
            const bool call = end < nodes.size() && nodes[end].group;
            if (!call && !isPackageFunction(parts.join(QLatin1Char('.')))) {
                // a column: grouped when a GROUP BY column has its name
                bool found = false;
                for (const Nodes &g : groups) {
                    if (!g.isEmpty() && !g.last().group && g.last().tok.text.toUpper() == parts.last())
                        found = true;
                }
                if (!found)
                    return false;
            }
            k = end;
            continue;
        }
        if (n.isOp("*") && (nodes.size() == 1 || (k > 0 && nodes[k - 1].isOp("."))))
            return false; // SELECT * of a grouped query
        ++k;
    }
    return true;
}

// The select-list items without their aliases.
QList<Nodes> selectItems(const Nodes &seg, int fromAt)
{
    int first = 1;
    while (first < fromAt && (seg[first].isWord("DISTINCT") || seg[first].isWord("UNIQUE") || seg[first].isWord("ALL")))
        ++first;
    QList<Nodes> items = splitAtComma(seg.mid(first, fromAt - first));
    for (Nodes &item : items) {
        dropAlias(item);
    }
    return items;
}

// An ORDER BY key of a grouped SELECT: a position, a name the select list
// gives, or grouped as its items are.
bool orderGrouped(const Nodes &seg, int fromAt, const QList<Nodes> &groups, const QStringList &texts)
{
    QStringList names;
    for (const Nodes &item : splitAtComma(seg.mid(1, fromAt - 1)))
        names << itemName(item);
    for (const Nodes &key : orderByKeys(seg)) {
        const bool named = key.size() == 1 && !key[0].group
            && (key[0].tok.kind == Token::Number || names.contains(itemName(key)));
        if (!named && !grouped(key, groups, texts))
            return false;
    }
    return true;
}

bool checkSelect(const Nodes &seg, bool compound, OracleError *error)
{
    int fromAt = -1, groupAt = -1, groupEnd = -1;
    for (int k = 0; k < seg.size(); ++k) {
        if (fromAt < 0 && seg[k].isWord("FROM"))
            fromAt = k;
        if (seg[k].isWord("GROUP") && k + 1 < seg.size() && seg[k + 1].isWord("BY")) {
            groupAt = k + 2;
            groupEnd = k + 2;
            while (groupEnd < seg.size() && !seg[groupEnd].isWord("HAVING") && !seg[groupEnd].isWord("ORDER")
                   && !seg[groupEnd].isWord("LIMIT"))
                ++groupEnd;
        }
    }
    if (fromAt < 0)
        return true;
    const QList<Nodes> items = selectItems(seg, fromAt);
    if (groupAt < 0) {
        bool aggregate = false;
        for (const Nodes &item : items)
            aggregate = aggregate || hasAggregate(item);
        if (!aggregate)
            return true;
        for (const Nodes &item : items) {
            if (!grouped(item, {}, {})) {
                *error = OracleError::make(937, QStringLiteral("not a single-group group function"));
                return false;
            }
        }
        return true;
    }
    const QList<Nodes> groups = splitAtComma(seg.mid(groupAt, groupEnd - groupAt));
    QStringList texts;
    for (const Nodes &g : groups) {
        for (const Node &n : g) {
            if (n.isWord("ROLLUP") || n.isWord("CUBE") || n.isWord("GROUPING") || n.group)
                if (n.isWord("ROLLUP") || n.isWord("CUBE") || n.isWord("GROUPING"))
                    return true; // grouping sets: not checked here
        }
        texts << textOf(g);
    }
    for (const Nodes &item : items) {
        if (!grouped(item, groups, texts)) {
            *error = OracleError::make(979, QStringLiteral("not a GROUP BY expression"));
            return false;
        }
    }
    // a compound's ORDER BY names the columns of the whole
    // HAVING sees the groups only
    Nodes having;
    for (int k = groupEnd; k < seg.size() && !seg[k].isWord("ORDER") && !seg[k].isWord("LIMIT"); ++k) {
        if (k > groupEnd || !seg[k].isWord("HAVING"))
            having << seg[k];
    }
    if (!grouped(having, groups, texts) || (!compound && !orderGrouped(seg, fromAt, groups, texts))) {
        *error = OracleError::make(979, QStringLiteral("not a GROUP BY expression"));
        return false;
    }
    return true;
}

// Each SELECT of one level (the parts of a UNION, MINUS, INTERSECT).
template <typename F>
bool forEachSelect(const Nodes &nodes, F f)
{
    int start = -1;
    for (int i = 0; i <= nodes.size(); ++i) {
        if (i == nodes.size() || isSetOperator(nodes[i])) {
            if (start >= 0 && !f(nodes.mid(start, i - start)))
                return false;
            start = -1;
            continue;
        }
        if (start < 0 && nodes[i].isWord("SELECT"))
            start = i;
    }
    return true;
}

} // namespace

bool isSubquery(const Node &n)
{
    return n.group && !n.kids.isEmpty() && (n.kids[0].isWord("SELECT") || n.kids[0].isWord("WITH"));
}

bool aggregateAt(const Nodes &nodes, int k)
{
    return isAggregateName(nodes[k]) && k + 1 < nodes.size() && nodes[k + 1].group
        && !(k + 2 < nodes.size() && nodes[k + 2].isWord("OVER"));
}

bool hasAggregate(const Nodes &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        if (aggregateAt(nodes, k))
            return true;
        if (nodes[k].group && !isSubquery(nodes[k]) && !(k > 0 && nodes[k - 1].isWord("OVER"))
            && hasAggregate(nodes[k].kids))
            return true;
    }
    return false;
}

bool checkGrouping(const Nodes &nodes, OracleError *error)
{
    for (const Node &n : nodes) {
        if (n.group && !checkGrouping(n.kids, error))
            return false;
    }
    bool compound = false;
    for (const Node &n : nodes)
        compound = compound || isSetOperator(n);
    return forEachSelect(nodes, [error, compound](const Nodes &seg) { return checkSelect(seg, compound, error); });
}

void guardScalarSubqueries(Nodes &nodes, bool arguments)
{
    for (int k = 0; k < nodes.size(); ++k) {
        Node &n = nodes[k];
        if (!n.group)
            continue;
        const bool argumentList = k > 0 && nodes[k - 1].isWordKind() && !isClauseWord(nodes[k - 1]) && !nodes[k - 1].isWord("IN")
            && !nodes[k - 1].isWord("EXISTS") && !nodes[k - 1].isWord("ANY") && !nodes[k - 1].isWord("ALL")
            && !nodes[k - 1].isWord("SOME") && !nodes[k - 1].isWord("AS") && !nodes[k - 1].isWord("VALUES");
        guardScalarSubqueries(n.kids, argumentList);
        if (!isSubquery(n) || !n.kids[0].isWord("SELECT"))
            continue;
        // Where a subquery stands for one value: after an operator, a comma
        // of a select list or arguments, SELECT, THEN, ELSE, WHEN, AND, OR,
        // NOT; never after IN, EXISTS, ANY, ALL, FROM, AS or a name.
        if (k == 0 && !arguments)
            continue;
        const Node before = k > 0 ? nodes[k - 1] : Node();
        const bool scalarPlace = (!before.group && before.tok.kind == Token::Op)
            || before.isWord("SELECT") || before.isWord("THEN") || before.isWord("ELSE")
            || before.isWord("WHEN") || before.isWord("AND") || before.isWord("OR") || before.isWord("NOT");
        // also the first argument of a function: NVL((SELECT ...), 0)
        const bool firstArgument = arguments && k == 0;
        if (!scalarPlace && !firstArgument)
            continue;
        Nodes &q = n.kids;
        int fromAt = -1;
        bool plain = true;
        for (int i = 0; i < q.size(); ++i) {
            const Node &c = q[i];
            if (fromAt < 0 && c.isWord("FROM"))
                fromAt = i;
            if (isSetOperator(c) || c.isWord("GROUP") || c.isWord("HAVING") || c.isWord("ORDER")
                || c.isWord("ROWNUM") || c.isWord("CONNECT") || c.isWord("LIMIT") || c.isWord("DISTINCT")
                || c.isWord("UNIQUE"))
                plain = false;
        }
        if (!plain || fromAt < 2)
            continue;
        // the FROM list of this level: a comma before the group means it
        // may be one of several FROM items
        bool inFromList = false;
        for (int i = k - 1; i >= 0 && !inFromList; --i) {
            if (nodes[i].isWord("FROM"))
                inFromList = true;
            if (nodes[i].isWord("SELECT") || nodes[i].isWord("WHERE") || nodes[i].isWord("SET")
                || nodes[i].isWord("ON") || nodes[i].isWord("HAVING") || nodes[i].isWord("BY"))
                break;
        }
        if (inFromList)
            continue;
        const QList<Nodes> items = splitAtComma(q.mid(1, fromAt - 1));
        if (items.size() != 1 || hasAggregate(items[0]))
            continue;
        Nodes item = items[0];
        Nodes alias;
        const int len = int(item.size());
        if (len >= 2 && !item[len - 1].group && !item[len - 1].isWord("END")
            && (item[len - 1].tok.kind == Token::Word || item[len - 1].tok.kind == Token::Quoted)
            && (item[len - 2].isWord("AS") || item[len - 2].group || item[len - 2].tok.kind != Token::Op)) {
            alias = item.mid(len - (item[len - 2].isWord("AS") ? 2 : 1));
            item = item.mid(0, len - alias.size());
        }
        if (item.size() == 1 && item[0].isOp("*"))
            continue;
        Nodes call;
        const Node args = callNode(QStringLiteral("HOSTDB_ONE"), {item}, &call);
        call << args << alias;
        q = q.mid(0, 1) + call + q.mid(fromAt);
    }
}

} // namespace hostdb::detail
