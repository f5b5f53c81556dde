#include "hostdb/Translator.h"

#include "hostdb/translate/Comparisons.h"
#include "hostdb/translate/Constraints.h"
#include "hostdb/translate/DateText.h"
#include "hostdb/translate/Definitions.h"
#include "hostdb/translate/Dialect.h"
#include "hostdb/translate/Emitter.h"
#include "hostdb/translate/Forms.h"
#include "hostdb/translate/GroupComparisons.h"
#include "hostdb/translate/Groups.h"
#include "hostdb/translate/Locking.h"
#include "hostdb/translate/Merge.h"
#include "hostdb/translate/NameCase.h"
#include "hostdb/translate/Names.h"
#include "hostdb/translate/NestedAggregates.h"
#include "hostdb/translate/Operators.h"
#include "hostdb/translate/Orderings.h"
#include "hostdb/translate/Refusals.h"
#include "hostdb/translate/Routines.h"
#include "hostdb/translate/RowLimits.h"
#include "hostdb/translate/Selects.h"
#include "hostdb/translate/SequenceStatements.h"
#include "hostdb/translate/ResultTypes.h"
#include "hostdb/translate/TextValues.h"
#include "hostdb/translate/Types.h"
#include "hostdb/translate/WhereAliases.h"
#include "hostdb/translate/Writes.h"
#include "hostdb/translate/Tree.h"

// What a statement is (a plain statement, a block, SET ROLE, COMMIT) and
// the order of the steps that translate it; the steps live in translate/.

