#include "hostdb/Translator.h"

#include "hostdb/OracleDecimal.h"

#include <QDate>
#include <QRegularExpression>

#include <QHash>
#include <QSet>

#include <cmath>
#include <functional>

#include <optional>

namespace hostdb {

OracleError OracleError::make(int code, const QString &message)
{
    OracleError e;
    e.code = code;
    e.text = QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(message);
    return e;
}

namespace {

// ---------------------------------------------------------------- routines

struct Routine
{
    const char *name;
    bool procedure;
};

const Routine routines[] = {
    {"KORVO.PKG_KORVO.GET_EMPRESA", false},
    {"KORVO.PKG_KORVO.GET_NO_INSERT", false},
    {"KORVO.PKG_KORVO.GET_NO_UPDATE", false},
    {"KORVO.PKG_KORVO.GET_NO_DELETE", false},
    {"KORVO.PKG_ERRO.MENSAGEM_ERRO", false},
    {"KORVO.PKG_KORVO.SET_EMPRESA", true},
    {"KORVO.SET_NLS_PARAMETERS", true},
    {"KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", true},
    {"KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", true},
};

const Routine *findRoutine(const QString &name)
{
    for (const Routine &r : routines) {
        if (name == QLatin1String(r.name))
            return &r;
    }
    return nullptr;
}

// ---------------------------------------------------------------- tokens

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
        || c == QLatin1Char('#');
}

// ---------------------------------------------------------------- tree

struct Node
{
    Token tok;
    bool group = false; // "( kids )"
    QList<Node> kids;

