#pragma once

// Turns the Oracle dialect the module speaks into SQLite statements. Works on
// tokens, so string literals, quoted identifiers and comments are never
// rewritten by accident.

#include <QList>

#include <functional>
#include <QString>
#include <QStringList>

namespace hostdb {

// An error as Oracle reports it: the number and the full "ORA-nnnnn: ..." text.
struct OracleError
{
    int code = 0;
    QString text;
    QString detail; // the engine's own words, when they add something

    bool isError() const { return code != 0; }
    static OracleError make(int code, const QString &message);
};

struct Token
{
    enum Kind { Word, Quoted, String, Number, Bind, Op, Space, Comment };
    Kind kind = Op;
    QString text; // Quoted and String: the content, quotes removed; Bind: the name
    int start = 0; // where the token begins in the statement
};

// Splits Oracle SQL into tokens; on a malformed literal sets *error.
QList<Token> tokenize(const QString &sql, OracleError *error);

// One SQLite statement with its placeholders: ?1 is binds[0] and so on.
// Placeholder names are upper-cased (Oracle bind names ignore case).
struct SqlText
{
    QString sql;
    QStringList binds;
};

struct Step
{
    enum Kind { Sql, Call, Commit, Rollback, Check };
    Kind kind = Sql;
    SqlText sql;       // Sql: the statement; Call: "SELECT arg1, arg2" (empty without args); Check: a query
    QString procedure; // Call: the qualified name, upper case
    OracleError failure; // Check: the error when the query finds a row
};

struct Translation
{
    enum Kind { Sql, Block, SetRole, Commit, Rollback, SetSession, Failed };
    Kind kind = Failed;
    SqlText sql;        // Sql
    QList<bool> dateColumns; // Sql: which result columns are DATEs by their expression
    QList<Step> steps;  // Block
    bool countsRows = false; // Block: its statements' changed rows are the block's (MERGE)
    QString role;       // SetRole
    QString password;   // SetRole (empty when none was given)
    bool hasPassword = false;
    QList<std::pair<QString, QString>> settings; // SetSession: parameter (upper case), value
    OracleError error;  // Failed
};

// What a table's column holds, where Oracle converts in a comparison: a
// number column compared with a text reads the text as a number, a text
// column compared with a number is read as a number. The table is named as
// the statement names it, upper case ("KORVO_PEC.RACA").
enum class ColumnKind { Unknown, Number, Text, Date };
using ColumnKinds = std::function<ColumnKind(const QString &table, const QString &column)>;

// A table's columns as declared ("VARCHAR2(20)", "NUMBER(10,2)"), in order,
// with the schema that holds it; no columns when there is no such table.
struct ColumnDeclaration
{
    QString name;
    QString type;
    QString defaultValue; // the engine's expression; empty: none
    bool notNull = false;
};
struct TableDeclaration
{
    QString schema;
    QString table;
    QList<ColumnDeclaration> columns;
    bool view = false; // a view's computed column has no declared type
};
using TableDeclarations = std::function<TableDeclaration(const QString &table)>;

// What the translator may look up in the session: column kinds for
// comparisons, declarations for the column rules on write, and the schema
// an unqualified name in DDL creates its object in.
struct Catalog
{
    ColumnKinds kinds;
    TableDeclarations tables;
    QString schema;
};

Translation translate(const QString &oracleSql, const ColumnKinds &kinds = {});
Translation translate(const QString &oracleSql, const Catalog &catalog);

// The package routines the database offers, by qualified upper-case name.
// Functions are SQLite functions named by sqlFunctionName(); procedures run
// only as steps of a block.
bool isPackageFunction(const QString &qualifiedName);
bool isPackageProcedure(const QString &qualifiedName);
QString sqlFunctionName(const QString &qualifiedName);
QStringList packageFunctions();

// Oracle's own functions the database answers; any other is ORA-00904.
QStringList oracleFunctions();

} // namespace hostdb