namespace hostdb {

using namespace detail;

OracleError OracleError::make(int code, const QString &message)
{
    OracleError e;
    e.code = code;
    e.text = QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(message);
    return e;
}

namespace {

// A plain SQL statement (no block): DELETE without FROM, joins, names.
// Data statements are held to Oracle's dialect first; other statements
// (the schema's own) pass as written.
SqlText translateStatement(Nodes nodes, OracleError *error, const Catalog &catalog, bool checked = false,
                           SqlText *before = nullptr, QList<bool> *dates = nullptr, QStringList *after = nullptr)
{
    const ColumnKinds &kinds = catalog.kinds;
    while (!nodes.isEmpty() && nodes.last().isOp(";"))
        nodes.removeLast();
    if (!checkRefusals(nodes, error))
        return {};
    const bool data = !checked && !nodes.isEmpty()
        && (nodes[0].group || nodes[0].isWord("SELECT") || nodes[0].isWord("INSERT")
            || nodes[0].isWord("UPDATE") || nodes[0].isWord("DELETE") || nodes[0].isWord("WITH"));
    if (data && (nodes[0].group || nodes[0].isWord("SELECT") || nodes[0].isWord("WITH"))
        && !dropRowLockClause(nodes, error))
        return {};
    if (data && (!checkDialect(nodes, error) || !checkOrderings(nodes, error)
                 || !checkWhereAliases(nodes, catalog.tables, error)))
        return {};
    if (data && catalog.tables && !checkNameCase(nodes, catalog.tables, error))
        return {};
    if (data && !checkResultTypes(nodes, kinds, error))
        return {};
    if (data)
        qualifyTableNames(nodes, catalog.schema);
    if (data && dates && catalog.kinds)
        *dates = dateColumns(nodes, catalog.kinds, tablesOf(nodes));
    if (data)
        nameHeadings(nodes);
    if (data && (!rewriteRowLimits(nodes, error) || !rewriteGroupComparisons(nodes, error)))
        return {};
    if (data && !rewriteSequenceValues(nodes, catalog.schema, error))
        return {};
    if (!data && !checked) {
        Nodes replaced;
        int queryAt = -1;
        QStringList ignored;
        if (!rewriteDefinition(nodes, catalog, &replaced, &queryAt, error)
            || !rewriteConstraints(nodes, catalog, after ? after : &ignored, error))
            return {};
        if (nodes.isEmpty())
            return {};
        if (!replaced.isEmpty() && before)
            *before = emitNodes(Nodes{wordNode(QStringLiteral("DROP")), wordNode(QStringLiteral("VIEW")),
                                      wordNode(QStringLiteral("IF")), wordNode(QStringLiteral("EXISTS"))}
                                + replaced);
        if (queryAt >= 0) {
            // CREATE VIEW / CREATE TABLE ... AS: the query is Oracle's SQL.
            const SqlText query = translateStatement(nodes.mid(queryAt), error, catalog);
            if (error->isError())
                return {};
            if (!query.binds.isEmpty()) {
                *error = OracleError::make(1027, QStringLiteral("bind variables not allowed for data definition operations"));
                return {};
            }
            SqlText out = emitNodes(nodes.mid(0, queryAt));
            out.sql += QLatin1Char(' ') + query.sql;
            return out;
        }
    }
    // The schema's own statements keep SQLite's forms: they must read the
    // same without this database's functions (the sqlite3 command).
    const bool oracle = checked || data;
    if (oracle && !rewriteForms(nodes, error))
        return {};
    if (data && (!rewriteNestedAggregates(nodes, error) || !checkGrouping(nodes, error)))
        return {};
    // guarded before the column rules wrap a SET's subquery in a call
    if (data)
        guardScalarSubqueries(nodes);
    if (data && !applyColumnRules(nodes, catalog.tables, error))
        return {};
    if (nodes.size() >= 2 && nodes[0].isWord("DELETE") && !nodes[1].isWord("FROM"))
        nodes.insert(1, wordNode(QStringLiteral("FROM")));
    mapNames(nodes);
    rewriteLevel(nodes, error);
    if (error->isError())
        return {};
    if (data && kinds)
        dateColumnsAsText(nodes, kinds, tablesOf(nodes));
    rewriteConcatenation(nodes);
    rewriteArithmetic(nodes);
    if (oracle) {
        rewriteNumberLiterals(nodes);
        const Tables tables = kinds ? tablesOf(nodes) : Tables();
        rewriteComparisons(nodes, kinds ? &kinds : nullptr, tables, catalog.tables ? &catalog.tables : nullptr,
                           catalog.binds);
        markTextArguments(nodes, kinds, tables, catalog.binds);
        rewriteNullOrder(nodes);
    }
    if (data)
        aliasWrittenTable(nodes);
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

Translation translateBlock(const Nodes &all, const Catalog &kinds)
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

// ALTER SESSION SET parameter = value [parameter = value ...]
Translation translateAlterSession(const Nodes &nodes)
{
    if (nodes.size() < 3 || !nodes[2].isWord("SET"))
        return failed(unsupported(QStringLiteral("ALTER SESSION %1").arg(nodes.size() > 2 ? nodes[2].tok.text.toUpper() : QString())));
    Translation t;
    t.kind = Translation::SetSession;
    for (int i = 3; i < nodes.size(); i += 3) {
        const bool value = i + 2 < nodes.size() && !nodes[i + 2].group
            && (nodes[i + 2].tok.kind == Token::String || nodes[i + 2].isWordKind() || nodes[i + 2].tok.kind == Token::Number);
        if (!nodes[i].isWordKind() || i + 1 >= nodes.size() || !nodes[i + 1].isOp("=") || !value)
            return failed(OracleError::make(922, QStringLiteral("missing or invalid option")));
        const Node &v = nodes[i + 2];
        t.settings.append({nodes[i].tok.text.toUpper(), v.tok.kind == Token::String ? v.tok.text : v.tok.text.toUpper()});
    }
    if (t.settings.isEmpty())
        return failed(OracleError::make(922, QStringLiteral("missing or invalid option")));
    return t;
}

// A statement's translation by its kind: a block, SET ROLE, COMMIT or
// ROLLBACK, or a plain statement.
Translation translateKind(const QString &oracleSql, const Catalog &kinds)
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
    // A statement sent with its ';' is refused, as Oracle refuses it.
    if (!nodes[0].isWord("DECLARE") && endsInSemicolon(nodes))
        return failed(OracleError::make(911, QStringLiteral("invalid character")));
    if (nodes[0].isWord("DECLARE"))
        return failed(plsError(QStringLiteral("PLS-00103: DECLARE sections are not supported here")));
    if (nodes.size() >= 2 && nodes[0].isWord("SET") && nodes[1].isWord("ROLE"))
        return translateSetRole(nodes);
    if (nodes.size() >= 2 && nodes[0].isWord("ALTER") && nodes[1].isWord("SESSION"))
        return translateAlterSession(nodes);
    if (nodes[0].isWord("COMMIT") || nodes[0].isWord("ROLLBACK")) {
        Translation t;
        t.kind = nodes[0].isWord("COMMIT") ? Translation::Commit : Translation::Rollback;
        return t;
    }
    if (Translation t; translateSequenceStatement(nodes, kinds.schema, &t, &error) || error.isError())
        return error.isError() ? failed(error) : t;
    Nodes check;
    QList<Nodes> merged;
    if (splitMerge(nodes, &check, &merged, &error) || error.isError()) {
        if (error.isError())
            return failed(error);
        Translation t;
        t.kind = Translation::Block;
        t.countsRows = true;
        if (!check.isEmpty()) {
            Step step;
            step.kind = Step::Check;
            step.sql = translateStatement(check, &error, kinds);
            step.failure = OracleError::make(30926, QStringLiteral("unable to get a stable set of rows in the source tables"));
            t.steps.append(step);
        }
        for (const Nodes &statement : std::as_const(merged)) {
            Step step;
            step.sql = translateStatement(statement, &error, kinds);
            t.steps.append(step);
        }
        return error.isError() ? failed(error) : t;
    }
    const QList<Nodes> added = addedColumns(nodes, kinds, &error);
    if (added.size() == 1)
        nodes = added[0];
    if (added.size() > 1 || error.isError()) {
        // one column at a time for the engine, all or none
        Translation t;
        t.kind = Translation::Block;
        for (const Nodes &statement : added) {
            Step step;
            step.sql = translateStatement(statement, &error, kinds);
            t.steps.append(step);
        }
        return error.isError() ? failed(error) : t;
    }
    Translation t;
    t.kind = Translation::Sql;
    SqlText before;
    QStringList after;
    t.sql = translateStatement(nodes, &error, kinds, false, &before, &t.dateColumns, &after);
    if (error.isError())
        return failed(error);
    if (!before.sql.isEmpty() || !after.isEmpty()) {
        // one statement Oracle makes in one step, several for the engine
        t.kind = Translation::Block;
        for (const SqlText &sql : QList<SqlText>{before, t.sql}) {
            Step step;
            step.sql = sql;
            if (!sql.sql.isEmpty())
                t.steps << step;
        }
        for (const QString &sql : std::as_const(after)) {
            Step step;
            step.sql.sql = sql;
            t.steps << step;
        }
    }
    return t;
}

} // namespace

Translation translate(const QString &oracleSql, const ColumnKinds &kinds)
{
    return translate(oracleSql, Catalog{kinds, {}, {}});
}

Translation translate(const QString &oracleSql, const Catalog &catalog)
{
    BindTypes binds = catalog.binds ? *catalog.binds : BindTypes();
    Catalog withBinds = catalog;
    withBinds.binds = &binds;
    Translation t = translateKind(oracleSql, withBinds);
    t.bindsAgainstText = QStringList(binds.againstText.cbegin(), binds.againstText.cend());
    t.bindsRead = QStringList(binds.read.cbegin(), binds.read.cend());
    return t;
}

} // namespace hostdb
