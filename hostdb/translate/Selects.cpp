#include "hostdb/translate/Selects.h"

#include "hostdb/translate/Emitter.h"
#include "hostdb/translate/Operators.h"
#include "hostdb/translate/Routines.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <optional>

namespace hostdb::detail {

namespace {

Nodes alwaysTrue()
{
    return {numberNode(1), opNode(QStringLiteral("=")), numberNode(1)};
}

// ROWNUM compared with a number (either side): the number of rows the
// condition lets through, as Oracle numbers the rows that pass the rest of
// the WHERE (ROWNUM = 2 and ROWNUM > 1 are never true: the first candidate
// is always row 1). -1: always true. nullopt: not such a condition.
std::optional<qint64> rownumLimit(const Nodes &cond)
{
    if (cond.size() != 3 || cond[1].group || cond[1].tok.kind != Token::Op)
        return std::nullopt;
    QString op = cond[1].tok.text;
    const Node *num = nullptr;
    if (cond[0].isWord("ROWNUM") && !cond[2].group && cond[2].tok.kind == Token::Number) {
        num = &cond[2];
    } else if (cond[2].isWord("ROWNUM") && !cond[0].group && cond[0].tok.kind == Token::Number) {
        num = &cond[0];
        static const QHash<QString, QString> flipped{
            {QStringLiteral("<"), QStringLiteral(">")}, {QStringLiteral(">"), QStringLiteral("<")},
            {QStringLiteral("<="), QStringLiteral(">=")}, {QStringLiteral(">="), QStringLiteral("<=")}};
        op = flipped.value(op, op);
    } else {
        return std::nullopt;
    }
    bool ok = false;
    const double n = num->tok.text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const auto rows = [](double v) { return v < 0 ? 0 : v > 1e15 ? qint64(1e15) : qint64(v); };
    if (op == u"=")
        return n == 1 ? 1 : 0;
    if (op == u"<=")
        return rows(std::floor(n));
    if (op == u"<")
        return rows(std::ceil(n) - 1);
    if (op == u">")
        return n < 1 ? -1 : 0;
    if (op == u">=")
        return n <= 1 ? -1 : 0;
    if (op == u"<>" || op == u"!=")
        return n == 1 ? 0 : (n > 1 && std::trunc(n) == n ? rows(n - 1) : -1);
    return std::nullopt;
}

// Alias of one FROM item: "schema.table alias", "table", "(subquery) alias".
QString fromItemAlias(const Nodes &item)
{
    if (item.isEmpty())
        return {};
    const Node &last = item.last();
    if (item.size() > 1 && !item[item.size() - 2].isOp(".")
        && (last.isWordKind() || (!last.group && last.tok.kind == Token::Quoted))) {
        return last.tok.kind == Token::Quoted ? last.tok.text : last.tok.text.toUpper();
    }
    if (last.isWordKind())
        return last.tok.text.toUpper();
    return {};
}

// True when the nodes call COUNT, SUM, AVG, MIN or MAX (windowed or not)
// outside any subquery.
bool callsSetFunction(const Nodes &nodes)
{
    static const char *const aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group && !(n.kids.size() > 0 && n.kids[0].isWord("SELECT")) && callsSetFunction(n.kids))
            return true;
        for (const char *a : aggregates) {
            if (n.isWord(a) && k + 1 < nodes.size() && nodes[k + 1].group)
                return true;
        }
    }
    return false;
}

// True when the SELECT of this level aggregates, groups, sorts or removes
// duplicates: a ROWNUM limit must then apply before all of that.
bool shapesRows(const Nodes &seg)
{
    if (seg.size() > 1 && (seg[1].isWord("DISTINCT") || seg[1].isWord("UNIQUE")))
        return true;
    for (const Node &n : seg) {
        if (n.isWord("GROUP") || n.isWord("ORDER") || n.isWord("HAVING") || n.isWord("LIMIT"))
            return true;
    }
    return callsSetFunction(seg);
}