    bool isWord(const char *w) const
    {
        return !group && tok.kind == Token::Word
            && tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const
    {
        return !group && tok.kind == Token::Op && tok.text == QLatin1String(op);
    }
    bool isWordKind() const { return !group && tok.kind == Token::Word; }
};

using Nodes = QList<Node>;

Node wordNode(const QString &w)
{
    Node n;
    n.tok.kind = Token::Word;
    n.tok.text = w;
    return n;
}

Node opNode(const QString &op)
{
    Node n;
    n.tok.kind = Token::Op;
    n.tok.text = op;
    return n;
}

Node numberNode(qint64 v)
{
    Node n;
    n.tok.kind = Token::Number;
    n.tok.text = QString::number(v);
    return n;
}

Node emptyGroup()
{
    Node n;
    n.group = true;
    return n;
}

bool buildTree(const QList<Token> &tokens, int &i, Nodes &out, bool nested, OracleError *error)
{
    while (i < tokens.size()) {
        const Token &t = tokens.at(i);
        if (t.kind == Token::Space || t.kind == Token::Comment) {
            ++i;
            continue;
        }
        if (t.kind == Token::Op && t.text == QLatin1String("(")) {
            ++i;
            Node g;
            g.group = true;
            if (!buildTree(tokens, i, g.kids, true, error))
                return false;
            out.append(g);
            continue;
        }
        if (t.kind == Token::Op && t.text == QLatin1String(")")) {
            if (!nested) {
                *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
                return false;
            }
            ++i;
            return true;
        }
        Node n;
        n.tok = t;
        out.append(n);
        ++i;
    }
    if (nested) {
        *error = OracleError::make(907, QStringLiteral("missing right parenthesis"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- rewriting

// Oracle's package routines become SQLite function calls; SYSDATE a call.
void mapNames(Nodes &nodes)
{
    for (int i = 0; i < nodes.size(); ++i) {
        Node &n = nodes[i];
        if (n.group) {
            mapNames(n.kids);
            continue;
        }
        if (n.tok.kind != Token::Word)
            continue;
        // Longest dotted chain of plain words starting here (at most three).
        QStringList parts{n.tok.text.toUpper()};
        int j = i + 1;
        while (parts.size() < 3 && j + 1 < nodes.size() && nodes[j].isOp(".")
               && nodes[j + 1].isWordKind()) {
            parts << nodes[j + 1].tok.text.toUpper();
            j += 2;
        }
        bool mapped = false;
        for (int len = parts.size(); len >= 2 && !mapped; --len) {
            const QString name = parts.mid(0, len).join(QLatin1Char('.'));
            const Routine *r = findRoutine(name);
            if (!r || r->procedure)
                continue;
            const int end = i + 2 * (len - 1) + 1;
            nodes.remove(i + 1, end - i - 1);
            nodes[i].tok.text = sqlFunctionName(name);
            if (i + 1 >= nodes.size() || !nodes[i + 1].group)
                nodes.insert(i + 1, emptyGroup());
            mapped = true;
        }
        if (mapped)
            continue;
        const bool qualified = i > 0 && nodes[i - 1].isOp(".");
        // Before the insert below, which moves the list and leaves n dangling.
        if (!qualified && n.isWord("MINUS"))
            n.tok.text = QStringLiteral("EXCEPT");
        if (!qualified && n.isWord("SYSDATE") && (i + 1 >= nodes.size() || !nodes[i + 1].group))
            nodes.insert(i + 1, emptyGroup());
    }
}

bool isClauseWord(const Node &n)
{
    static const char *const words[] = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER",
                                        "CONNECT", "START", "FOR", "UNION", "INTERSECT",
                                        "MINUS", "EXCEPT", "LIMIT"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

bool isSetOperator(const Node &n)
{
    return n.isWord("UNION") || n.isWord("INTERSECT") || n.isWord("MINUS") || n.isWord("EXCEPT");
}

QList<Nodes> splitAtWord(const Nodes &nodes, const char *word, bool respectBetween)
{
    QList<Nodes> parts(1);
    bool betweenPending = false;
    for (const Node &n : nodes) {
        if (respectBetween && n.isWord("BETWEEN"))
            betweenPending = true;
        if (n.isWord(word)) {
            if (betweenPending) {
                betweenPending = false;
            } else {
                parts.append(Nodes());
                continue;
            }
        }
        parts.last().append(n);
    }
    return parts;
}

QList<Nodes> splitAtComma(const Nodes &nodes)
{
    QList<Nodes> parts(1);
    for (const Node &n : nodes) {
        if (n.isOp(",")) {
            parts.append(Nodes());
            continue;
        }
        parts.last().append(n);
    }
    return parts;
}

Nodes joinWith(const QList<Nodes> &parts, const Node &sep)
{
    Nodes out;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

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

void rewriteLevel(Nodes &nodes, OracleError *error);

SqlText emitNodes(const Nodes &nodes);

bool isArithmetic(const Node &n)
{
    return n.isOp("+") || n.isOp("-") || n.isOp("*") || n.isOp("/");
}

// True for a node that can end an operand (so an operator after it is binary).
bool endsOperand(const Node &n)
{
    return n.group || (n.tok.kind != Token::Op && !isClauseWord(n));
}

// True when the nodes call an aggregate outside any subquery.
bool hasAggregate(const Nodes &nodes)
{
    static const char *const aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group && !(n.kids.size() > 0 && n.kids[0].isWord("SELECT")) && hasAggregate(n.kids))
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
        if (n.isWord("GROUP") || n.isWord("ORDER") || n.isWord("HAVING"))
            return true;
    }
    return hasAggregate(seg);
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

// A select-list item that is the bare ROWID pseudo-column keeps that name
// (the engine would report the key column's name instead).
Nodes nameRowids(const Nodes &seg)
{
    int fromAt = -1;
    for (int i = 0; i < seg.size() && fromAt < 0; ++i) {
        if (seg[i].isWord("FROM"))
            fromAt = i;
    }
    const int end = fromAt < 0 ? int(seg.size()) : fromAt;
    Nodes out = seg.mid(0, 1); // SELECT
    QList<Nodes> items = splitAtComma(seg.mid(1, end - 1));
    for (Nodes &item : items) {
        const bool bare = (item.size() == 1 && item[0].isWord("ROWID"))
            || (item.size() == 3 && item[0].isWordKind() && item[1].isOp(".") && item[2].isWord("ROWID"));
        if (bare)
            item << wordNode(QStringLiteral("AS")) << wordNode(QStringLiteral("ROWID"));
        // A concatenation or arithmetic becomes a function call below; keep
        // Oracle's name for it ("A||B", "A-1") when it has no alias.
        bool concat = false;
        for (int k = 1; k < item.size(); ++k)
            concat = concat || item[k].isOp("||") || (isArithmetic(item[k]) && endsOperand(item[k - 1]));
        const int k = int(item.size());
        const bool aliased = k >= 2 && !item[k - 1].group
            && (item[k - 1].tok.kind == Token::Word || item[k - 1].tok.kind == Token::Quoted)
            && (item[k - 2].isWord("AS") || item[k - 2].group
                || (item[k - 2].tok.kind != Token::Op));
        if (concat && !aliased) {
            Node alias;
            alias.tok.kind = Token::Quoted;
            alias.tok.text = emitNodes(item).sql;
            item << wordNode(QStringLiteral("AS")) << alias;
        }
    }
    out << joinWith(items, opNode(QStringLiteral(","))) << seg.mid(end);
    return out;
}

// One SELECT of this level: Oracle's (+) outer joins and ROWNUM limits.
Nodes rewriteSelect(const Nodes &input, bool compound, OracleError *error)
{
    Nodes seg = nameRowids(input);
    {
        int listEnd = 1;
        while (listEnd < seg.size() && !seg[listEnd].isWord("FROM"))
            ++listEnd;
        QList<Nodes> items = splitAtComma(seg.mid(1, listEnd - 1));
        bool numbered = false;
        for (Nodes &item : items)
            numbered = numberRows(item, true) || numbered;
        if (numbered) {
            bool grouped = false;
            for (const Node &n : seg)
                grouped = grouped || n.isWord("GROUP");
            if (grouped || hasAggregate(seg)) {
                *error = grouped ? OracleError::make(979, QStringLiteral("not a GROUP BY expression"))
                                 : OracleError::make(937, QStringLiteral("not a single-group group function"));
                return seg;
            }
            Nodes rebuilt = seg.mid(0, 1);
            rebuilt << joinWith(items, opNode(QStringLiteral(","))) << seg.mid(listEnd);
            seg = rebuilt;
        }
    }
    int fromAt = -1, whereAt = -1;
    for (int i = 0; i < seg.size(); ++i) {
        if (fromAt < 0 && seg[i].isWord("FROM"))
            fromAt = i;
        else if (fromAt >= 0 && seg[i].isWord("WHERE")) {
            whereAt = i;
            break;
        }
    }
    if (whereAt < 0)
        return seg;
    int whereEnd = whereAt + 1;
    while (whereEnd < seg.size() && !isClauseWord(seg[whereEnd]))
        ++whereEnd;

    const Nodes where = seg.mid(whereAt + 1, whereEnd - whereAt - 1);
    bool hasOr = false;
    for (const Node &n : where)
        hasOr = hasOr || n.isWord("OR");
    QList<Nodes> conds = hasOr ? QList<Nodes>{where} : splitAtWord(where, "AND", true);

    std::optional<qint64> limit;
    QList<std::pair<QString, Nodes>> marked; // optional table alias and a (+) condition, as written
    const auto joinsOf = [&marked](const QString &alias) {
        QList<Nodes> conditions;
        for (const auto &[optional, cond] : marked) {
            if (optional == alias)
                conditions.append(cond);
        }
        return conditions;
    };
    for (Nodes &cond : conds) {
        if (auto l = rownumLimit(cond)) {
            if (*l >= 0)
                limit = limit ? std::min(*limit, *l) : *l;
            cond = alwaysTrue();
            continue;
        }
        QString alias;
        for (int k = 0; k < cond.size(); ++k) {
            const Node &n = cond[k];
            if (n.group && n.kids.size() == 1 && n.kids[0].isOp("+")) {
                if (k >= 3 && cond[k - 2].isOp(".") && cond[k - 3].isWordKind())
                    alias = cond[k - 3].tok.text.toUpper();
                cond.removeAt(k);
                --k;
            }
        }
        if (!alias.isEmpty()) {
            marked.append({alias, cond});
            cond = alwaysTrue();
        }
    }

    Nodes from = seg.mid(fromAt + 1, whereAt - fromAt - 1);
    if (!marked.isEmpty()) {
        QList<Nodes> items = splitAtComma(from);
        QList<Nodes> base;
        Nodes joined;
        QSet<QString> placed;
        for (const Nodes &item : items) {
            const QString alias = fromItemAlias(item);
            const QList<Nodes> joins = joinsOf(alias);
            if (joins.isEmpty()) {
                base.append(item);
                continue;
            }
            placed.insert(alias);
            joined << wordNode(QStringLiteral("LEFT")) << wordNode(QStringLiteral("JOIN"));
            joined << item << wordNode(QStringLiteral("ON"));
            joined << joinWith(joins, wordNode(QStringLiteral("AND")));
        }
        if (base.isEmpty())
            placed.clear(); // nothing to join onto: Oracle filters as without (+)
        else
            from = joinWith(base, opNode(QStringLiteral(","))) + joined;
        // A condition that joins nothing stays a condition (and the database
        // names a table it does not know); it is never dropped.
        for (const auto &[alias, cond] : std::as_const(marked)) {
            if (!placed.contains(alias))
                conds.append(cond);
        }
    }

    Nodes out = seg.mid(0, fromAt + 1);
    const Nodes condition = joinWith(conds, wordNode(QStringLiteral("AND")));
    if (limit && (compound || shapesRows(seg))) {
        // Oracle numbers the rows before grouping, aggregating, sorting and
        // before the other SELECTs of a UNION: limit the one FROM item first.
        const QList<Nodes> items = splitAtComma(from);
        bool tables = marked.isEmpty();
        for (const Nodes &item : items)
            tables = tables && !item.isEmpty() && item[0].isWordKind() && !fromItemAlias(item).isEmpty();
        if (items.size() > 1 && tables) {
            // Several tables: the first rows of their join, by their row keys.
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
            inner << keys.kids << wordNode(QStringLiteral("FROM")) << from << seg[whereAt] << condition
                  << wordNode(QStringLiteral("LIMIT")) << numberNode(*limit)
                  << wordNode(QStringLiteral("OFFSET")) << numberNode(0);
            Node innerGroup;
            innerGroup.group = true;
            innerGroup.kids = inner;
            out << from << seg[whereAt] << keys << wordNode(QStringLiteral("IN")) << innerGroup;
            out << seg.mid(whereEnd);
            return out;
        }
        if (items.size() != 1 || !marked.isEmpty()) {
            *error = OracleError::make(3001, QStringLiteral("unimplemented feature"));
            return seg;
        }
        Node inner;
        inner.group = true;
        inner.kids << wordNode(QStringLiteral("SELECT")) << opNode(QStringLiteral("*"))
                   << wordNode(QStringLiteral("FROM")) << items[0] << seg[whereAt] << condition
                   << wordNode(QStringLiteral("LIMIT")) << numberNode(*limit)
                   // without OFFSET the engine may drop the sort of an inner
                   // subquery and limit other rows
                   << wordNode(QStringLiteral("OFFSET")) << numberNode(0);
        out << inner;
        const QString alias = fromItemAlias(items[0]);
        if (!alias.isEmpty()) {
            Node name;
            name.tok.kind = Token::Quoted;
            name.tok.text = alias;
            out << name;
        }
        out << seg.mid(whereEnd);
        return out;
    }
    out << from << seg[whereAt] << condition;
    out << seg.mid(whereEnd);
    if (limit)
        out << wordNode(QStringLiteral("LIMIT")) << numberNode(*limit);
    return out;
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

// Oracle's || skips NULL operands ('a' || NULL is 'a'); SQLite's gives NULL.
// Each chain "x || y || z" becomes HOSTDB_CONCAT(x, y, z). An operand is a
// product of primaries (|| binds looser than * and / in Oracle); a chain
// whose operands cannot be told apart (CASE ... END) is left as it is.
bool stopsOperand(const Node &n)
{
    static const char *const words[] = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "AS", "ON", "WHEN", "THEN", "ELSE",
        "END", "CASE", "LIKE", "IN", "IS", "BETWEEN", "BY", "ORDER", "GROUP", "HAVING",
        "DISTINCT", "ALL", "SET", "VALUES", "INTO", "UNION", "MINUS", "EXCEPT", "INTERSECT",
        "JOIN", "LEFT", "INNER", "OUTER", "ESCAPE", "ASC", "DESC", "LIMIT", "EXISTS"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

int primaryEnd(const Nodes &nodes, int i)
{
    if (i >= nodes.size())
        return -1;
    if (nodes[i].isOp("-") || nodes[i].isOp("+"))
        return primaryEnd(nodes, i + 1);
    const Node &n = nodes[i];
    if (n.group)
        return i + 1;
    switch (n.tok.kind) {
    case Token::String:
    case Token::Number:
    case Token::Bind:
        return i + 1;
    case Token::Word:
    case Token::Quoted: {
        if (stopsOperand(n))
            return -1;
        int j = i + 1;
        while (j + 1 < nodes.size() && nodes[j].isOp(".") && !nodes[j + 1].group
               && (nodes[j + 1].tok.kind == Token::Word || nodes[j + 1].tok.kind == Token::Quoted
                   || nodes[j + 1].isOp("*")))
            j += 2;
        if (j < nodes.size() && nodes[j].group && n.tok.kind == Token::Word)
            ++j; // a function call
        return j;
    }
    default:
        return -1;
    }
}

int operandEnd(const Nodes &nodes, int i)
{
    int e = primaryEnd(nodes, i);
    while (e > 0 && e + 1 < nodes.size() && (nodes[e].isOp("*") || nodes[e].isOp("/"))) {
        const int next = primaryEnd(nodes, e + 1);
        if (next < 0)
            break;
        e = next;
    }
    return e;
}

void rewriteConcatenation(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteConcatenation(n.kids);
    }
    int i = 0;
    while (i < nodes.size()) {
        const int first = operandEnd(nodes, i);
        if (first < 0) {
            ++i;
            continue;
        }
        QList<Nodes> operands{nodes.mid(i, first - i)};
        int j = first;
        while (j < nodes.size() && nodes[j].isOp("||")) {
            const int next = operandEnd(nodes, j + 1);
            if (next < 0) {
                operands.clear();
                break;
            }
            operands.append(nodes.mid(j + 1, next - j - 1));
            j = next;
        }
        if (operands.size() < 2) {
            i = operands.isEmpty() ? j + 1 : first;
            continue;
        }
        Node call;
        call.group = true;
        call.kids = joinWith(operands, opNode(QStringLiteral(",")));
        nodes.remove(i, j - i);
        nodes.insert(i, call);
        nodes.insert(i, wordNode(QStringLiteral("HOSTDB_CONCAT")));
        i += 2;
    }
}

// Oracle's + - * / become HOSTDB_ADD, _SUB, _MUL and _DIV calls: a DATE
// stored as text takes part as a DATE, a text that is no number raises
// ORA-01722 and a division by zero ORA-01476 (SQLite would answer 2025, 0
// and NULL). * and / bind tighter than + and -, each from the left.
Nodes call(const char *function, const Nodes &a, const Nodes &b)
{
    Node args;
    args.group = true;
    args.kids << a << opNode(QStringLiteral(",")) << b;
    return {wordNode(QLatin1String(function)), args};
}

Nodes foldArithmetic(QList<Nodes> operands, QList<QString> ops)
{
    for (const bool multiplicative : {true, false}) {
        for (int k = 0; k < ops.size();) {
            const bool mul = ops[k] == u"*" || ops[k] == u"/";
            if (mul != multiplicative) {
                ++k;
                continue;
            }
            const char *function = ops[k] == u"*" ? "HOSTDB_MUL"
                : ops[k] == u"/"                  ? "HOSTDB_DIV"
                : ops[k] == u"+"                  ? "HOSTDB_ADD"
                                                  : "HOSTDB_SUB";
            operands[k] = call(function, operands[k], operands[k + 1]);
            operands.removeAt(k + 1);
            ops.removeAt(k);
        }
    }
    return operands.first();
}

void rewriteArithmetic(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteArithmetic(n.kids);
    }
    int i = 0;
    while (i < nodes.size()) {
        const int first = primaryEnd(nodes, i);
        if (first < 0 || first >= nodes.size() || !isArithmetic(nodes[first])) {
            ++i;
            continue;
        }
        QList<Nodes> operands{nodes.mid(i, first - i)};
        QList<QString> ops;
        int j = first;
        while (j < nodes.size() && isArithmetic(nodes[j])) {
            const int next = primaryEnd(nodes, j + 1);
            if (next < 0)
                break;
            ops << nodes[j].tok.text;
            operands << nodes.mid(j + 1, next - j - 1);
            j = next;
        }
        if (ops.isEmpty()) {
            ++i;
            continue;
        }
        const Nodes folded = foldArithmetic(operands, ops);
        nodes.remove(i, j - i);
        for (int k = 0; k < folded.size(); ++k)
            nodes.insert(i + k, folded[k]);
        i += int(folded.size());
    }
}

// ---------------------------------------------------------------- dialect

// The functions the database answers, as Oracle does; any other is
// ORA-00904, as Oracle says of a function it does not know.
const char *const answeredFunctions[] = {
    "ABS", "ADD_MONTHS", "AVG", "CAST", "CEIL", "CHR", "COALESCE", "CONCAT", "COUNT", "DECODE",
    "EXTRACT", "FLOOR", "GREATEST", "INITCAP", "INSTR", "LAST_DAY", "LEAST", "LENGTH", "LOWER",
    "LPAD", "LTRIM", "MAX", "MIN", "MOD", "MONTHS_BETWEEN", "NULLIF", "NVL", "NVL2", "POWER",
    "REPLACE", "ROUND", "RPAD", "RTRIM", "SIGN", "SQRT", "SUBSTR", "SUM", "TO_CHAR", "TO_DATE",
    "TO_NUMBER", "TRANSLATE", "TRIM", "TRUNC", "UPPER"};

bool isAnswered(const QString &upperName)
{
    for (const char *f : answeredFunctions) {
        if (upperName == QLatin1String(f))
            return true;
    }
    return false;
}

// Words a parenthesis may follow without being a function call.
bool opensGroup(const Node &n)
{
    static const char *const words[] = {
        "IN", "EXISTS", "VALUES", "FROM", "JOIN", "ON", "AND", "OR", "NOT", "WHERE", "SELECT",
        "WHEN", "THEN", "ELSE", "AS", "BY", "HAVING", "UNION", "ALL", "MINUS", "INTERSECT",
        "EXCEPT", "SET", "ANY", "SOME", "USING", "CASE", "DISTINCT", "RETURNING", "LIKE",
        "BETWEEN", "IS", "WITH", "END", "PRIOR", "INTO", "TABLE", "OVER"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

// What Oracle refuses that SQLite would answer: unknown functions, a SELECT
// without FROM, LIMIT/OFFSET, SQLite's operators and keywords.
bool checkDialect(const Nodes &nodes, OracleError *error)
{
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group) {
            if (!checkDialect(n.kids, error))
                return false;
            continue;
        }
        const bool next = k + 1 < nodes.size();
        if (n.isWord("SELECT")) {
            bool from = false;
            for (int j = k + 1; j < nodes.size() && !from && !isSetOperator(nodes[j]); ++j)
                from = nodes[j].isWord("FROM");
            if (!from) {
                *error = OracleError::make(923, QStringLiteral("FROM keyword not found where expected"));
                return false;
            }
        }
        if ((n.isWord("LIMIT") || n.isWord("OFFSET")) && next && !nodes[k + 1].group
            && (nodes[k + 1].tok.kind == Token::Number || nodes[k + 1].tok.kind == Token::Bind)
            && !(k + 2 < nodes.size() && (nodes[k + 2].isWord("ROW") || nodes[k + 2].isWord("ROWS")))) {
            *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
            return false;
        }
        if (n.isWord("GLOB") || n.isWord("REGEXP") || n.isWord("MATCH") || n.isWord("ISNULL")
            || n.isWord("NOTNULL")) {
            *error = OracleError::make(920, QStringLiteral("invalid relational operator"));
            return false;
        }
        if (n.isWord("COLLATE")) {
            *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
            return false;
        }
        if (n.isOp("=") && next && nodes[k + 1].isOp("=")) {
            *error = OracleError::make(936, QStringLiteral("missing expression"));
            return false;
        }
        const bool qualified = k > 0 && nodes[k - 1].isOp(".");
        const bool called = next && nodes[k + 1].group;
        if (n.isWordKind() && called && !qualified && !opensGroup(n)
            && !(k > 0 && (nodes[k - 1].isWord("INTO") || nodes[k - 1].isWord("AS")))) {
            const QString name = n.tok.text.toUpper();
            if (!isAnswered(name)) {
                *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(name));
                return false;
            }
            static const char *const aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
            const qsizetype args = splitAtComma(nodes[k + 1].kids).size();
            if ((name == u"CONCAT" || name == u"NULLIF") && args != 2) {
                *error = OracleError::make(909, QStringLiteral("invalid number of arguments"));
                return false;
            }
            for (const char *a : aggregates) {
                if (name == QLatin1String(a) && args != 1) {
                    *error = OracleError::make(909, QStringLiteral("invalid number of arguments"));
                    return false;
                }
            }
        }
    }
    return true;
}

// Characters Oracle's SQL has no use for (SQLite's backquotes, brackets,
// ?, @, $, %, &, |, ~ among them).
bool checkCharacters(const QList<Token> &tokens, OracleError *error)
{
    static const char *const allowed[] = {"(", ")", ",", ".", ";", "+", "-", "*", "/", "=", "<",
                                          ">", "<>", "<=", ">=", "!=", "||", ":=", "=>"};
    for (const Token &t : tokens) {
        if (t.kind != Token::Op)
            continue;
        bool ok = false;
        for (const char *a : allowed)
            ok = ok || t.text == QLatin1String(a);
        if (!ok) {
            *error = OracleError::make(911, QStringLiteral("invalid character"));
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- forms

Node stringNode(const QString &text)
{
    Node n;
    n.tok.kind = Token::String;
    n.tok.text = text;
    return n;
}

Node callNode(const QString &function, const QList<Nodes> &args, Nodes *out)
{
    out->append(wordNode(function));
    Node g;
    g.group = true;
    g.kids = joinWith(args, opNode(QStringLiteral(",")));
    return g;
}

// DATE 'YYYY-MM-DD': checked here, as Oracle checks it when it parses.
bool ansiDate(const QString &text, QString *stored, OracleError *error)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        *error = OracleError::make(1861, QStringLiteral("literal does not match format string"));
        return false;
    }
    const int year = m.captured(1).toInt(), month = m.captured(2).toInt(), day = m.captured(3).toInt();
    if (month < 1 || month > 12) {
        *error = OracleError::make(1843, QStringLiteral("not a valid month"));
        return false;
    }
    if (year == 0) {
        *error = OracleError::make(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
        return false;
    }
    const QDate date(year, month, day);
    if (!date.isValid()) {
        *error = OracleError::make(1847, QStringLiteral("day of month must be between 1 and last day of month"));
        return false;
    }
    *stored = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    return true;
}

// CAST(x AS type): HOSTDB_CAST(x, kind, size, scale).
bool castCall(const Nodes &kids, Nodes *call, OracleError *error)
{
    int as = -1;
    for (int k = int(kids.size()) - 1; k > 0 && as < 0; --k) {
        if (kids[k].isWord("AS"))
            as = k;
    }
    const auto invalid = [error](int code, const char *text) {
        *error = OracleError::make(code, QLatin1String(text));
        return false;
    };
    if (as < 1 || as + 1 >= kids.size() || !kids[as + 1].isWordKind())
        return invalid(936, "missing expression");
    const QString type = kids[as + 1].tok.text.toUpper();
    QList<Nodes> sizes;
    if (as + 2 < kids.size()) {
        if (!kids[as + 2].group || as + 3 != kids.size())
            return invalid(907, "missing right parenthesis");
        sizes = splitAtComma(kids[as + 2].kids);
        for (const Nodes &size : sizes) {
            if (size.size() != 1 || size[0].group || size[0].tok.kind != Token::Number)
                return invalid(1727, "numeric precision specifier is out of range (1 to 38)");
        }
    }
    QString kind;
    Nodes first{wordNode(QStringLiteral("NULL"))}, second{wordNode(QStringLiteral("NULL"))};
    if (type == u"NUMBER" || type == u"NUMERIC" || type == u"DECIMAL" || type == u"DEC") {
        kind = QStringLiteral("NUMBER");
        if (sizes.size() > 2)
            return invalid(907, "missing right parenthesis");
        if (sizes.size() > 0)
            first = sizes[0];
        if (sizes.size() > 1)
            second = sizes[1];
        else if (sizes.size() == 1)
            second = {numberNode(0)};
        if (sizes.size() > 0) {
            const int precision = first[0].tok.text.toInt();
            if (precision < 1 || precision > 38)
                return invalid(1727, "numeric precision specifier is out of range (1 to 38)");
        }
    } else if (type == u"INTEGER" || type == u"INT" || type == u"SMALLINT") {
        if (!sizes.isEmpty())
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("NUMBER");
        first = {numberNode(38)};
        second = {numberNode(0)};
    } else if (type == u"FLOAT" || type == u"REAL") {
        kind = QStringLiteral("NUMBER");
    } else if (type == u"VARCHAR2" || type == u"VARCHAR" || type == u"NVARCHAR2") {
        if (sizes.isEmpty())
            return invalid(906, "missing left parenthesis");
        if (sizes.size() != 1)
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("VARCHAR2");
        first = sizes[0];
    } else if (type == u"CHAR" || type == u"NCHAR") {
        if (sizes.size() > 1)
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("CHAR");
        first = sizes.isEmpty() ? Nodes{numberNode(1)} : sizes[0];
    } else if (type == u"DATE") {
        if (!sizes.isEmpty())
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("DATE");
    } else {
        return invalid(902, "invalid datatype");
    }
    const Node args = callNode(QStringLiteral("HOSTDB_CAST"),
                               {kids.mid(0, as), Nodes{stringNode(kind)}, first, second}, call);
    call->append(args);
    return true;
}

// Oracle's forms SQLite writes otherwise: ANSI DATE literals, EXTRACT and
// CAST become functions of the database.
bool rewriteForms(Nodes &nodes, OracleError *error)
{
    for (int k = 0; k < nodes.size(); ++k) {
        Node &n = nodes[k];
        if (n.group) {
            if (!rewriteForms(n.kids, error))
                return false;
            continue;
        }
        const bool qualified = k > 0 && nodes[k - 1].isOp(".");
        if (qualified || !n.isWordKind() || k + 1 >= nodes.size())
            continue;
        Node &next = nodes[k + 1];
        if (n.isWord("DATE") && !next.group && next.tok.kind == Token::String) {
            QString stored;
            if (!ansiDate(next.tok.text, &stored, error))
                return false;
            // the literal itself stays as written
            Nodes call;
            const Node args = callNode(QStringLiteral("TO_DATE"),
                                       {Nodes{next}, Nodes{stringNode(QStringLiteral("YYYY-MM-DD"))}}, &call);
            nodes[k] = call[0];
            nodes[k + 1] = args;
            continue;
        }
        if (n.isWord("EXTRACT") && next.group) {
            const Nodes &kids = next.kids;
            if (kids.size() < 3 || !kids[0].isWordKind() || !kids[1].isWord("FROM")) {
                *error = OracleError::make(907, QStringLiteral("missing right parenthesis"));
                return false;
            }
            static const char *const fields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
            bool known = false;
            for (const char *f : fields)
                known = known || kids[0].isWord(f);
            if (!known) {
                *error = OracleError::make(907, QStringLiteral("missing right parenthesis"));
                return false;
            }
            Nodes call;
            const Node args = callNode(QStringLiteral("HOSTDB_EXTRACT"),
                                       {Nodes{stringNode(kids[0].tok.text.toUpper())}, kids.mid(2)}, &call);
            nodes[k] = call[0];
            nodes[k + 1] = args;
            continue;
        }
        if (n.isWord("CAST") && next.group) {
            Nodes call;
            if (!castCall(next.kids, &call, error))
                return false;
            nodes[k] = call[0];
            nodes[k + 1] = call[1];
        }
    }
    return true;
}

// A number literal a double cannot hold (more than 15 digits, an integer
// beyond 64 bits) is read by the database as Oracle's decimal.
void rewriteNumberLiterals(Nodes &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        Node &n = nodes[k];
        if (n.group) {
            rewriteNumberLiterals(n.kids);
            continue;
        }
        if (n.tok.kind != Token::Number)
            continue;
        const QByteArray text = n.tok.text.toLatin1();
        const auto d = OracleDecimal::fromText(std::string_view(text.constData(), size_t(text.size())));
        if (!d || d->fitsInt64() || d->significantDigits() <= 15)
            continue;
        Node args;
        args.group = true;
        args.kids << stringNode(n.tok.text);
        nodes[k] = wordNode(QStringLiteral("TO_NUMBER"));
        nodes.insert(k + 1, args);
        ++k;
    }
}

bool isComparison(const Node &n)
{
    return n.isOp("=") || n.isOp("<>") || n.isOp("!=") || n.isOp("<") || n.isOp(">")
        || n.isOp("<=") || n.isOp(">=");
}

// A column reference: name, alias.name or schema.table.name.
bool isColumn(const Nodes &nodes, int from, int to)
{
    if (to - from < 1 || (to - from) % 2 == 0)
        return false;
    for (int k = from; k < to; ++k) {
        const Node &n = nodes[k];
        const bool name = !n.group && (n.tok.kind == Token::Quoted || (n.tok.kind == Token::Word && !n.isWord("NULL")));
        if ((k - from) % 2 == 0 ? !name : !n.isOp("."))
            return false;
    }
    return true;
}

bool startsOperand(const Nodes &nodes, int i)
{
    if (i == 0)
        return true;
    const Node &before = nodes[i - 1];
    if (before.group)
        return false;
    if (before.tok.kind == Token::Op)
        return !before.isOp(".");
    return stopsOperand(before) || opensGroup(before) || isClauseWord(before);
}

// The tables a statement reads, by the names its columns use for them:
// alias, table name, schema.table.
using Tables = QList<std::pair<QString, QString>>; // name used, table

void collectTables(const Nodes &nodes, Tables *out)
{
    bool inFrom = false;
    bool expectTable = false;
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group) {
            collectTables(n.kids, out);
            expectTable = false;
            continue;
        }
        if (n.isWord("FROM") || n.isWord("JOIN") || n.isWord("UPDATE") || n.isWord("INTO")) {
            inFrom = true;
            expectTable = true;
            continue;
        }
        if (isClauseWord(n) || n.isWord("ON") || n.isWord("SET") || n.isWord("VALUES")) {
            inFrom = n.isWord("ON") ? inFrom : false;
            expectTable = false;
            continue;
        }
        if (inFrom && n.isOp(",")) {
            expectTable = true;
            continue;
        }
        if (!expectTable || !n.isWordKind())
            continue;
        QStringList parts{n.tok.text.toUpper()};
        int j = k + 1;
        while (j + 1 < nodes.size() && nodes[j].isOp(".") && nodes[j + 1].isWordKind()) {
            parts << nodes[j + 1].tok.text.toUpper();
            j += 2;
        }
        const QString table = parts.join(QLatin1Char('.'));
        out->append({table, table});
        out->append({parts.last(), table});
        if (j < nodes.size() && !nodes[j].group
            && (nodes[j].tok.kind == Token::Quoted || nodes[j].isWordKind()) && !stopsOperand(nodes[j])
            && !isClauseWord(nodes[j]) && !nodes[j].isWord("LEFT") && !nodes[j].isWord("INNER")
            && !nodes[j].isWord("SET"))
            out->append({nodes[j].tok.kind == Token::Quoted ? nodes[j].tok.text : nodes[j].tok.text.toUpper(), table});
        expectTable = false;
        k = j - 1;
    }
}

Tables tablesOf(const Nodes &nodes)
{
    Tables out;
    collectTables(nodes, &out);
    return out;
}

// What the column reference nodes[from, to) holds, when the tables say.
ColumnKind kindOf(const Nodes &nodes, int from, int to, const ColumnKinds &kinds, const Tables &tables)
{
    const Node &last = nodes[to - 1];
    const QString column = last.tok.kind == Token::Quoted ? last.tok.text : last.tok.text.toUpper();
    QStringList candidates;
    if (to - from >= 3) {
        QStringList qualifier;
        for (int k = from; k < to - 2; k += 2)
            qualifier << (nodes[k].tok.kind == Token::Quoted ? nodes[k].tok.text : nodes[k].tok.text.toUpper());
        const QString name = qualifier.join(QLatin1Char('.'));
        for (const auto &[used, table] : tables) {
            if (used == name && !candidates.contains(table))
                candidates << table;
        }
    } else {
        for (const auto &[used, table] : tables) {
            if (!candidates.contains(table))
                candidates << table;
        }
    }
    ColumnKind found = ColumnKind::Unknown;
    for (const QString &table : std::as_const(candidates)) {
        const ColumnKind k = kinds(table, column);
        if (k == ColumnKind::Unknown)
            continue;
        if (found != ColumnKind::Unknown && found != k)
            return ColumnKind::Unknown; // two tables, two kinds: ambiguous
        found = k;
    }
    return found;
}

bool isNumberText(const QString &text)
{
    const QByteArray t = text.toUtf8();
    return OracleDecimal::fromText(std::string_view(t.constData(), size_t(t.size()))).has_value();
}

// A column compared with a literal, as Oracle converts: a number column
// reads a text as a number, once, keeping the column's index (ORA-01722 when
// it is none); a text column compared with a number is read as a number,
// row by row. Returns where the scan goes on.
int convertForColumn(Nodes &nodes, int i, int op, int end, bool leftColumn, const ColumnKinds &kinds,
                     const Tables &tables)
{
    const int columnFrom = leftColumn ? i : op + 1, columnTo = leftColumn ? op : end;
    const int otherFrom = leftColumn ? op + 1 : i, otherTo = leftColumn ? end : op;
    const ColumnKind kind = kindOf(nodes, columnFrom, columnTo, kinds, tables);
    const bool single = otherTo - otherFrom == 1 && !nodes[otherFrom].group;
    const Token::Kind otherKind = single ? nodes[otherFrom].tok.kind : Token::Op;
    int wrapFrom = -1, wrapTo = -1;
    // (A bind against a number column keeps the engine's conversion: a
    // value that is no number finds no row rather than ORA-01722.)
    if (kind == ColumnKind::Number && otherKind == Token::String && !isNumberText(nodes[otherFrom].tok.text)) {
        wrapFrom = otherFrom;
        wrapTo = otherTo;
    } else if (kind == ColumnKind::Text && otherKind == Token::Number) {
        wrapFrom = columnFrom;
        wrapTo = columnTo;
    }
    if (wrapFrom < 0)
        return end - 1;
    Node args;
    args.group = true;
    args.kids = nodes.mid(wrapFrom, wrapTo - wrapFrom);
    nodes.remove(wrapFrom, wrapTo - wrapFrom);
    nodes.insert(wrapFrom, args);
    nodes.insert(wrapFrom, wordNode(QStringLiteral("TO_NUMBER")));
    return end + 2 - (wrapTo - wrapFrom) - 1;
}

// Comparisons where no column's type decides: Oracle turns a text compared
// with a number into a number (SQLite would order every number before
// every text). A comparison with a column keeps the column's own
// conversion and its index.
void rewriteComparisons(Nodes &nodes, const ColumnKinds *kinds, const Tables &tables)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteComparisons(n.kids, kinds, tables);
    }
    bool assigning = false; // UPDATE's SET list: assignments, not comparisons
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isWord("SET"))
            assigning = true;
        else if (nodes[i].isWord("WHERE") || isClauseWord(nodes[i]))
            assigning = false;
        if (assigning || !startsOperand(nodes, i))
            continue;
        const int op = primaryEnd(nodes, i);
        if (op <= i || op >= nodes.size() || !isComparison(nodes[op]))
            continue;
        const int end = primaryEnd(nodes, op + 1);
        if (end <= op + 1)
            continue;
        if (end < nodes.size() && !nodes[end].group && nodes[end].tok.kind == Token::Op
            && !nodes[end].isOp(",") && !nodes[end].isOp(";"))
            continue;
        const Node &right = nodes[op + 1];
        if (right.isWord("ANY") || right.isWord("ALL") || right.isWord("SOME") || right.isWord("PRIOR"))
            continue;
        const bool leftColumn = isColumn(nodes, i, op), rightColumn = isColumn(nodes, op + 1, end);
        if (leftColumn && rightColumn)
            continue;
        if (leftColumn || rightColumn) {
            if (kinds)
                i = convertForColumn(nodes, i, op, end, leftColumn, *kinds, tables);
            continue;
        }
        const auto literal = [&nodes](int from, int to, Token::Kind kind) {
            return to - from == 1 && !nodes[from].group && nodes[from].tok.kind == kind;
        };
        if ((literal(i, op, Token::Number) && literal(op + 1, end, Token::Number))
            || (literal(i, op, Token::String) && literal(op + 1, end, Token::String)))
            continue;
        bool rowValue = false;
        for (int k = i; k < end; ++k) {
            if (nodes[k].group && !(nodes[k].kids.size() > 0 && nodes[k].kids[0].isWord("SELECT"))
                && splitAtComma(nodes[k].kids).size() > 1 && !(k > i && nodes[k - 1].isWordKind()))
                rowValue = true;
        }
        if (rowValue)
            continue;
        const Node comparison = nodes[op];
        Nodes replacement;
        const Node args = callNode(QStringLiteral("HOSTDB_CMP"),
                                   {nodes.mid(i, op - i), nodes.mid(op + 1, end - op - 1)}, &replacement);
        replacement << args << comparison << numberNode(0);
        nodes.remove(i, end - i);
        for (int k = 0; k < replacement.size(); ++k)
            nodes.insert(i + k, replacement[k]);
        i += int(replacement.size()) - 1;
    }
}

// Oracle sorts NULLs as the greatest value: last going up, first going
// down, unless the statement says where.
void rewriteNullOrder(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteNullOrder(n.kids);
    }
    for (int i = 0; i + 1 < nodes.size(); ++i) {
        if (!nodes[i].isWord("ORDER") || !nodes[i + 1].isWord("BY"))
            continue;
        int end = i + 2;
        while (end < nodes.size() && !nodes[end].isWord("LIMIT") && !nodes[end].isWord("OFFSET")
               && !nodes[end].isWord("FOR") && !nodes[end].isWord("ROWS") && !nodes[end].isWord("RANGE")
               && !nodes[end].isOp(";") && !isSetOperator(nodes[end]))
            ++end;
        QList<Nodes> items = splitAtComma(nodes.mid(i + 2, end - i - 2));
        for (Nodes &item : items) {
            bool placed = false;
            for (const Node &n : item)
                placed = placed || n.isWord("NULLS");
            if (placed || item.isEmpty())
                continue;
            const bool descending = item.last().isWord("DESC");
            item << wordNode(QStringLiteral("NULLS")) << wordNode(descending ? QStringLiteral("FIRST") : QStringLiteral("LAST"));
        }
        const Nodes rewritten = joinWith(items, opNode(QStringLiteral(",")));
        nodes.remove(i + 2, end - i - 2);
        for (int k = 0; k < rewritten.size(); ++k)
            nodes.insert(i + 2 + k, rewritten[k]);
        i += 1 + int(rewritten.size());
    }
}

