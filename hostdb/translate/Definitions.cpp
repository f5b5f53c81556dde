#include "hostdb/translate/Definitions.h"

#include "hostdb/translate/NameCase.h"
#include "hostdb/translate/Refusals.h"
#include "hostdb/translate/TableChecks.h"

#include <QSet>

namespace hostdb::detail {

namespace {


Nodes nameNodes(const QString &schema, const QString &name)
{
    Nodes out;
    if (!schema.isEmpty())
        out << wordNode(schema) << opNode(QStringLiteral("."));
    Node n;
    n.tok.kind = Token::Quoted;
    n.tok.text = name;
    out << n;
    return out;
}

// Replaces the name at [from, to) by schema.name.
void qualify(Nodes &nodes, int from, int to, const QString &schema, const QString &name)
{
    nodes.remove(from, to - from);
    const Nodes named = nameNodes(schema, name);
    for (int i = 0; i < named.size(); ++i)
        nodes.insert(from + i, named[i]);
}

int queryStart(const Nodes &nodes, int from)
{
    for (int k = from; k + 1 < nodes.size(); ++k) {
        if (nodes[k].isWord("AS") && (nodes[k + 1].isWord("SELECT") || nodes[k + 1].isWord("WITH")
                                      || (nodes[k + 1].group && !nodes[k + 1].kids.isEmpty()
                                          && nodes[k + 1].kids[0].isWord("SELECT"))))
            return k + 1;
    }
    return -1;
}

// NUMBER(*, s) is NUMBER(38, s), and VARCHAR2(n CHAR) is kept as
// VARCHAR2 CHAR(n): the engine reads neither the star nor the unit.
void starPrecision(Nodes &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        if (nodes[k].group) {
            starPrecision(nodes[k].kids);
            Nodes &kids = nodes[k].kids;
            if (k > 0 && nodes[k - 1].isWordKind() && kids.size() == 2 && (kids[1].isWord("CHAR") || kids[1].isWord("BYTE"))) {
                nodes.insert(k, kids[1]);
                ++k;
                nodes[k].kids.removeLast();
            }
            if (k > 0 && nodes[k - 1].isWord("NUMBER") && !nodes[k].kids.isEmpty() && nodes[k].kids[0].isOp("*"))
                nodes[k].kids[0] = numberNode(38);
        }
    }
}

QString definedName(const Node &n)
{
    if (n.tok.kind == Token::Quoted)
        return n.tok.text;
    return n.isWordKind() ? n.tok.text.toUpper() : QString();
}

int primaryKeyAt(const Nodes &item)
{
    for (int k = 0; k + 1 < item.size(); ++k) {
        if (item[k].isWord("PRIMARY") && item[k + 1].isWord("KEY"))
            return k;
    }
    return -1;
}

// A primary key column is NOT NULL in Oracle; the engine would take NULL
// in any column not declared INTEGER PRIMARY KEY.
void primaryKeysNotNull(Node &columns)
{
    QList<Nodes> items = splitAtComma(columns.kids);
    QSet<QString> keyed;
    for (Nodes &item : items) {
        const int at = primaryKeyAt(item);
        if (at < 0 || item.isEmpty())
            continue;
        const bool tableLevel = item[0].isWord("CONSTRAINT") || item[0].isWord("PRIMARY");
        if (!tableLevel) {
            keyed.insert(definedName(item[0]));
        } else if (at + 2 < item.size() && item[at + 2].group) {
            for (const Nodes &name : splitAtComma(item[at + 2].kids)) {
                if (name.size() == 1)
                    keyed.insert(definedName(name[0]));
            }
        }
    }
    if (keyed.isEmpty())
        return;
    for (Nodes &item : items) {
        if (!item.isEmpty() && keyed.contains(definedName(item[0])) && !item[0].isWord("CONSTRAINT")
            && !item[0].isWord("PRIMARY"))
            item << wordNode(QStringLiteral("NOT")) << wordNode(QStringLiteral("NULL"));
    }
    columns.kids = joinWith(items, opNode(QStringLiteral(",")));
}

} // namespace