// ROWNUM in a select list: the row's number as the rows come, before any
// ORDER BY (a window over no order). Returns whether there was one.
bool numberRows(Nodes &nodes, bool top)
{
    bool found = false;
    for (int k = 0; k < nodes.size(); ++k) {
        Node &n = nodes[k];
        if (n.group) {
            if (!(n.kids.size() > 0 && n.kids[0].isWord("SELECT")))
                found = numberRows(n.kids, false) || found;
            continue;
        }
        if (!n.isWord("ROWNUM") || (k > 0 && nodes[k - 1].isOp(".")))
            continue;
        const bool bare = top && nodes.size() == 1;
        Node window;
        window.group = true;
        window.kids << wordNode(QStringLiteral("ROW_NUMBER")) << emptyGroup()
                    << wordNode(QStringLiteral("OVER")) << emptyGroup();
        nodes[k] = window;
        if (bare) {
            Node name;
            name.tok.kind = Token::Quoted;
            name.tok.text = QStringLiteral("ROWNUM");
            nodes << wordNode(QStringLiteral("AS")) << name;
        }
        found = true;
    }
    return found;
}

// The heading Oracle gives an expression without an alias: its text as
// written, blanks left out, upper case (literals too).
QString headingOf(const Nodes &item)
{
    QString out;
    bool skipEmpty = false;
    for (const Node &n : item) {
        if (n.group) {
            if (!(skipEmpty && n.kids.isEmpty()))
                out += QLatin1Char('(') + headingOf(n.kids) + QLatin1Char(')');
            skipEmpty = false;
            continue;
        }
        switch (n.tok.kind) {
        case Token::Quoted:
            out += QLatin1Char('"') + n.tok.text + QLatin1Char('"');
            break;
        case Token::String: {
            QString t = n.tok.text.toUpper();
            t.replace(QLatin1Char('\''), QLatin1String("''"));
            out += QLatin1Char('\'') + t + QLatin1Char('\'');
            break;
        }
        case Token::Bind:
            out += QLatin1Char(':') + n.tok.text.toUpper();
            break;
        default:
            // the routines the translator has made calls of read as written
            if (n.isWordKind() && n.tok.text.contains(QLatin1String("__"))) {
                const QString name = n.tok.text.toUpper().replace(QLatin1String("__"), QLatin1String("."));
                if (isPackageFunction(name)) {
                    out += name;
                    skipEmpty = true;
                    continue;
                }
            }
            if (n.isWord("SYSDATE")) {
                out += QStringLiteral("SYSDATE");
                skipEmpty = true;
                continue;
            }
            out += n.tok.text.toUpper();
        }
        skipEmpty = false;
    }
    return out;
}

// A column as the engine names it itself: NAME, T.NAME, S.T.NAME, "Name".
bool isPlainColumn(const Nodes &item)
{
    static const char *const pseudo[] = {"SYSDATE", "ROWNUM", "LEVEL", "USER", "NULL", "ROWID"};
    for (int k = 0; k < item.size(); ++k) {
        const Node &n = item[k];
        if (k % 2 == 1) {
            if (!n.isOp("."))
                return false;
            continue;
        }
        if (n.group || (n.tok.kind != Token::Word && n.tok.kind != Token::Quoted && !n.isOp("*")))
            return false;
        for (const char *p : pseudo) {
            if (n.isWord(p))
                return false;
        }
    }
    if (item.isEmpty() || item.size() % 2 == 0)
        return false;
    QStringList parts;
    for (int k = 0; k < item.size(); k += 2)
        parts << item[k].tok.text;
    return !isPackageFunction(parts.join(QLatin1Char('.')));
}

