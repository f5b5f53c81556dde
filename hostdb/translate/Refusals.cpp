#include "hostdb/translate/Refusals.h"

#include <QSet>

namespace hostdb::detail {

namespace {

OracleError notEnded()
{
    return OracleError::make(933, QStringLiteral("SQL command not properly ended"));
}

bool endsFromClause(const Node &n)
{
    static const char *const words[] = {"WHERE", "GROUP", "HAVING", "ORDER", "CONNECT", "START",
                                        "FOR", "UNION", "INTERSECT", "MINUS", "EXCEPT", "SET",
                                        "RETURNING", "WINDOW", "FETCH", "OFFSET", "MODEL"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

// FROM t AS x (and UPDATE t AS x, DELETE FROM t AS x): Oracle takes a table
// alias only without AS. AS OF is a flashback query and stays.
bool aliasWithAs(const Nodes &nodes)
{
    bool inFrom = false;
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.isWord("FROM") || (k == 0 && n.isWord("UPDATE")))
            inFrom = true;
        else if (endsFromClause(n) || n.isWord("SELECT"))
            inFrom = false;
        else if (inFrom && n.isWord("AS") && !(k + 1 < nodes.size() && nodes[k + 1].isWord("OF")))
            return true;
    }
    return false;
}

// The name a SET item or a column list entry gives, upper case ("" if none).
QString columnName(const Nodes &item)
{
    int end = 0;
    while (end < item.size() && !item[end].isOp("="))
        ++end;
    if (end == 0 || item[end - 1].group)
        return {};
    const Node &last = item[end - 1];
    if (last.tok.kind == Token::Quoted)
        return last.tok.text;
    return last.isWordKind() ? last.tok.text.toUpper() : QString();
}

bool hasDuplicate(const QList<Nodes> &items)
{
    QSet<QString> seen;
    for (const Nodes &item : items) {
        const QString name = columnName(item);
        if (name.isEmpty())
            continue;
        if (seen.contains(name))
            return true;
        seen.insert(name);
    }
    return false;
}

// UPDATE t SET a = 1, a = 2 and INSERT INTO t (a, a): ORA-00957.
bool setsTwice(const Nodes &nodes)
{
    if (nodes.isEmpty())
        return false;
    if (nodes[0].isWord("UPDATE")) {
        for (int k = 1; k < nodes.size(); ++k) {
            if (!nodes[k].isWord("SET"))
                continue;
            int end = k + 1;
            while (end < nodes.size() && !nodes[end].isWord("WHERE") && !nodes[end].isWord("RETURNING"))
                ++end;
            return hasDuplicate(splitAtComma(nodes.mid(k + 1, end - k - 1)));
        }
    }
    if (nodes.size() > 3 && nodes[0].isWord("INSERT") && nodes[1].isWord("INTO")) {
        // the column list: the group right after the table's name and alias
        int k = 2;
        while (k + 1 < nodes.size() && !nodes[k].group && nodes[k + 1].isOp("."))
            k += 2;
        ++k;
        if (k < nodes.size() && nodes[k].isWordKind() && !nodes[k].isWord("VALUES") && !nodes[k].isWord("SELECT"))
            ++k;
        if (k < nodes.size() && nodes[k].group && !(nodes[k].kids.size() > 0 && nodes[k].kids[0].isWord("SELECT")))
            return hasDuplicate(splitAtComma(nodes[k].kids));
    }
    return false;
}

bool checkLevel(const Nodes &nodes, OracleError *error)
{
    bool ordered = false;
    for (const Node &n : nodes) {
        if (n.group && !checkLevel(n.kids, error))
            return false;
        if (n.isWord("EXCEPT") || (ordered && isSetOperator(n))) {
            // Oracle spells EXCEPT as MINUS; ORDER BY ends the whole compound query
            *error = notEnded();
            return false;
        }
        if (n.isWord("ORDER"))
            ordered = true;
    }
    if (aliasWithAs(nodes)) {
        *error = notEnded();
        return false;
    }
    return true;
}

bool isPlsqlUnit(const Nodes &nodes)
{
    int k = 0;
    if (k < nodes.size() && nodes[k].isWord("CREATE"))
        ++k;
    else
        return false;
    if (k + 1 < nodes.size() && nodes[k].isWord("OR") && nodes[k + 1].isWord("REPLACE"))
        k += 2;
    static const char *const units[] = {"TRIGGER", "PROCEDURE", "FUNCTION", "PACKAGE", "TYPE"};
    for (const char *u : units) {
        if (k < nodes.size() && nodes[k].isWord(u))
            return true;
    }
    return false;
}

// CREATE [OR REPLACE] TRIGGER name must say when it fires (ORA-04071);
// SQLite would take BEFORE.
bool triggerWithoutTiming(const Nodes &nodes)
{
    int k = 1;
    if (k + 1 < nodes.size() && nodes[k].isWord("OR") && nodes[k + 1].isWord("REPLACE"))
        k += 2;
    if (!(k < nodes.size() && nodes[k].isWord("TRIGGER")))
        return false;
    ++k;
    while (k + 1 < nodes.size() && nodes[k + 1].isOp("."))
        k += 2;
    ++k; // the name
    return k >= nodes.size()
        || !(nodes[k].isWord("BEFORE") || nodes[k].isWord("AFTER") || nodes[k].isWord("INSTEAD")
             || nodes[k].isWord("FOR"));
}

bool missingExpressionAfter(const Node &n)
{
    return n.isWord("FROM") || n.isWord("WHERE") || n.isWord("GROUP") || n.isWord("ORDER") || n.isWord("HAVING")
        || isSetOperator(n) || n.isOp(",");
}

// Where Oracle's parser names what is missing, where the engine says only
// "syntax error": INTO, SET, BY, a table name, an expression.
bool namesWhatIsMissing(const Nodes &nodes, OracleError *error)
{
    if (nodes[0].isWord("INSERT")
        && !(nodes.size() > 1 && (nodes[1].isWord("INTO") || nodes[1].isWord("ALL") || nodes[1].isWord("FIRST")))) {
        *error = OracleError::make(925, QStringLiteral("missing INTO keyword"));
        return false;
    }
    if (nodes[0].isWord("UPDATE")) {
        int k = 1;
        if (dottedNameAt(nodes, k).isEmpty())
            return true;
        if (k < nodes.size() && nodes[k].isWordKind() && !nodes[k].isWord("SET"))
            ++k; // the alias
        if (!(k < nodes.size() && nodes[k].isWord("SET"))) {
            *error = OracleError::make(971, QStringLiteral("missing SET keyword"));
            return false;
        }
    }
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        const bool last = k + 1 == nodes.size();
        if (((n.isWord("GROUP") && !(k > 0 && nodes[k - 1].isWord("WITHIN"))) || (n.isWord("ORDER") && !(!last && nodes[k + 1].isWord("SIBLINGS"))))
            && !(!last && nodes[k + 1].isWord("BY"))) {
            *error = OracleError::make(924, QStringLiteral("missing BY keyword"));
            return false;
        }
        if (n.isWord("FROM") && last && nodes[0].isWord("SELECT")) {
            *error = OracleError::make(903, QStringLiteral("invalid table name"));
            return false;
        }
        if ((n.isWord("WHERE") || n.isOp("=") || (n.isWord("SELECT") && k == 0)) && (last || missingExpressionAfter(nodes[k + 1]))) {
            *error = OracleError::make(936, QStringLiteral("missing expression"));
            return false;
        }
    }
    return true;
}

} // namespace