// ---------------------------------------------------------------- output

class Emitter
{
public:
    SqlText text;

    void emit(const Nodes &nodes)
    {
        for (const Node &n : nodes) {
            if (n.group) {
                put(QStringLiteral("("), Sep::OpenParen);
                emit(n.kids);
                put(QStringLiteral(")"), Sep::CloseParen);
            } else {
                emitToken(n.tok);
            }
        }
    }

private:
    enum class Sep { Wordish, Op, OpenParen, CloseParen, Tight };
    Sep last = Sep::Tight;

    void put(const QString &s, Sep kind)
    {
        bool space = false;
        if (kind == Sep::Wordish)
            space = last == Sep::Wordish || last == Sep::CloseParen;
        else if (kind == Sep::Op)
            space = last == Sep::Op;
        else if (kind == Sep::OpenParen)
            space = false;
        if (space && !text.sql.isEmpty())
            text.sql += QLatin1Char(' ');
        text.sql += s;
        last = kind;
    }

    void emitToken(const Token &t)
    {
        switch (t.kind) {
        case Token::Word:
            put(t.text.toUpper(), Sep::Wordish);
            break;
        case Token::Quoted: {
            QString s = t.text;
            s.replace(QLatin1Char('"'), QLatin1String("\"\""));
            put(QLatin1Char('"') + s + QLatin1Char('"'), Sep::Wordish);
            break;
        }
        case Token::String:
            if (t.text.isEmpty()) {
                put(QStringLiteral("NULL"), Sep::Wordish); // Oracle: '' is NULL
            } else {
                QString s = t.text;
                s.replace(QLatin1Char('\''), QLatin1String("''"));
                put(QLatin1Char('\'') + s + QLatin1Char('\''), Sep::Wordish);
            }
            break;
        case Token::Number:
            put(t.text, Sep::Wordish);
            break;
        case Token::Bind: {
            const QString name = t.text.toUpper();
            int index = text.binds.indexOf(name);
            if (index < 0) {
                text.binds.append(name);
                index = text.binds.size() - 1;
            }
            put(QLatin1Char('?') + QString::number(index + 1), Sep::Wordish);
            break;
        }
        case Token::Op:
            if (t.text == QLatin1String(",") || t.text == QLatin1String(".")
                || t.text == QLatin1String(";"))
                put(t.text, Sep::Tight);
            else
                put(t.text, Sep::Op);
            break;
        case Token::Space:
        case Token::Comment:
            break;
        }
    }
};