// Each select-list item without an alias keeps Oracle's heading: a bare
// ROWID its name, an expression its text (the engine would name the
// functions it becomes).
Nodes nameRowids(const Nodes &seg, bool headings = false)
{
    int fromAt = -1;
    for (int i = 0; i < seg.size() && fromAt < 0; ++i) {
        if (seg[i].isWord("FROM"))
            fromAt = i;
    }
    const int end = fromAt < 0 ? int(seg.size()) : fromAt;
    Nodes out = seg.mid(0, 1); // SELECT
    int first = 1;
    while (first < end && (seg[first].isWord("DISTINCT") || seg[first].isWord("UNIQUE") || seg[first].isWord("ALL")))
        out << seg[first++];
    QList<Nodes> items = splitAtComma(seg.mid(first, end - first));
    for (Nodes &item : items) {
        const bool bare = (item.size() == 1 && item[0].isWord("ROWID"))
            || (item.size() == 3 && item[0].isWordKind() && item[1].isOp(".") && item[2].isWord("ROWID"));
        if (bare) {
            if (!headings)
                item << wordNode(QStringLiteral("AS")) << wordNode(QStringLiteral("ROWID"));
            continue;
        }
        if (!headings)
            continue;
        const int k = int(item.size());
        const bool aliased = k >= 2 && !item[k - 1].group && !item[k - 1].isWord("END")
            && (item[k - 1].tok.kind == Token::Word || item[k - 1].tok.kind == Token::Quoted)
            && (item[k - 2].isWord("AS") || item[k - 2].group
                || (item[k - 2].tok.kind != Token::Op));
        if (aliased || isPlainColumn(item) || (item.size() == 1 && item[0].isWord("ROWNUM"))
            || (!item.isEmpty() && item[0].isWord("RAISE"))) // a trigger's own
            continue;
        Node alias;
        alias.tok.kind = Token::Quoted;
        alias.tok.text = headingOf(item);
        item << wordNode(QStringLiteral("AS")) << alias;
    }
    out << joinWith(items, opNode(QStringLiteral(","))) << seg.mid(end);
    return out;
}

// ROWNUM in the select list numbers the rows (see numberRows); a SELECT
// that also groups or aggregates is refused, as Oracle refuses it. Leaves
// seg as it was on an error.
bool numberSelectList(Nodes &seg, OracleError *error)
{
    int listEnd = 1;
    while (listEnd < seg.size() && !seg[listEnd].isWord("FROM"))
        ++listEnd;
    QList<Nodes> items = splitAtComma(seg.mid(1, listEnd - 1));
    bool numbered = false;
    for (Nodes &item : items)
        numbered = numberRows(item, true) || numbered;
    if (!numbered)
        return true;
    bool grouped = false;
    for (const Node &n : seg)
        grouped = grouped || n.isWord("GROUP");
    if (grouped || callsSetFunction(seg)) {
        *error = grouped ? OracleError::make(979, QStringLiteral("not a GROUP BY expression"))
                         : OracleError::make(937, QStringLiteral("not a single-group group function"));
        return false;
    }
    Nodes rebuilt = seg.mid(0, 1);
    rebuilt << joinWith(items, opNode(QStringLiteral(","))) << seg.mid(listEnd);
    seg = rebuilt;
    return true;
}

// Where the FROM, the WHERE and the end of its condition are in one SELECT.
struct WhereClause
{
    int fromAt = -1;
    int whereAt = -1;
    int whereEnd = -1;
};

std::optional<WhereClause> findWhere(const Nodes &seg)
{
    WhereClause w;
    for (int i = 0; i < seg.size(); ++i) {
        if (w.fromAt < 0 && seg[i].isWord("FROM"))
            w.fromAt = i;
        else if (w.fromAt >= 0 && seg[i].isWord("WHERE")) {
            w.whereAt = i;
            break;
        }
    }
    if (w.whereAt < 0)
        return std::nullopt;
    w.whereEnd = w.whereAt + 1;
    while (w.whereEnd < seg.size() && !isClauseWord(seg[w.whereEnd]))
        ++w.whereEnd;
    return w;
}

// The conditions ANDed in the WHERE; with an OR anywhere, the whole of it.
QList<Nodes> whereConditions(const Nodes &seg, const WhereClause &w)
{
    const Nodes where = seg.mid(w.whereAt + 1, w.whereEnd - w.whereAt - 1);
    bool hasOr = false;
    for (const Node &n : where)
        hasOr = hasOr || n.isWord("OR");
    return hasOr ? QList<Nodes>{where} : splitAtWord(where, "AND", true);
}

// What the WHERE says beyond plain conditions: a ROWNUM limit and the (+)
// outer joins.
struct Marks
{
    std::optional<qint64> limit;
    QList<std::pair<QString, Nodes>> marked; // optional table alias and a (+) condition, as written

    QList<Nodes> joinsOf(const QString &alias) const
    {
        QList<Nodes> conditions;
        for (const auto &[optional, cond] : marked) {
            if (optional == alias)
                conditions.append(cond);
        }
        return conditions;
    }
};

