#include "hostdb/translate/Types.h"

#include "hostdb/translate/Operators.h"

namespace hostdb::detail {

namespace {

// Result columns of the FROM's subqueries that are DATEs, by name.
thread_local const QStringList *subqueryDates = nullptr;

bool isDate(const Nodes &e, const ColumnKinds &kinds, const Tables &tables);

// The operands of a sum or difference at this level, and whether each is
// taken away.
bool sumIsDate(const Nodes &e, const ColumnKinds &kinds, const Tables &tables, bool *handled)
{
    QList<Nodes> parts(1);
    QList<bool> minus{false};
    for (int k = 0; k < e.size(); ++k) {
        if ((e[k].isOp("+") || e[k].isOp("-")) && k > 0 && endsOperand(e[k - 1])) {
            parts.append(Nodes());
            minus.append(e[k].isOp("-"));
        } else {
            parts.last().append(e[k]);
        }
    }
    if (parts.size() < 2) {
        *handled = false;
        return false;
    }
    *handled = true;
    int dates = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (isDate(parts[i], kinds, tables))
            dates += minus[i] ? -1 : 1;
    }
    return dates == 1; // date ± days; date - date is a number
}

bool isDate(const Nodes &e, const ColumnKinds &kinds, const Tables &tables)
{
    if (e.isEmpty())
        return false;
    bool handled = false;
    const bool sum = sumIsDate(e, kinds, tables, &handled);
    if (handled)
        return sum;
    if (e.size() == 1 && e[0].group)
        return isDate(e[0].kids, kinds, tables);
    if (e.size() == 1 && e[0].isWord("SYSDATE"))
        return true;
    if (e.size() == 2 && e[0].isWord("DATE") && !e[1].group && e[1].tok.kind == Token::String)
        return true;
    if (e[0].isWord("CASE")) {
        for (int k = 0; k + 1 < e.size(); ++k) {
            if (e[k].isWord("THEN")) {
                int end = k + 1;
                while (end < e.size() && !e[end].isWord("WHEN") && !e[end].isWord("ELSE") && !e[end].isWord("END"))
                    ++end;
                return isDate(e.mid(k + 1, end - k - 1), kinds, tables);
            }
        }
        return false;
    }
    if (e.size() == 2 && e[0].isWordKind() && e[1].group) {
        const QString f = e[0].tok.text.toUpper();
        const QList<Nodes> args = splitAtComma(e[1].kids);
        if (f == u"TO_DATE" || f == u"ADD_MONTHS" || f == u"LAST_DAY" || f == u"NEXT_DAY")
            return true;
        if (args.isEmpty())
            return false;
        if (f == u"CAST") {
            const Nodes &kids = e[1].kids;
            return kids.size() >= 2 && kids[kids.size() - 2].isWord("AS") && kids.last().isWord("DATE");
        }
        if (f == u"TRUNC" || f == u"ROUND" || f == u"NVL" || f == u"COALESCE" || f == u"GREATEST" || f == u"LEAST"
            || f == u"MIN" || f == u"MAX" || f == u"NULLIF")
            return isDate(args[0], kinds, tables);
        if (f == u"NVL2" && args.size() > 1)
            return isDate(args[1], kinds, tables);
        if (f == u"DECODE" && args.size() > 2)
            return isDate(args[2], kinds, tables);
        return false;
    }
    // a column: name, alias.name, schema.table.name
    bool column = e.size() % 2 == 1;
    for (int k = 0; k < e.size() && column; ++k)
        column = k % 2 == 0 ? (!e[k].group && (e[k].tok.kind == Token::Word || e[k].tok.kind == Token::Quoted))
                            : e[k].isOp(".");
    if (!column)
        return false;
    const Node &last = e.last();
    if (subqueryDates && subqueryDates->contains(last.tok.kind == Token::Quoted ? last.tok.text : last.tok.text.toUpper()))
        return true;
    return kinds && kindOf(e, 0, int(e.size()), kinds, tables) == ColumnKind::Date;
}


} // namespace

bool isDateValue(const Nodes &e, const ColumnKinds &kinds, const Tables &tables)
{
    return isDate(e, kinds, tables);
}

QList<bool> dateColumns(const Nodes &nodes, const ColumnKinds &kinds, const Tables &tables)
{
    if (nodes.isEmpty() || !nodes[0].isWord("SELECT"))
        return {};
    int fromAt = 1;
    while (fromAt < nodes.size() && !nodes[fromAt].isWord("FROM"))
        ++fromAt;
    int first = 1;
    while (first < fromAt && (nodes[first].isWord("DISTINCT") || nodes[first].isWord("UNIQUE") || nodes[first].isWord("ALL")))
        ++first;
    // the DATE columns of subqueries in the FROM, by name
    QStringList inner;
    for (int k = fromAt + 1; k < nodes.size() && !isClauseWord(nodes[k]); ++k) {
        const Node &n = nodes[k];
        if (!n.group || n.kids.isEmpty() || !n.kids[0].isWord("SELECT"))
            continue;
        const QList<bool> dates = dateColumns(n.kids, kinds, tablesOf(n.kids));
        int innerFrom = 1;
        while (innerFrom < n.kids.size() && !n.kids[innerFrom].isWord("FROM"))
            ++innerFrom;
        const QList<Nodes> items = splitAtComma(n.kids.mid(1, innerFrom - 1));
        for (int i = 0; i < items.size() && i < dates.size(); ++i) {
            if (dates[i])
                inner << itemName(items[i]);
        }
    }
    const QStringList *saved = subqueryDates;
    subqueryDates = &inner;
    QList<bool> out;
    for (Nodes item : splitAtComma(nodes.mid(first, fromAt - first))) {
        for (const Node &n : item) {
            if (n.isOp("*")) {
                subqueryDates = saved;
                return {};
            }
        }
        dropAlias(item);
        out << isDate(item, kinds, tables);
    }
    subqueryDates = saved;
    return out;
}

} // namespace hostdb::detail