SqlText emitNodes(const Nodes &nodes)
{
    Emitter e;
    e.emit(nodes);
    return e.text;
}

// A plain SQL statement (no block): DELETE without FROM, joins, names.
// Data statements are held to Oracle's dialect first; other statements
// (the schema's own) pass as written.
SqlText translateStatement(Nodes nodes, OracleError *error, const ColumnKinds &kinds, bool checked = false)
{
    while (!nodes.isEmpty() && nodes.last().isOp(";"))
        nodes.removeLast();
    const bool data = !checked && !nodes.isEmpty()
        && (nodes[0].group || nodes[0].isWord("SELECT") || nodes[0].isWord("INSERT")
            || nodes[0].isWord("UPDATE") || nodes[0].isWord("DELETE") || nodes[0].isWord("WITH"));
    if (data && !checkDialect(nodes, error))
        return {};
    // The schema's own statements keep SQLite's forms: they must read the
    // same without this database's functions (the sqlite3 command).
    const bool oracle = checked || data;
    if (oracle && !rewriteForms(nodes, error))
        return {};
    if (nodes.size() >= 2 && nodes[0].isWord("DELETE") && !nodes[1].isWord("FROM"))
        nodes.insert(1, wordNode(QStringLiteral("FROM")));
    mapNames(nodes);
    rewriteLevel(nodes, error);
    if (error->isError())
        return {};
    rewriteConcatenation(nodes);
    rewriteArithmetic(nodes);
    if (oracle) {
        rewriteNumberLiterals(nodes);
        const Tables tables = kinds ? tablesOf(nodes) : Tables();
        rewriteComparisons(nodes, kinds ? &kinds : nullptr, tables);
        rewriteNullOrder(nodes);
    }
    return emitNodes(nodes);
}

