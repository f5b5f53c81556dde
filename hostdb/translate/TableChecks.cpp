#include "hostdb/translate/TableChecks.h"

#include <QSet>

namespace hostdb::detail {

namespace {

OracleError tooLong()
{
    return OracleError::make(972, QStringLiteral("identifier is too long"));
}

bool nameTooLong(const Node &n)
{
    return !n.group && (n.tok.kind == Token::Word || n.tok.kind == Token::Quoted) && n.tok.text.toUtf8().size() > 128;
}

// The whole number a size is written as (a leading minus too); false when
// it is anything else.
bool sizeOf(const Nodes &part, qint64 *value)
{
    bool ok = false;
    if (part.size() == 1 && !part[0].group && part[0].tok.kind == Token::Number)
        *value = part[0].tok.text.toLongLong(&ok);
    else if (part.size() == 2 && part[0].isOp("-") && !part[1].group && part[1].tok.kind == Token::Number)
        *value = -part[1].tok.text.toLongLong(&ok);
    return ok;
}

bool checkNumber(const Node &sizes, OracleError *error)
{
    const QList<Nodes> parts = splitAtComma(sizes.kids);
    qint64 precision = 0, scale = 0;
    if (!parts.isEmpty() && sizeOf(parts[0], &precision) && (precision < 1 || precision > 38)) {
        *error = OracleError::make(1727, QStringLiteral("numeric precision specifier is out of range (1 to 38)"));
        return false;
    }
    if (parts.size() > 1 && sizeOf(parts[1], &scale) && (scale < -84 || scale > 127)) {
        *error = OracleError::make(1728, QStringLiteral("numeric scale specifier is out of range (-84 to 127)"));
        return false;
    }
    return true;
}

// A text type's length: VARCHAR2 needs one, up to 4000; CHAR up to 2000.
bool checkText(const Nodes &column, int typeAt, qint64 maximum, bool required, OracleError *error)
{
    const bool sized = typeAt + 1 < column.size() && column[typeAt + 1].group;
    if (!sized) {
        if (!required)
            return true;
        *error = OracleError::make(906, QStringLiteral("missing left parenthesis"));
        return false;
    }
    const Nodes &kids = column[typeAt + 1].kids;
    qint64 length = 0;
    if (!kids.isEmpty() && sizeOf(kids.mid(0, 1), &length) && length > maximum) {
        *error = OracleError::make(910, QStringLiteral("specified length too long for its datatype"));
        return false;
    }
    return true;
}

bool isConstraint(const Node &n)
{
    return n.isWord("CONSTRAINT") || n.isWord("PRIMARY") || n.isWord("UNIQUE") || n.isWord("FOREIGN")
        || n.isWord("CHECK");
}

bool checkColumn(const Nodes &column, OracleError *error)
{
    if (column.isEmpty() || isConstraint(column[0]))
        return true;
    if (nameTooLong(column[0])) {
        *error = tooLong();
        return false;
    }
    if (column[0].isWordKind() && isReservedWord(column[0].tok.text.toUpper())) {
        *error = OracleError::make(904, QStringLiteral("invalid identifier"));
        return false;
    }
    if (column.size() < 2)
        return true;
    const Node &type = column[1];
    if (type.isWord("NUMBER") && column.size() > 2 && column[2].group)
        return checkNumber(column[2], error);
    if (type.isWord("VARCHAR2") || type.isWord("VARCHAR"))
        return checkText(column, 1, 4000, true, error);
    if (type.isWord("CHAR"))
        return checkText(column, 1, 2000, false, error);
    return true;
}

} // namespace

bool isReservedWord(const QString &upperName)
{
    // The reserved words of Oracle's SQL Language Reference.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w :
             {"ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CHAR",
              "CHECK", "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT", "DATE",
              "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "EXCLUSIVE", "EXISTS", "FILE",
              "FLOAT", "FOR", "FROM", "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT",
              "INDEX", "INITIAL", "INSERT", "INTEGER", "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG",
              "MAXEXTENTS", "MINUS", "MLSLABEL", "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT",
              "NULL", "NUMBER", "OF", "OFFLINE", "ON", "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR",
              "PRIVILEGES", "PUBLIC", "RAW", "RENAME", "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT",
              "SESSION", "SET", "SHARE", "SIZE", "SMALLINT", "START", "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE",
              "THEN", "TO", "TRIGGER", "UID", "UNION", "UNIQUE", "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR",
              "VARCHAR2", "VIEW", "WHENEVER", "WHERE", "WITH"})
            s.insert(QLatin1String(w));
        return s;
    }();
    return words.contains(upperName);
}

bool checkTableDefinition(const Nodes &nodes, int nameFrom, int nameTo, OracleError *error)
{
    for (int k = nameFrom; k < nameTo; ++k) {
        if (nameTooLong(nodes[k])) {
            *error = tooLong();
            return false;
        }
    }
    if (nameTo - 1 >= nameFrom && nodes[nameTo - 1].isWordKind() && isReservedWord(nodes[nameTo - 1].tok.text.toUpper())) {
        *error = OracleError::make(903, QStringLiteral("invalid table name"));
        return false;
    }
    if (nameTo >= nodes.size() || !nodes[nameTo].group)
        return true;
    for (const Nodes &column : splitAtComma(nodes[nameTo].kids)) {
        if (!checkColumn(column, error))
            return false;
    }
    return true;
}

} // namespace hostdb::detail
