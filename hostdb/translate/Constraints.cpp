#include "hostdb/translate/Constraints.h"

#include "hostdb/translate/Emitter.h"
#include "hostdb/translate/Refusals.h"

namespace hostdb::detail {

namespace {

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString sqlLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString definedNameOf(const Node &n)
{
    if (n.group)
        return {};
    if (n.tok.kind == Token::Quoted)
        return n.tok.text;
    return n.isWordKind() ? n.tok.text.toUpper() : QString();
}

// The table a constraint belongs to, and what its statements need of it.
struct Table
{
    QString schema;
    QString name;
    QStringList columns;
    QList<bool> notNull;

    QString qualified() const { return quotedName(schema) + QLatin1Char('.') + quotedName(name); }
    QString column(const QString &c) const { return qualified() + QLatin1Char('.') + quotedName(c); }
    // Oracle names an unnamed constraint itself; one name per table and kind.
    QString systemName(const QString &kind, const QStringList &cols) const
    {
        const size_t h = qHash(name + kind + cols.join(QLatin1Char(',')));
        return QStringLiteral("SYS_C%1").arg(h % 1000000, 6, 10, QLatin1Char('0'));
    }
};

// A statement that fails with the Oracle error when the query finds a row.
QString failWhenFound(const QString &from, const QString &error)
{
    return QStringLiteral("SELECT HOSTDB_RAISE(%1) FROM %2 LIMIT 1").arg(sqlLiteral(error), from);
}

QStringList columnList(const Node &group, const Table &table, OracleError *error)
{
    QStringList out;
    for (const Nodes &item : splitAtComma(group.kids)) {
        const QString name = item.size() == 1 ? definedNameOf(item[0]) : QString();
        if (name.isEmpty() || !table.columns.contains(name)) {
            *error = OracleError::make(904, QStringLiteral("%1: invalid identifier").arg(quotedName(name)));
            return {};
        }
        out << name;
    }
    return out;
}

QString columnsJoined(const QStringList &columns, const QString &format, const QString &separator)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << format.arg(quotedName(c));
    return parts.join(separator);
}

// Oracle's unique key over several columns: rows equal in their non-null
// columns collide, only rows null in every column are left out. The
// engine's own UNIQUE lets any NULL through, so the index compares NULL as
// a value no column holds.
QString compositeUniqueIndex(const Table &table, const QString &name, const QStringList &columns)
{
    return QStringLiteral("CREATE UNIQUE INDEX %1.%2 ON %3 (%4) WHERE %5")
        .arg(quotedName(table.schema), quotedName(name), quotedName(table.name),
             columnsJoined(columns, QStringLiteral("IFNULL(%1, X'00')"), QStringLiteral(", ")),
             columnsJoined(columns, QStringLiteral("%1 IS NOT NULL"), QStringLiteral(" OR ")));
}

QString uniqueIndex(const Table &table, const QString &name, const QStringList &columns)
{
    if (columns.size() > 1)
        return compositeUniqueIndex(table, name, columns);
    return QStringLiteral("CREATE UNIQUE INDEX %1.%2 ON %3 (%4)")
        .arg(quotedName(table.schema), quotedName(name), quotedName(table.name), quotedName(columns[0]));
}

// Triggers that refuse a NULL in the column, in Oracle's words.
QStringList notNullTriggers(const Table &table, const QString &column, bool onInsert)
{
    const QString base = table.name + QLatin1Char('$') + column + QStringLiteral("$NN");
    QStringList out;
    if (onInsert)
        out << QStringLiteral("CREATE TRIGGER %1.%2 BEFORE INSERT ON %3 WHEN NEW.%4 IS NULL BEGIN "
                              "SELECT RAISE(ABORT, %5); END")
                   .arg(quotedName(table.schema), quotedName(base + QStringLiteral("$I")), quotedName(table.name), quotedName(column),
                        sqlLiteral(QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(table.column(column))));
    out << QStringLiteral("CREATE TRIGGER %1.%2 BEFORE UPDATE OF %4 ON %3 WHEN NEW.%4 IS NULL BEGIN "
                          "SELECT RAISE(ABORT, %5); END")
               .arg(quotedName(table.schema), quotedName(base + QStringLiteral("$U")), quotedName(table.name), quotedName(column),
                    sqlLiteral(QStringLiteral("ORA-01407: cannot update (%1) to NULL").arg(table.column(column))));
    return out;
}

// DEFAULT ON NULL: an explicit NULL gets the default too (the engine's
// NOT NULL would refuse the row before a trigger could change it).
QStringList defaultOnNullTriggers(const Table &table, const QString &column, const QString &value)
{
    QStringList out{QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3 WHEN NEW.%4 IS NULL BEGIN "
                                   "UPDATE %3 SET %4 = %5 WHERE ROWID = NEW.ROWID; END")
                        .arg(quotedName(table.schema), quotedName(table.name + QLatin1Char('$') + column + QStringLiteral("$DN")),
                             quotedName(table.name), quotedName(column), value)};
    return out + notNullTriggers(table, column, false);
}