// Dotted name at the start of a statement: "A.B.C", with its length in nodes.
QString leadingName(const Nodes &nodes, int *length)
{
    QStringList parts;
    int i = 0;
    while (i < nodes.size() && nodes[i].isWordKind()) {
        parts << nodes[i].tok.text.toUpper();
        if (i + 1 < nodes.size() && nodes[i + 1].isOp("."))
            i += 2;
        else {
            ++i;
            break;
        }
    }
    *length = i;
    return parts.join(QLatin1Char('.'));
}

Translation failed(const OracleError &e)
{
    Translation t;
    t.kind = Translation::Failed;
    t.error = e;
    return t;
}

OracleError plsError(const QString &message)
{
    return OracleError::make(6550, QStringLiteral("line 1, column 7:\n") + message);
}

Translation translateBlock(const Nodes &all, const ColumnKinds &kinds)
{
    int end = -1;
    for (int i = all.size() - 1; i > 0; --i) {
        if (all[i].isWord("END")) {
            end = i;
            break;
        }
    }
    if (end < 0)
        return failed(plsError(QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\"")));
    for (int i = end + 1; i < all.size(); ++i) {
        if (!all[i].isOp(";") && !all[i].isWordKind())
            return failed(plsError(QStringLiteral("PLS-00103: Encountered the symbol after END")));
    }
    Translation t;
    t.kind = Translation::Block;
    QList<Nodes> statements(1);
    for (int i = 1; i < end; ++i) {
        if (all[i].isOp(";"))
            statements.append(Nodes());
        else
            statements.last().append(all[i]);
    }
    for (const Nodes &s : statements) {
        if (s.isEmpty() || (s.size() == 1 && s[0].isWord("NULL")))
            continue;
        Step step;
        if (s[0].isWord("COMMIT") || s[0].isWord("ROLLBACK")) {
            step.kind = s[0].isWord("COMMIT") ? Step::Commit : Step::Rollback;
            t.steps.append(step);
            continue;
        }
        if (s[0].isWord("SELECT") || s[0].isWord("INSERT") || s[0].isWord("UPDATE")
            || s[0].isWord("DELETE")) {
            step.kind = Step::Sql;
            OracleError error;
            step.sql = translateStatement(s, &error, kinds);
            if (error.isError())
                return failed(error);
            t.steps.append(step);
            continue;
        }
        if (s[0].isWord("BEGIN") || s[0].isWord("DECLARE") || s[0].isWord("IF")
            || s[0].isWord("FOR") || s[0].isWord("LOOP") || s[0].isWord("WHILE"))
            return failed(plsError(QStringLiteral("PLS-00103: nested PL/SQL is not supported here")));
        int len = 0;
        const QString name = leadingName(s, &len);
        if (name.isEmpty())
            return failed(plsError(QStringLiteral("PLS-00103: Encountered an unexpected symbol")));
        const bool hasArgs = len < s.size() && s[len].group;
        if (len + (hasArgs ? 1 : 0) != s.size())
            return failed(plsError(QStringLiteral("PLS-00103: Encountered an unexpected symbol")));
        if (isPackageFunction(name))
            return failed(plsError(QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined")
                                       .arg(name.section(QLatin1Char('.'), -1))));
        if (!isPackageProcedure(name))
            return failed(plsError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name)));
        step.kind = Step::Call;
        step.procedure = name;
        if (hasArgs && !s[len].kids.isEmpty()) {
            OracleError error;
            if (!checkDialect(s[len].kids, &error))
                return failed(error);
            Nodes select{wordNode(QStringLiteral("SELECT"))};
            select << s[len].kids;
            step.sql = translateStatement(select, &error, kinds, true);
            if (error.isError())
                return failed(error);
        }
        t.steps.append(step);
    }
    return t;
}