// Takes the ROWNUM limits and the (+) conditions out of conds (each leaves
// an always-true condition in its place). A condition that marks two
// tables is ORA-01468, one ORed with another ORA-01719.
Marks collectMarks(QList<Nodes> &conds, OracleError *error)
{
    Marks marks;
    for (Nodes &cond : conds) {
        if (auto l = rownumLimit(cond)) {
            if (*l >= 0)
                marks.limit = marks.limit ? std::min(*marks.limit, *l) : *l;
            cond = alwaysTrue();
            continue;
        }
        QString alias;
        bool marked = false, ored = false;
        for (int k = 0; k < cond.size(); ++k) {
            const Node &n = cond[k];
            ored = ored || n.isWord("OR");
            if (n.group && n.kids.size() == 1 && n.kids[0].isOp("+")) {
                const QString table = k >= 3 && cond[k - 2].isOp(".") && cond[k - 3].isWordKind()
                    ? cond[k - 3].tok.text.toUpper() : QString();
                if (marked && table != alias) {
                    *error = OracleError::make(1468, QStringLiteral("a predicate may reference only one outer-joined table"));
                    return marks;
                }
                alias = table;
                marked = true;
                cond.removeAt(k);
                --k;
            }
        }
        if (marked && ored) {
            *error = OracleError::make(1719, QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"));
            return marks;
        }
        if (!alias.isEmpty()) {
            marks.marked.append({alias, cond});
            cond = alwaysTrue();
        }
    }
    return marks;
}

// The FROM list with each table a (+) marks as optional LEFT JOINed on its
// conditions. A condition that joins nothing goes back to conds.
Nodes joinMarkedTables(const Nodes &from, const Marks &marks, QList<Nodes> *conds)
{
    if (marks.marked.isEmpty())
        return from;
    QList<Nodes> items = splitAtComma(from);
    QList<Nodes> base;
    Nodes joined;
    QSet<QString> placed;
    for (const Nodes &item : items) {
        const QString alias = fromItemAlias(item);
        const QList<Nodes> joins = marks.joinsOf(alias);
        if (joins.isEmpty()) {
            base.append(item);
            continue;
        }
        placed.insert(alias);
        joined << wordNode(QStringLiteral("LEFT")) << wordNode(QStringLiteral("JOIN"));
        joined << item << wordNode(QStringLiteral("ON"));
        joined << joinWith(joins, wordNode(QStringLiteral("AND")));
    }
    Nodes out = from;
    if (base.isEmpty())
        placed.clear(); // nothing to join onto: Oracle filters as without (+)
    else
        out = joinWith(base, opNode(QStringLiteral(","))) + joined;
    // A condition that joins nothing stays a condition (and the database
    // names a table it does not know); it is never dropped.
    for (const auto &[alias, cond] : std::as_const(marks.marked)) {
        if (!placed.contains(alias))
            conds->append(cond);
    }
    return out;
}

// The pieces of one SELECT a limit is put around.
struct LimitedSelect
{
    const Nodes &seg;
    const WhereClause &where;
    const Nodes &from;
    const Nodes &condition;
    qint64 limit;
};

// Several tables: the first rows of their join, by their row keys.
Nodes limitJoinedRows(const LimitedSelect &s, const QList<Nodes> &items)
{
    Nodes out = s.seg.mid(0, s.where.fromAt + 1);
    Node keys;
    keys.group = true;
    Nodes inner{wordNode(QStringLiteral("SELECT"))};
    QList<Nodes> columns;
    for (const Nodes &item : items) {
        Node alias;
        alias.tok.kind = Token::Quoted;
        alias.tok.text = fromItemAlias(item);
        columns.append({alias, opNode(QStringLiteral(".")), wordNode(QStringLiteral("ROWID"))});
    }
    keys.kids = joinWith(columns, opNode(QStringLiteral(",")));
    inner << keys.kids << wordNode(QStringLiteral("FROM")) << s.from << s.seg[s.where.whereAt] << s.condition
          << wordNode(QStringLiteral("LIMIT")) << numberNode(s.limit)
          << wordNode(QStringLiteral("OFFSET")) << numberNode(0);
    Node innerGroup;
    innerGroup.group = true;
    innerGroup.kids = inner;
    out << s.from << s.seg[s.where.whereAt] << keys << wordNode(QStringLiteral("IN")) << innerGroup;
    out << s.seg.mid(s.where.whereEnd);
    return out;
}

// One FROM item: read from its first rows, under the item's own name.
Nodes limitSingleSource(const LimitedSelect &s, const Nodes &item)
{
    Nodes out = s.seg.mid(0, s.where.fromAt + 1);
    Node inner;
    inner.group = true;
    inner.kids << wordNode(QStringLiteral("SELECT")) << opNode(QStringLiteral("*"))
               << wordNode(QStringLiteral("FROM")) << item << s.seg[s.where.whereAt] << s.condition
               << wordNode(QStringLiteral("LIMIT")) << numberNode(s.limit)
               // without OFFSET the engine may drop the sort of an inner
               // subquery and limit other rows
               << wordNode(QStringLiteral("OFFSET")) << numberNode(0);
    out << inner;
    const QString alias = fromItemAlias(item);
    if (!alias.isEmpty()) {
        Node name;
        name.tok.kind = Token::Quoted;
        name.tok.text = alias;
        out << name;
    }
    out << s.seg.mid(s.where.whereEnd);
    return out;
}

// Oracle numbers the rows before grouping, aggregating, sorting and before
// the other SELECTs of a UNION: limit the one FROM item (or the join of
// plain tables) first. Anything else is ORA-03001.
Nodes limitBeforeShaping(const LimitedSelect &s, bool outerJoined, OracleError *error)
{
    const QList<Nodes> items = splitAtComma(s.from);
    bool tables = !outerJoined;
    for (const Nodes &item : items)
        tables = tables && !item.isEmpty() && item[0].isWordKind() && !fromItemAlias(item).isEmpty();
    if (items.size() > 1 && tables)
        return limitJoinedRows(s, items);
    if (items.size() != 1 || outerJoined) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature"));
        return s.seg;
    }
    return limitSingleSource(s, items[0]);
}