bool isConstraintStart(const Node &n)
{
    return n.isWord("CONSTRAINT") || n.isWord("PRIMARY") || n.isWord("UNIQUE") || n.isWord("FOREIGN")
        || n.isWord("CHECK");
}

// Where a column's DEFAULT expression ends: at its constraints.
bool endsDefault(const Node &n)
{
    return isConstraintStart(n) || n.isWord("NOT") || n.isWord("NULL") || n.isWord("REFERENCES");
}

// One column of CREATE TABLE: its DEFAULT in parentheses, ON NULL taken out.
void rewriteDefault(Nodes &item, const Table &table, QStringList *after)
{
    for (int d = 2; d < item.size(); ++d) {
        if (!item[d].isWord("DEFAULT"))
            continue;
        const bool onNull = d + 2 < item.size() && item[d + 1].isWord("ON") && item[d + 2].isWord("NULL");
        if (onNull)
            item.remove(d + 1, 2);
        int end = d + 1;
        while (end < item.size() && !(end > d + 1 && endsDefault(item[end])))
            ++end;
        if (end - d - 1 > 1) {
            Node g = emptyGroup();
            g.kids = item.mid(d + 1, end - d - 1);
            item.remove(d + 1, end - d - 1);
            item.insert(d + 1, g);
            end = d + 2;
        }
        if (onNull)
            *after += defaultOnNullTriggers(table, definedNameOf(item[0]), emitNodes(item.mid(d + 1, end - d - 1)).sql);
        return;
    }
}

bool rewriteCreate(Nodes &nodes, QStringList *after)
{
    int k = 2;
    const QStringList name = dottedNameAt(nodes, k);
    if (name.size() != 2 || k >= nodes.size() || !nodes[k].group)
        return true;
    Table table{name[0], name[1], {}, {}};
    QList<Nodes> items = splitAtComma(nodes[k].kids);
    for (Nodes &item : items) {
        if (item.isEmpty())
            continue;
        if (!isConstraintStart(item[0])) {
            rewriteDefault(item, table, after);
            continue;
        }
        int u = item[0].isWord("CONSTRAINT") ? 2 : 0;
        if (u + 1 >= item.size() || !item[u].isWord("UNIQUE") || !item[u + 1].group)
            continue;
        QStringList columns;
        for (const Nodes &c : splitAtComma(item[u + 1].kids))
            columns << (c.size() == 1 ? definedNameOf(c[0]) : QString());
        if (columns.size() < 2 || columns.contains(QString()))
            continue;
        // The table keeps its own UNIQUE for lookups; the index adds Oracle's rule.
        const QString index = u == 2 ? definedNameOf(item[1]) : table.systemName(QStringLiteral("U"), columns);
        *after << compositeUniqueIndex(table, index + (u == 2 ? QStringLiteral("$NULLS") : QString()), columns);
    }
    nodes[k].kids = joinWith(items, opNode(QStringLiteral(",")));
    return true;
}

// CHECK's condition as a trigger reads it: the table's columns as NEW's.
Nodes onNewRow(Nodes condition, const Table &table)
{
    for (int i = 0; i < condition.size(); ++i) {
        Node &n = condition[i];
        if (n.group) {
            n.kids = onNewRow(n.kids, table);
            continue;
        }
        const bool qualified = (i > 0 && condition[i - 1].isOp(".")) || (i + 1 < condition.size() && condition[i + 1].isOp("."));
        const bool call = i + 1 < condition.size() && condition[i + 1].group;
        if (qualified || call || !table.columns.contains(definedNameOf(n)) || !(n.isWordKind() || n.tok.kind == Token::Quoted))
            continue;
        const Node column = n;
        condition[i] = wordNode(QStringLiteral("NEW"));
        condition.insert(i + 1, opNode(QStringLiteral(".")));
        condition.insert(i + 2, column);
        i += 2;
    }
    return condition;
}