Translation translateSetRole(const Nodes &nodes)
{
    // SET ROLE name [IDENTIFIED BY password]
    if (nodes.size() < 3 || !(nodes[2].isWordKind() || nodes[2].tok.kind == Token::Quoted))
        return failed(OracleError::make(1919, QStringLiteral("role does not exist")));
    Translation t;
    t.kind = Translation::SetRole;
    t.role = nodes[2].tok.kind == Token::Quoted ? nodes[2].tok.text : nodes[2].tok.text.toUpper();
    int i = 3;
    if (i < nodes.size() && nodes[i].isWord("IDENTIFIED")) {
        if (i + 2 >= nodes.size() || !nodes[i + 1].isWord("BY") || nodes[i + 2].group)
            return failed(OracleError::make(988, QStringLiteral("missing or invalid password(s)")));
        i += 2;
        if (nodes[i].tok.kind == Token::Quoted) {
            t.password = nodes[i++].tok.text;
        } else {
            // An unquoted password of letters and digits may split into a
            // number and a word ("1ABC"): take it whole.
            while (i < nodes.size() && !nodes[i].group
                   && (nodes[i].tok.kind == Token::Word || nodes[i].tok.kind == Token::Number))
                t.password += nodes[i++].tok.text;
        }
        t.hasPassword = true;
    }
    while (i < nodes.size() && nodes[i].isOp(";"))
        ++i;
    if (i != nodes.size())
        return failed(OracleError::make(933, QStringLiteral("SQL command not properly ended")));
    return t;
}

} // namespace