OracleError unsupported(const QString &what)
{
    return OracleError::make(3001, QStringLiteral("unimplemented feature: ") + what);
}

bool endsInSemicolon(const Nodes &nodes)
{
    return !nodes.isEmpty() && nodes.last().isOp(";") && !isPlsqlUnit(nodes);
}

bool checkRefusals(const Nodes &nodes, OracleError *error)
{
    if (nodes.isEmpty())
        return true;
    // DROP TABLE IF EXISTS t: Oracle 19c reads IF as the name.
    if (nodes[0].isWord("DROP") && nodes.size() > 3 && nodes[2].isWord("IF") && nodes[3].isWord("EXISTS")) {
        *error = notEnded();
        return false;
    }
    if (nodes[0].isWord("CREATE")) {
        for (int k = 1; k + 2 < nodes.size() && k < 6; ++k) {
            if (nodes[k].isWord("IF") && nodes[k + 1].isWord("NOT") && nodes[k + 2].isWord("EXISTS")) {
                *error = OracleError::make(922, QStringLiteral("missing or invalid option"));
                return false;
            }
        }
        if (triggerWithoutTiming(nodes)) {
            *error = OracleError::make(4071, QStringLiteral("missing BEFORE, AFTER or INSTEAD OF keyword"));
            return false;
        }
        if (isPlsqlUnit(nodes))
            return true; // the body is the engine's own dialect
    }
    if (!namesWhatIsMissing(nodes, error))
        return false;
    if (setsTwice(nodes)) {
        *error = OracleError::make(957, QStringLiteral("duplicate column name"));
        return false;
    }
    return checkLevel(nodes, error);
}

} // namespace hostdb::detail