bool addCheck(const Table &table, const QString &name, const Node &condition, QStringList *out)
{
    const QString rule = emitNodes(condition.kids).sql;
    const QString qualifiedName = table.schema + QLatin1Char('.') + name;
    *out << failWhenFound(QStringLiteral("%1 WHERE NOT (%2)").arg(table.qualified(), rule),
                          QStringLiteral("ORA-02293: cannot validate (%1) - check constraint violated").arg(qualifiedName));
    const QString onNew = emitNodes(onNewRow(condition.kids, table)).sql;
    const QString raise = sqlLiteral(QStringLiteral("ORA-02290: check constraint (%1) violated").arg(qualifiedName));
    for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE")})
        *out << QStringLiteral("CREATE TRIGGER %1.%2 BEFORE %3 ON %4 WHEN NOT (%5) BEGIN SELECT RAISE(ABORT, %6); END")
                    .arg(quotedName(table.schema), quotedName(name + QLatin1Char('$') + event.left(1)), event,
                         quotedName(table.name), onNew, raise);
    return true;
}

void addUnique(const Table &table, const QString &name, const QStringList &columns, bool primary, QStringList *out)
{
    const QString qualifiedName = table.schema + QLatin1Char('.') + name;
    if (primary) {
        for (int i = 0; i < columns.size(); ++i) {
            if (table.notNull[table.columns.indexOf(columns[i])])
                continue;
            *out << failWhenFound(QStringLiteral("%1 WHERE %2 IS NULL").arg(table.qualified(), quotedName(columns[i])),
                                  QStringLiteral("ORA-01449: column contains NULL values; cannot alter to NOT NULL"));
        }
    }
    const QString keys = columnsJoined(columns, QStringLiteral("%1"), QStringLiteral(", "));
    *out << failWhenFound(QStringLiteral("%1 WHERE NOT (%2) GROUP BY %3 HAVING COUNT(*) > 1")
                              .arg(table.qualified(), columnsJoined(columns, QStringLiteral("%1 IS NULL"), QStringLiteral(" AND ")), keys),
                          primary ? QStringLiteral("ORA-02437: cannot validate (%1) - primary key violated").arg(qualifiedName)
                                  : QStringLiteral("ORA-02299: cannot validate (%1) - duplicate keys found").arg(qualifiedName));
    *out << uniqueIndex(table, name, columns);
    if (primary) {
        for (const QString &c : columns) {
            if (!table.notNull[table.columns.indexOf(c)])
                *out << notNullTriggers(table, c, true);
        }
    }
}

// ALTER TABLE t ADD [CONSTRAINT n] CHECK (...) | UNIQUE (...) | PRIMARY KEY (...)
bool addConstraint(const Nodes &nodes, int k, const Table &table, QStringList *out, OracleError *error)
{
    QString name;
    if (nodes[k].isWord("CONSTRAINT")) {
        if (k + 1 >= nodes.size() || (name = definedNameOf(nodes[k + 1])).isEmpty()) {
            *error = OracleError::make(902, QStringLiteral("invalid datatype"));
            return false;
        }
        k += 2;
    }
    const bool primary = k + 1 < nodes.size() && nodes[k].isWord("PRIMARY") && nodes[k + 1].isWord("KEY");
    const int body = primary ? k + 2 : k + 1;
    if (k >= nodes.size() || !(nodes[k].isWord("CHECK") || nodes[k].isWord("UNIQUE") || primary)) {
        *error = unsupported(QStringLiteral("ALTER TABLE ADD CONSTRAINT %1")
                                 .arg(k < nodes.size() ? definedNameOf(nodes[k]) : QStringLiteral("without a kind")));
        return false;
    }
    if (body >= nodes.size() || !nodes[body].group) {
        *error = OracleError::make(906, QStringLiteral("missing left parenthesis"));
        return false;
    }
    for (int i = body + 1; i < nodes.size(); ++i) {
        if (!nodes[i].isWord("ENABLE") && !nodes[i].isWord("VALIDATE")) {
            *error = unsupported(QStringLiteral("constraint state %1").arg(emitNodes(nodes.mid(i)).sql));
            return false;
        }
    }
    if (nodes[k].isWord("CHECK")) {
        if (name.isEmpty())
            name = table.systemName(QStringLiteral("C"), {emitNodes(nodes[body].kids).sql});
        return addCheck(table, name, nodes[body], out);
    }
    const QStringList columns = columnList(nodes[body], table, error);
    if (error->isError())
        return false;
    if (name.isEmpty())
        name = table.systemName(primary ? QStringLiteral("P") : QStringLiteral("U"), columns);
    addUnique(table, name, columns, primary, out);
    return true;
}