QList<Token> tokenize(const QString &sql, OracleError *error)
{
    QList<Token> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        Token t;
        const int start = i;
        t.start = start;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            t.kind = Token::Space;
            t.text = sql.mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            t.kind = Token::Comment;
            t.text = sql.mid(start, i - start);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            t.kind = Token::Comment;
            t.text = sql.mid(start, i - start);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            QString content;
            bool closed = false;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        content += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                content += sql.at(i++);
            }
            if (!closed) {
                if (error) {
                    *error = c == QLatin1Char('\'')
                        ? OracleError::make(1756, QStringLiteral("quoted string not properly terminated"))
                        : OracleError::make(1740, QStringLiteral("missing double quote in identifier"));
                }
                return {};
            }
            t.kind = c == QLatin1Char('\'') ? Token::String : Token::Quoted;
            t.text = content;
        } else if (c == QLatin1Char(':') && i + 1 < n && isWordChar(sql.at(i + 1))) {
            ++i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            t.kind = Token::Bind;
            t.text = sql.mid(start + 1, i - start - 1);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            t.kind = Token::Word;
            t.text = sql.mid(start, i - start);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            while (i < n && sql.at(i).isDigit())
                ++i;
            if (i < n && sql.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            if (i + 1 < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))
                && (sql.at(i + 1).isDigit()
                    || ((sql.at(i + 1) == QLatin1Char('+') || sql.at(i + 1) == QLatin1Char('-'))
                        && i + 2 < n && sql.at(i + 2).isDigit()))) {
                i += 2;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            t.kind = Token::Number;
            t.text = sql.mid(start, i - start);
        } else {
            static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "||", ":=", "=>", "^="};
            t.kind = Token::Op;
            t.text = c;
            int length = 1;
            if (i + 1 < n) {
                const QString two = sql.mid(i, 2);
                for (const char *op : twoChar) {
                    if (two == QLatin1String(op)) {
                        t.text = two == QLatin1String("^=") ? QStringLiteral("<>") : two;
                        length = 2;
                        break;
                    }
                }
            }
            i += length;
        }
        out.append(t);
    }
    return out;
}

