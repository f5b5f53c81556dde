#include "hostdb/translate/TextValues.h"

#include "hostdb/translate/Operators.h"

namespace hostdb::detail {

namespace {

// Which arguments of a function that reads numbers or DATEs are marked
// when they are text (-1: every one).
struct Reader
{
    const char *name;
    int argument;
};

constexpr Reader textReaders[] = {
    {"HOSTDB_ADD", -1},
    {"HOSTDB_SUB", -1},
    {"HOSTDB_MUL", -1},
    {"HOSTDB_DIV", -1},
    {"HOSTDB_CMP", -1},
    {"POWER", -1},
    {"MOD", -1},
    {"MONTHS_BETWEEN", -1},
    {"HOSTDB_CAST", 0},
    {"TO_DATE", 0},
    {"TO_CHAR", 0},
    {"TRUNC", 0},
    {"ROUND", 0},
    {"ADD_MONTHS", 0},
    {"LAST_DAY", 0},
    {"NEXT_DAY", 0},
    {"ABS", 0},
    {"CEIL", 0},
    {"FLOOR", 0},
    {"SIGN", 0},
    {"SQRT", 0},
    {"SUM", 0},
    {"AVG", 0},
};

// Functions whose result is text, and those whose result is one of their
// arguments (its index).
constexpr const char *textFunctions[] = {
    "SUBSTR", "UPPER", "LOWER", "TRIM", "LTRIM", "RTRIM", "LPAD", "RPAD", "REPLACE", "TRANSLATE",
    "INITCAP", "CONCAT", "HOSTDB_CONCAT", "CHR", "REGEXP_SUBSTR", "REGEXP_REPLACE", "TO_CHAR",
    "HOSTDB_TEXT", "HOSTDB_LISTAGG", "HOSTDB_PAD"};

struct PassThrough
{
    const char *name;
    int argument;
};

constexpr PassThrough passThroughs[] = {
    {"NVL", 0},
    {"COALESCE", 0},
    {"NULLIF", 0},
    {"GREATEST", 0},
    {"LEAST", 0},
    {"MIN", 0},
    {"MAX", 0},
    {"HOSTDB_ONE", 0},
    {"NVL2", 1},
    {"DECODE", 2},
};

bool callsFunction(const QString &function, const char *name)
{
    return function.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isQueryGroup(const Node &n)
{
    return n.group && !n.kids.isEmpty() && n.kids[0].isWord("SELECT");
}

// A query's select-list items (of its first SELECT, which gives a UNION's
// types).
QList<Nodes> firstSelectItems(const Nodes &query)
{
    int first = 1;
    while (first < query.size() && (query[first].isWord("DISTINCT") || query[first].isWord("UNIQUE") || query[first].isWord("ALL")))
        ++first;
    int from = first;
    while (from < query.size() && !query[from].isWord("FROM") && !isSetOperator(query[from]))
        ++from;
    return splitAtComma(query.mid(first, from - first));
}

QString aliasText(const Node &n)
{
    return n.tok.kind == Token::Quoted ? n.tok.text : n.tok.text.toUpper();
}

bool isQueryAlias(const Node &n)
{
    return !n.group && (n.tok.kind == Token::Quoted || n.tok.kind == Token::Word) && !isClauseWord(n)
        && !stopsOperand(n) && !n.isWord("LEFT") && !n.isWord("RIGHT") && !n.isWord("FULL") && !n.isWord("CROSS")
        && !n.isWord("NATURAL");
}

class TextValues
{
public:
    TextValues(const Nodes &statement, const ColumnKinds &kinds, const Tables &tables, BindTypes *binds)
        : m_kinds(kinds), m_tables(tables), m_binds(binds)
    {
        collect(statement);
    }

    bool isText(const Nodes &e) const { return isText(e, nullptr); }

    // A bind read by a number or date function: recorded; text when a
    // text is bound to it.
    bool isTextBind(const Nodes &e) const
    {
        if (!m_binds || e.size() != 1 || e[0].group || e[0].tok.kind != Token::Bind)
            return false;
        const QString name = e[0].tok.text.toUpper();
        m_binds->read.insert(name);
        return m_binds->texts.contains(name);
    }

private:
    struct Query
    {
        QString name; // the alias in the FROM, or the WITH name
        QList<Nodes> items;
    };
    // The queries whose items are being read: a name inside one never
    // means that query's own column.
    struct Inside
    {
        const Query *query;
        const Inside *outer;
        int depth;
        bool contains(const Query *q) const { return query == q || (outer && outer->contains(q)); }
    };

    bool isText(const Nodes &e, const Inside *inside) const;

    void collect(const Nodes &nodes)
    {
        for (int k = 0; k < nodes.size(); ++k) {
            const Node &n = nodes[k];
            if (!n.group)
                continue;
            collect(n.kids);
            if (!isQueryGroup(n))
                continue;
            QString name;
            if (k >= 2 && nodes[k - 1].isWord("AS") && isQueryAlias(nodes[k - 2]))
                name = aliasText(nodes[k - 2]);
            else if (k + 1 < nodes.size() && isQueryAlias(nodes[k + 1]))
                name = aliasText(nodes[k + 1]);
            m_queries.append({name, firstSelectItems(n.kids)});
        }
    }

    // What the queries in the statement say of their column `column`
    // (under `qualifier` when one is written): 1 text, 0 not, -1 silent.
    int queryColumn(const QString &qualifier, const QString &column, const Inside *inside) const
    {
        int found = -1;
        for (const Query &q : m_queries) {
            if ((!qualifier.isEmpty() && q.name != qualifier) || (inside && inside->contains(&q)))
                continue;
            const Inside within{&q, inside, inside ? inside->depth + 1 : 1};
            if (within.depth > 8)
                return 0;
            for (Nodes item : q.items) {
                if (itemName(item) != column)
                    continue;
                dropAlias(item);
                const bool text = isText(item, &within);
                if (found == 0 || (found == 1 && !text))
                    return 0;
                found = text ? 1 : 0;
                break;
            }
        }
        return found;
    }

    bool isColumnText(const Nodes &e, const Inside *inside) const;

    const ColumnKinds &m_kinds;
    const Tables &m_tables;
    BindTypes *m_binds;
    QList<Query> m_queries;
};

bool TextValues::isColumnText(const Nodes &e, const Inside *inside) const
{
    const QString column = aliasText(e.last());
    const QString qualifier = e.size() >= 3 ? aliasText(e[e.size() - 3]) : QString();
    const ColumnKind kind = m_kinds ? kindOf(e, 0, int(e.size()), m_kinds, m_tables) : ColumnKind::Unknown;
    if (!qualifier.isEmpty() && kind != ColumnKind::Unknown)
        return kind == ColumnKind::Text;
    const int query = queryColumn(qualifier, column, inside);
    // An unqualified name that a table and a query both give: text only
    // when both say so.
    if (kind == ColumnKind::Unknown)
        return query == 1;
    return kind == ColumnKind::Text && query != 0;
}

bool TextValues::isText(const Nodes &e, const Inside *inside) const
{
    if (e.isEmpty())
        return false;
    if (e.size() == 1 && e[0].group) {
        if (!isQueryGroup(e[0]))
            return isText(e[0].kids, inside);
        QList<Nodes> items = firstSelectItems(e[0].kids);
        if (items.size() != 1)
            return false;
        dropAlias(items[0]);
        return isText(items[0], inside);
    }
    if (e.size() == 1 && e[0].tok.kind == Token::String)
        return !e[0].tok.text.isEmpty(); // '' is NULL
    if (e[0].isWord("CASE")) {
        for (int k = 1; k + 1 < e.size(); ++k) {
            if (!e[k].isWord("THEN"))
                continue;
            int end = k + 1;
            while (end < e.size() && !e[end].isWord("WHEN") && !e[end].isWord("ELSE") && !e[end].isWord("END"))
                ++end;
            return isText(e.mid(k + 1, end - k - 1), inside);
        }
        return false;
    }
    if (e.size() == 2 && e[0].isWordKind() && e[1].group) {
        const QString f = e[0].tok.text;
        for (const char *name : textFunctions) {
            if (callsFunction(f, name))
                return true;
        }
        const QList<Nodes> args = splitAtComma(e[1].kids);
        if (callsFunction(f, "HOSTDB_CAST"))
            return args.size() > 1 && args[1].size() == 1
                && (args[1][0].tok.text == u"VARCHAR2" || args[1][0].tok.text == u"CHAR");
        for (const PassThrough &p : passThroughs) {
            if (callsFunction(f, p.name))
                return p.argument < args.size() && isText(args[p.argument], inside);
        }
        return false;
    }
    if (!isColumn(e, 0, int(e.size())))
        return false;
    return isColumnText(e, inside);
}

Nodes markedAsText(const Nodes &argument)
{
    Nodes call;
    const Node args = callNode(QStringLiteral("HOSTDB_TEXT"), {argument}, &call);
    call << args;
    return call;
}

void markArguments(Nodes &nodes, const TextValues &texts)
{
    for (int k = 0; k < nodes.size(); ++k) {
        if (!nodes[k].group)
            continue;
        markArguments(nodes[k].kids, texts);
        if (k == 0 || !nodes[k - 1].isWordKind() || (k >= 2 && nodes[k - 2].isOp(".")))
            continue;
        const QString f = nodes[k - 1].tok.text;
        for (const Reader &r : textReaders) {
            if (!callsFunction(f, r.name))
                continue;
            QList<Nodes> args = splitAtComma(nodes[k].kids);
            bool changed = false;
            for (int a = 0; a < args.size(); ++a) {
                if ((r.argument < 0 || r.argument == a) && (texts.isTextBind(args[a]) || texts.isText(args[a]))) {
                    args[a] = markedAsText(args[a]);
                    changed = true;
                }
            }
            if (changed)
                nodes[k].kids = joinWith(args, opNode(QStringLiteral(",")));
            break;
        }
    }
}

} // namespace

bool isTextValue(const Nodes &statement, const Nodes &e, const ColumnKinds &kinds, const Tables &tables)
{
    return TextValues(statement, kinds, tables, nullptr).isText(e);
}

void markTextArguments(Nodes &nodes, const ColumnKinds &kinds, const Tables &tables, BindTypes *binds)
{
    const TextValues texts(nodes, kinds, tables, binds);
    markArguments(nodes, texts);
}

} // namespace hostdb::detail