// One SELECT of this level: Oracle's (+) outer joins and ROWNUM limits.
Nodes rewriteSelect(const Nodes &input, bool compound, OracleError *error)
{
    Nodes seg = nameRowids(input);
    if (!numberSelectList(seg, error))
        return seg;
    const std::optional<WhereClause> where = findWhere(seg);
    if (!where)
        return seg;
    QList<Nodes> conds = whereConditions(seg, *where);
    const Marks marks = collectMarks(conds, error);
    if (error->isError())
        return seg;
    const Nodes from = joinMarkedTables(seg.mid(where->fromAt + 1, where->whereAt - where->fromAt - 1), marks, &conds);
    const Nodes condition = joinWith(conds, wordNode(QStringLiteral("AND")));
    if (marks.limit && (compound || shapesRows(seg)))
        return limitBeforeShaping({seg, *where, from, condition, *marks.limit}, !marks.marked.isEmpty(), error);
    Nodes out = seg.mid(0, where->fromAt + 1);
    out << from << seg[where->whereAt] << condition;
    out << seg.mid(where->whereEnd);
    if (marks.limit)
        out << wordNode(QStringLiteral("LIMIT")) << numberNode(*marks.limit);
    return out;
}

} // namespace

void nameHeadings(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            nameHeadings(n.kids);
    }
    eachSelect(nodes, [](const Nodes &select) { return nameRowids(select, true); });
}

void rewriteLevel(Nodes &nodes, OracleError *error)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteLevel(n.kids, error);
    }
    int first = -1;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isWord("SELECT")) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    Nodes out = nodes.mid(0, first);
    int start = first;
    bool compound = false;
    for (const Node &n : nodes)
        compound = compound || isSetOperator(n);
    for (int i = first; i <= nodes.size(); ++i) {
        if (i == nodes.size() || isSetOperator(nodes[i])) {
            out << rewriteSelect(nodes.mid(start, i - start), compound, error);
            if (i == nodes.size())
                break;
            // the operator, ALL, then the next SELECT
            int j = i + 1;
            out << nodes[i];
            while (j < nodes.size() && !nodes[j].isWord("SELECT") && !nodes[j].group)
                out << nodes[j++];
            start = j;
            i = j - 1;
        }
    }
    nodes = out;
}

} // namespace hostdb::detail
