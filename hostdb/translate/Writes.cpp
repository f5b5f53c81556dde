#include "hostdb/translate/Writes.h"

#include <QRegularExpression>

namespace hostdb::detail {

namespace {

// What HOSTDB_PUT needs to know of a declared type; empty kind: no rule
// (DATE, BLOB, CLOB, a type of the engine's own).
struct Rule
{
    QString kind; // VARCHAR2, CHAR, NUMBER
    int size = -1;  // length, or precision; -1 none
    int scale = -1000; // -1000 none
    bool chars = false; // length in characters, not bytes
};

Rule ruleOf(const QString &declared)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\w+)\\s*(?:(BYTE|CHAR)\\s*)?(?:\\(\\s*(\\*|\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(declared);
    Rule r;
    if (!m.hasMatch())
        return r;
    const QString type = m.captured(1).toUpper();
    const bool sized = !m.captured(3).isEmpty() && m.captured(3) != u"*";
    const int size = m.captured(3).toInt();
    if (type == u"VARCHAR2" || type == u"VARCHAR" || type == u"NVARCHAR2") {
        if (!sized)
            return r;
        r.kind = QStringLiteral("VARCHAR2");
        r.size = size;
        r.chars = type == u"NVARCHAR2" || m.captured(2).compare(u"CHAR", Qt::CaseInsensitive) == 0;
    } else if (type == u"CHAR" || type == u"NCHAR" || type == u"CHARACTER") {
        r.kind = QStringLiteral("CHAR");
        r.size = sized ? size : 1;
        r.chars = type == u"NCHAR" || m.captured(2).compare(u"CHAR", Qt::CaseInsensitive) == 0;
    } else if (type == u"NUMBER" || type == u"NUMERIC" || type == u"DECIMAL" || type == u"DEC") {
        r.kind = QStringLiteral("NUMBER");
        if (sized)
            r.size = size;
        if (!m.captured(4).isEmpty())
            r.scale = m.captured(4).toInt();
        else if (sized || type != u"NUMBER")
            r.scale = 0; // NUMBER(p) and DECIMAL are whole numbers
    } else if (type == u"INTEGER" || type == u"INT" || type == u"SMALLINT") {
        r.kind = QStringLiteral("NUMBER");
        r.size = 38;
        r.scale = 0;
    } else if (type == u"FLOAT") {
        r.kind = QStringLiteral("NUMBER");
    }
    return r;
}

} // namespace

CharLength charLength(const QString &declared)
{
    const Rule r = ruleOf(declared);
    return r.kind == u"CHAR" ? CharLength{r.size, r.chars} : CharLength{};
}

namespace {

Nodes wrapped(const Nodes &value, const Rule &r, const TableDeclaration &table, const QString &column)
{
    const auto intOrNull = [](int v, int none) {
        return v == none ? Nodes{wordNode(QStringLiteral("NULL"))} : Nodes{numberNode(v)};
    };
    const QString name = QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(table.schema, table.table, column);
    Nodes out;
    const Node args = callNode(QStringLiteral("HOSTDB_PUT"),
                               {value, Nodes{stringNode(r.kind)}, intOrNull(r.size, -1), intOrNull(r.scale, -1000),
                                Nodes{numberNode(r.chars ? 1 : 0)}, Nodes{stringNode(name)}},
                               &out);
    out << args;
    return out;
}

// "schema.table" or "table" at nodes[k...], upper case; k moves past it.
QString tableName(const Nodes &nodes, int &k)
{
    return dottedNameAt(nodes, k).join(QLatin1Char('.'));
}


Rule ruleFor(const TableDeclaration &table, const QString &column)
{
    for (const ColumnDeclaration &c : table.columns) {
        if (c.name == column)
            return ruleOf(c.type);
    }
    return {};
}

bool isDateColumn(const TableDeclaration &table, const QString &column)
{
    for (const ColumnDeclaration &c : table.columns) {
        if (c.name == column)
            return c.type == u"DATE";
    }
    return false;
}

// A text literal or bind written to a DATE column is read in the
// session's date format, as Oracle reads it (the engine would keep the
// text as it came).
void readDate(Nodes &value, const TableDeclaration &table, const QString &column)
{
    if (value.size() != 1 || value[0].group || (value[0].tok.kind != Token::String && value[0].tok.kind != Token::Bind))
        return;
    if (isDateColumn(table, column))
        value = callOf(QStringLiteral("TO_DATE"), {value});
}

// A DATE column of the table written to a text column is written in the
// session's date format (the engine would copy its stored text).
void writeDateAsText(Nodes &value, const Rule &r, const TableDeclaration &table)
{
    if (r.kind != u"VARCHAR2" && r.kind != u"CHAR")
        return;
    const bool reference = (value.size() == 1 || (value.size() == 3 && value[1].isOp("."))) && !value.last().group
        && (value.last().isWordKind() || value.last().tok.kind == Token::Quoted) && !value[0].group;
    if (!reference)
        return;
    if (isDateColumn(table, itemName(value)))
        value = callOf(QStringLiteral("TO_CHAR"), {value});
}

// The DEFAULT keyword as a value: the column's default, NULL without one
// (the engine takes the keyword nowhere but in its own DEFAULT VALUES).
void takeDefault(Nodes &value, const TableDeclaration &table, const QString &column)
{
    if (value.size() != 1 || !value[0].isWord("DEFAULT"))
        return;
    value = Nodes{wordNode(QStringLiteral("NULL"))};
    for (const ColumnDeclaration &c : table.columns) {
        if (c.name != column || c.defaultValue.isEmpty())
            continue;
        OracleError error;
        const QList<Token> tokens = tokenize(c.defaultValue, &error);
        int i = 0;
        Node g = emptyGroup();
        if (!error.isError() && buildTree(tokens, i, g.kids, false, &error))
            value = Nodes{g};
    }
}

bool isQuery(const Node &n)
{
    return n.isWord("SELECT") || n.isWord("WITH")
        || (n.group && !n.kids.isEmpty() && (n.kids[0].isWord("SELECT") || n.kids[0].isWord("WITH")));
}

// A view's column that an expression makes cannot be written (ORA-01733).
bool writable(const TableDeclaration &table, const QStringList &targets, OracleError *error)
{
    if (!table.view)
        return true;
    for (const ColumnDeclaration &c : table.columns) {
        if (c.type.isEmpty() && targets.contains(c.name)) {
            *error = OracleError::make(1733, QStringLiteral("virtual column not allowed here"));
            return false;
        }
    }
    return true;
}

bool ruleInsert(Nodes &nodes, const TableDeclarations &tables, OracleError *error)
{
    int k = 2;
    const QString name = tableName(nodes, k);
    const TableDeclaration table = tables(name);
    if (table.columns.isEmpty())
        return true; // the engine reports the unknown table
    if (k < nodes.size() && nodes[k].isWordKind() && !nodes[k].isWord("VALUES") && !nodes[k].isWord("SELECT")
        && !nodes[k].isWord("WITH"))
        ++k; // alias
    QStringList targets;
    if (k < nodes.size() && nodes[k].group && !isQuery(nodes[k])) {
        for (const Nodes &item : splitAtComma(nodes[k].kids))
            targets << itemName(item);
        ++k;
    } else {
        for (const ColumnDeclaration &c : table.columns)
            targets << c.name;
    }
    if (!writable(table, targets, error))
        return false;
    if (k + 1 < nodes.size() && nodes[k].isWord("VALUES") && nodes[k + 1].group) {
        if (k + 2 < nodes.size() && nodes[k + 2].isOp(",")) {
            *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
            return false; // VALUES (..), (..) is SQLite's
        }
        QList<Nodes> values = splitAtComma(nodes[k + 1].kids);
        for (int i = 0; i < values.size() && i < targets.size(); ++i) {
            takeDefault(values[i], table, targets[i]);
            readDate(values[i], table, targets[i]);
            const Rule r = ruleFor(table, targets[i]);
            if (!r.kind.isEmpty())
                values[i] = wrapped(values[i], r, table, targets[i]);
        }
        nodes[k + 1].kids = joinWith(values, opNode(QStringLiteral(",")));
        return true;
    }
    if (k >= nodes.size() || !isQuery(nodes[k]))
        return true;
    // INSERT ... SELECT: the query's rows pass through the rules by position.
    QList<Nodes> outputs;
    QList<Nodes> names;
    bool any = false;
    for (int i = 0; i < targets.size(); ++i) {
        const QString c = QStringLiteral("HOSTDB_C%1").arg(i + 1);
        names << Nodes{wordNode(c)};
        const Rule r = ruleFor(table, targets[i]);
        any = any || !r.kind.isEmpty();
        outputs << (r.kind.isEmpty() ? Nodes{wordNode(c)} : wrapped(Nodes{wordNode(c)}, r, table, targets[i]));
    }
    if (!any)
        return true;
    Node columns;
    columns.group = true;
    columns.kids = joinWith(names, opNode(QStringLiteral(",")));
    Node query;
    query.group = true;
    query.kids = nodes.mid(k);
    Nodes rows{wordNode(QStringLiteral("WITH")), wordNode(QStringLiteral("HOSTDB_ROWS")), columns,
               wordNode(QStringLiteral("AS")), query, wordNode(QStringLiteral("SELECT"))};
    rows << joinWith(outputs, opNode(QStringLiteral(","))) << wordNode(QStringLiteral("FROM"))
         << wordNode(QStringLiteral("HOSTDB_ROWS"));
    nodes = nodes.mid(0, k) + rows;
    return true;
}

bool ruleUpdate(Nodes &nodes, const TableDeclarations &tables, OracleError *error)
{
    int k = 1;
    const QString name = tableName(nodes, k);
    const TableDeclaration table = tables(name);
    if (table.columns.isEmpty())
        return true;
    int set = k;
    while (set < nodes.size() && !nodes[set].isWord("SET"))
        ++set;
    if (set >= nodes.size())
        return true;
    int end = set + 1;
    while (end < nodes.size() && !nodes[end].isWord("WHERE") && !nodes[end].isWord("RETURNING"))
        ++end;
    QList<Nodes> items = splitAtComma(nodes.mid(set + 1, end - set - 1));
    for (Nodes &item : items) {
        int eq = 0;
        while (eq < item.size() && !item[eq].isOp("="))
            ++eq;
        if (eq == 0 || eq >= item.size() || item[eq - 1].group)
            continue; // (a, b) = (SELECT ...) keeps the engine's rules
        const QString column = itemName(item.mid(0, eq));
        if (!writable(table, {column}, error))
            return false;
        Nodes value = item.mid(eq + 1);
        takeDefault(value, table, column);
        readDate(value, table, column);
        const Rule r = ruleFor(table, column);
        writeDateAsText(value, r, table);
        item = item.mid(0, eq + 1) + (r.kind.isEmpty() ? value : wrapped(value, r, table, column));
    }
    nodes = nodes.mid(0, set + 1) + joinWith(items, opNode(QStringLiteral(","))) + nodes.mid(end);
    return true;
}

bool isAlias(const Node &n)
{
    return (n.isWordKind() || (!n.group && n.tok.kind == Token::Quoted)) && !n.isWord("SET") && !n.isWord("WHERE")
        && !n.isWord("RETURNING") && !n.isWord("LOG");
}

// SET's targets as the engine names them: without a qualifier.
void unqualifyTargets(Nodes &nodes, int set)
{
    bool target = true;
    for (int k = set + 1; k < nodes.size() && !nodes[k].isWord("WHERE") && !nodes[k].isWord("RETURNING"); ++k) {
        if (nodes[k].isOp(","))
            target = true;
        else if (nodes[k].isOp("="))
            target = false;
        else if (target && nodes[k].group)
            unqualifyTargets(nodes[k].kids, -1);
        else if (target && k + 1 < nodes.size() && nodes[k + 1].isOp(".")
                 && (nodes[k].isWordKind() || (!nodes[k].group && nodes[k].tok.kind == Token::Quoted))) {
            // a qualifier is a name: anything else before a dot stays for the engine to refuse
            nodes.remove(k, 2);
            --k;
        }
    }
}

} // namespace

void aliasWrittenTable(Nodes &nodes)
{
    const bool update = !nodes.isEmpty() && nodes[0].isWord("UPDATE");
    const bool del = nodes.size() > 1 && nodes[0].isWord("DELETE") && nodes[1].isWord("FROM");
    if (!update && !del)
        return;
    int k = update ? 1 : 2;
    if (dottedNameAt(nodes, k).isEmpty() || k >= nodes.size())
        return;
    if (isAlias(nodes[k]))
        nodes.insert(k, wordNode(QStringLiteral("AS")));
    if (!update)
        return;
    while (k < nodes.size() && !nodes[k].isWord("SET"))
        ++k;
    unqualifyTargets(nodes, k);
}

bool applyColumnRules(Nodes &nodes, const TableDeclarations &tables, OracleError *error)
{
    if (!tables || nodes.size() < 3)
        return true;
    if (nodes[0].isWord("INSERT") && nodes[1].isWord("INTO"))
        return ruleInsert(nodes, tables, error);
    if (nodes[0].isWord("UPDATE"))
        return ruleUpdate(nodes, tables, error);
    return true;
}

} // namespace hostdb::detail