Translation translate(const QString &oracleSql, const ColumnKinds &kinds)
{
    OracleError error;
    const QList<Token> tokens = tokenize(oracleSql, &error);
    if (error.isError() || !checkCharacters(tokens, &error))
        return failed(error);
    Nodes nodes;
    int i = 0;
    if (!buildTree(tokens, i, nodes, false, &error))
        return failed(error);
    if (nodes.isEmpty())
        return failed(OracleError::make(900, QStringLiteral("invalid SQL statement")));

    if (nodes[0].isWord("BEGIN"))
        return translateBlock(nodes, kinds);
    if (nodes[0].isWord("DECLARE"))
        return failed(plsError(QStringLiteral("PLS-00103: DECLARE sections are not supported here")));
    if (nodes.size() >= 2 && nodes[0].isWord("SET") && nodes[1].isWord("ROLE"))
        return translateSetRole(nodes);
    if (nodes[0].isWord("COMMIT") || nodes[0].isWord("ROLLBACK")) {
        Translation t;
        t.kind = nodes[0].isWord("COMMIT") ? Translation::Commit : Translation::Rollback;
        return t;
    }
    Translation t;
    t.kind = Translation::Sql;
    t.sql = translateStatement(nodes, &error, kinds);
    if (error.isError())
        return failed(error);
    return t;
}

bool isPackageFunction(const QString &qualifiedName)
{
    const Routine *r = findRoutine(qualifiedName.toUpper());
    return r && !r->procedure;
}

bool isPackageProcedure(const QString &qualifiedName)
{
    const Routine *r = findRoutine(qualifiedName.toUpper());
    return r && r->procedure;
}

QString sqlFunctionName(const QString &qualifiedName)
{
    QString s = qualifiedName.toUpper();
    s.replace(QLatin1Char('.'), QLatin1String("__"));
    return s;
}

QStringList oracleFunctions()
{
    QStringList out;
    for (const char *f : answeredFunctions)
        out << QLatin1String(f);
    return out;
}

QStringList packageFunctions()
{
    QStringList out;
    for (const Routine &r : routines) {
        if (!r.procedure)
            out << QLatin1String(r.name);
    }
    return out;
}

} // namespace hostdb