// ALTER TABLE t MODIFY col [CONSTRAINT n] NOT NULL, also in parentheses.
bool modifyNotNull(const Nodes &nodes, int k, const Table &table, QStringList *out, OracleError *error)
{
    Nodes item = nodes.mid(k);
    if (item.size() == 1 && item[0].group)
        item = item[0].kids;
    const QString column = item.isEmpty() ? QString() : definedNameOf(item[0]);
    int at = 1;
    if (at + 1 < item.size() && item[at].isWord("CONSTRAINT"))
        at += 2;
    const bool notNull = at + 2 == item.size() && item[at].isWord("NOT") && item[at + 1].isWord("NULL");
    if (!notNull) {
        *error = unsupported(QStringLiteral("ALTER TABLE MODIFY other than NOT NULL"));
        return false;
    }
    const int index = table.columns.indexOf(column);
    if (index < 0) {
        *error = OracleError::make(904, QStringLiteral("%1: invalid identifier").arg(quotedName(column)));
        return false;
    }
    const QString already = QStringLiteral("ORA-01442: column to be modified to NOT NULL is already NOT NULL");
    if (table.notNull[index]) {
        *error = OracleError::make(1442, QStringLiteral("column to be modified to NOT NULL is already NOT NULL"));
        return false;
    }
    *out << failWhenFound(QStringLiteral("%1.SQLITE_MASTER WHERE TYPE = 'trigger' AND NAME = %2")
                              .arg(quotedName(table.schema), sqlLiteral(table.name + QLatin1Char('$') + column + QStringLiteral("$NN$U"))),
                          already)
         << failWhenFound(QStringLiteral("%1 WHERE %2 IS NULL").arg(table.qualified(), quotedName(column)),
                          QStringLiteral("ORA-02296: cannot enable (%1.) - null values found").arg(table.schema))
         << notNullTriggers(table, column, true);
    return true;
}

bool rewriteAlter(Nodes &nodes, const Catalog &catalog, QStringList *after, OracleError *error)
{
    int k = 2;
    const QStringList name = dottedNameAt(nodes, k);
    if (name.isEmpty() || k >= nodes.size())
        return true;
    const bool add = nodes[k].isWord("ADD") && k + 1 < nodes.size() && isConstraintStart(nodes[k + 1]);
    const bool modify = nodes[k].isWord("MODIFY");
    if (!add && !modify)
        return true;
    const TableDeclaration declared = catalog.tables ? catalog.tables(name.join(QLatin1Char('.'))) : TableDeclaration();
    if (declared.columns.isEmpty()) {
        *error = OracleError::make(942, QStringLiteral("table or view does not exist"));
        return false;
    }
    Table table{declared.schema, declared.table, {}, {}};
    for (const ColumnDeclaration &c : declared.columns) {
        table.columns << c.name;
        table.notNull << c.notNull;
    }
    QStringList statements;
    if (add ? !addConstraint(nodes, k + 1, table, &statements, error)
            : !modifyNotNull(nodes, k + 1, table, &statements, error))
        return false;
    // The engine's statements stand for the whole ALTER TABLE.
    nodes.clear();
    *after = statements + *after;
    return true;
}

} // namespace

bool rewriteConstraints(Nodes &nodes, const Catalog &catalog, QStringList *after, OracleError *error)
{
    if (nodes.size() < 3 || !nodes[1].isWord("TABLE"))
        return true;
    if (nodes[0].isWord("CREATE"))
        return rewriteCreate(nodes, after);
    if (nodes[0].isWord("ALTER"))
        return rewriteAlter(nodes, catalog, after, error);
    return true;
}

} // namespace hostdb::detail