bool rewriteDefinition(Nodes &nodes, const Catalog &catalog, Nodes *replaced, int *queryAt, OracleError *error)
{
    *queryAt = -1;
    if (nodes.size() >= 3 && nodes[0].isWord("TRUNCATE") && nodes[1].isWord("TABLE")) {
        nodes[0] = wordNode(QStringLiteral("DELETE"));
        nodes[1] = wordNode(QStringLiteral("FROM"));
        return true;
    }
    if (nodes.isEmpty() || !nodes[0].isWord("CREATE"))
        return true;
    int k = 1;
    bool orReplace = false;
    if (k + 1 < nodes.size() && nodes[k].isWord("OR") && nodes[k + 1].isWord("REPLACE")) {
        orReplace = true;
        k += 2;
    }
    if (k < nodes.size() && (nodes[k].isWord("GLOBAL") || nodes[k].isWord("PRIVATE"))) {
        *error = unsupported(QStringLiteral("temporary tables"));
        return false;
    }
    while (k < nodes.size() && (nodes[k].isWord("FORCE") || nodes[k].isWord("NOFORCE") || nodes[k].isWord("UNIQUE")))
        ++k;
    if (k >= nodes.size())
        return true;
    const bool table = nodes[k].isWord("TABLE"), view = nodes[k].isWord("VIEW"), index = nodes[k].isWord("INDEX");
    if (!table && !view && !index)
        return true;
    if (orReplace && !view) {
        *error = OracleError::make(922, QStringLiteral("missing or invalid option"));
        return false;
    }
    const int nameFrom = ++k;
    const QStringList name = dottedNameAt(nodes, k);
    const int nameTo = k;
    if (name.isEmpty() || name.size() > 2) {
        *error = OracleError::make(903, QStringLiteral("invalid table name"));
        return false;
    }
    if (index) {
        // The engine keeps an index beside its table: ON schema.table (c)
        // becomes schema.index ON table (c).
        if (!(k < nodes.size() && nodes[k].isWord("ON")))
            return true;
        int t = k + 1;
        const int tableFrom = t;
        const QStringList onTable = dottedNameAt(nodes, t);
        if (onTable.isEmpty())
            return true;
        QString schema = onTable.size() == 2 ? onTable[0] : QString();
        if (schema.isEmpty() && catalog.tables)
            schema = catalog.tables(onTable.last()).schema;
        if (schema.isEmpty())
            schema = catalog.schema;
        if (name.size() == 2 && name[0] != schema) {
            *error = unsupported(QStringLiteral("an index in schema %1 on a table of schema %2").arg(name[0], schema));
            return false;
        }
        qualify(nodes, tableFrom, t, QString(), onTable.last());
        qualify(nodes, nameFrom, nameTo, schema, name.last());
        return true;
    }
    if (table && !checkTableDefinition(nodes, nameFrom, nameTo, error))
        return false;
    const QString schema = name.size() == 2 ? name[0] : catalog.schema;
    if (table)
        starPrecision(nodes);
    if (table && nameTo < nodes.size() && nodes[nameTo].group) {
        primaryKeysNotNull(nodes[nameTo]);
        upperColumnNames(nodes[nameTo]);
    }
    qualify(nodes, nameFrom, nameTo, schema, name.last());
    if (orReplace) {
        // CREATE OR REPLACE VIEW: the engine drops the old one first.
        nodes.remove(1, 2);
        *replaced = nameNodes(schema, name.last());
    }
    *queryAt = queryStart(nodes, nameFrom);
    return true;
}

QList<Nodes> addedColumns(const Nodes &nodes, const Catalog &catalog, OracleError *error)
{
    if (nodes.size() < 4 || !nodes[0].isWord("ALTER") || !nodes[1].isWord("TABLE"))
        return {};
    int k = 2;
    const QStringList name = dottedNameAt(nodes, k);
    if (name.isEmpty() || k + 1 >= nodes.size() || !nodes[k].isWord("ADD"))
        return {};
    const Nodes head = nodes.mid(0, k + 1);
    const bool listed = nodes[k + 1].group && k + 2 == nodes.size();
    const QList<Nodes> columns = listed ? splitAtComma(nodes[k + 1].kids) : QList<Nodes>{nodes.mid(k + 1)};
    QSet<QString> present, added;
    if (catalog.tables) {
        for (const ColumnDeclaration &c : catalog.tables(name.join(QLatin1Char('.'))).columns)
            present.insert(c.name);
    }
    QList<Nodes> out;
    for (Nodes column : columns) {
        if (column.isEmpty() || column[0].isWord("CONSTRAINT") || column[0].isWord("PRIMARY")
            || column[0].isWord("UNIQUE") || column[0].isWord("FOREIGN") || column[0].isWord("CHECK"))
            return {}; // a constraint: the engine's answer
        const QString columnName = definedName(column[0]);
        if (present.contains(columnName) || added.contains(columnName)) {
            *error = present.contains(columnName)
                ? OracleError::make(1430, QStringLiteral("column being added already exists in table"))
                : OracleError::make(957, QStringLiteral("duplicate column name"));
            return {};
        }
        added.insert(columnName);
        starPrecision(column);
        out.append(head + column);
    }
    return out;
}

} // namespace hostdb::detail
