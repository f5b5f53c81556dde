#include "hostdb/translate/Dialect.h"

#include "hostdb/translate/Groups.h"

namespace hostdb {

namespace {

// The functions the database answers, as Oracle does; any other is
// ORA-00904, as Oracle says of a function it does not know.
const char *const answeredFunctions[] = {
    "ABS", "ADD_MONTHS", "ASCII", "AVG", "CAST", "CEIL", "CHR", "COALESCE", "CONCAT", "COUNT", "DECODE",
    "EXTRACT", "FLOOR", "GREATEST", "INITCAP", "INSTR", "LAST_DAY", "LEAST", "LENGTH", "LISTAGG", "LOWER",
    "LPAD", "LTRIM", "MAX", "MIN", "MOD", "MONTHS_BETWEEN", "NEXT_DAY", "NULLIF", "NVL", "NVL2", "POWER",
    "REGEXP_COUNT", "REGEXP_INSTR", "REGEXP_LIKE", "REGEXP_REPLACE", "REGEXP_SUBSTR", "REPLACE", "ROUND",
    "REMAINDER", "RPAD", "RTRIM", "SIGN", "SQRT", "SUBSTR", "SUM", "TO_CHAR", "TO_DATE",
    "TO_NUMBER", "TRANSLATE", "TRIM", "TRUNC", "UPPER",
    // analytic functions, only with OVER (...)
    "ROW_NUMBER", "RANK", "DENSE_RANK", "LAG", "LEAD", "FIRST_VALUE", "LAST_VALUE", "NTILE",
    "PERCENT_RANK", "CUME_DIST"};

// Oracle's functions this database does not emulate: refused by name
// (ORA-03001), never ORA-00904 as if Oracle did not know them.
const char *const unemulatedFunctions[] = {
    "NUMTODSINTERVAL", "NUMTOYMINTERVAL", "TO_DSINTERVAL", "TO_YMINTERVAL", "TO_TIMESTAMP",
    "TO_TIMESTAMP_TZ", "SYSTIMESTAMP", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP", "FROM_TZ", "NEW_TIME",
    "STDDEV", "VARIANCE", "MEDIAN", "CORR", "COVAR_POP", "COVAR_SAMP", "STDDEV_POP", "STDDEV_SAMP",
    "VAR_POP", "VAR_SAMP", "RATIO_TO_REPORT", "NTH_VALUE", "PERCENTILE_CONT", "PERCENTILE_DISC",
    "GROUPING", "GROUPING_ID", "ASCIISTR", "LENGTHB", "SUBSTRB", "INSTRB", "SOUNDEX", "EXP",
    "LN", "LOG", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "ATAN2", "SINH", "COSH", "TANH",
    "BITAND", "WIDTH_BUCKET", "TO_CLOB", "TO_NCHAR", "NLS_UPPER", "NLS_LOWER",
    "NLS_INITCAP", "NLSSORT", "DUMP", "VSIZE", "USERENV", "SYS_CONTEXT", "SYS_GUID", "ORA_HASH",
    "STANDARD_HASH", "HEXTORAW", "RAWTOHEX", "CHARTOROWID", "ROWIDTOCHAR", "UNISTR", "COMPOSE",
    "DECOMPOSE", "LNNVL", "NANVL", "EMPTY_BLOB", "EMPTY_CLOB", "TO_BINARY_DOUBLE", "TO_BINARY_FLOAT",
    "TO_MULTI_BYTE", "TO_SINGLE_BYTE", "XMLAGG", "XMLELEMENT", "JSON_VALUE", "JSON_QUERY",
    "JSON_OBJECT", "JSON_ARRAYAGG", "COLLECT", "CARDINALITY", "SESSIONTIMEZONE", "DBTIMEZONE",
    "SYS_EXTRACT_UTC", "TZ_OFFSET", "ROUND_TIES_TO_EVEN", "APPROX_COUNT_DISTINCT"};

bool isUnemulated(const QString &upperName)
{
    for (const char *f : unemulatedFunctions) {
        if (upperName == QLatin1String(f))
            return true;
    }
    return false;
}

bool isAnalytic(const QString &upperName)
{
    static const char *const analytic[] = {"ROW_NUMBER", "RANK", "DENSE_RANK", "LAG", "LEAD", "FIRST_VALUE",
                                           "LAST_VALUE", "NTILE", "PERCENT_RANK", "CUME_DIST"};
    for (const char *f : analytic) {
        if (upperName == QLatin1String(f))
            return true;
    }
    return false;
}

bool isAnswered(const QString &upperName)
{
    for (const char *f : answeredFunctions) {
        if (upperName == QLatin1String(f))
            return true;
    }
    return false;
}

// How many arguments each function takes. A call outside the range is
// ORA-00938 (too few) or ORA-00939 (too many); where Oracle's parser
// itself knows the function's shape it says ORA-00909 either way.
struct Arity
{
    const char *name;
    int fewest;
    int most;
    bool parsed = false; // ORA-00909
};
constexpr int many = 255;
const Arity arities[] = {
    {"ABS", 1, 1}, {"ADD_MONTHS", 2, 2}, {"AVG", 1, 1, true}, {"CEIL", 1, 1}, {"CHR", 1, 1},
    {"COALESCE", 2, many}, {"CONCAT", 2, 2, true}, {"COUNT", 1, 1, true}, {"DECODE", 3, many},
    {"FLOOR", 1, 1}, {"GREATEST", 1, many}, {"INITCAP", 1, 1}, {"INSTR", 2, 4}, {"LAST_DAY", 1, 1},
    {"LEAST", 1, many}, {"LENGTH", 1, 1}, {"LISTAGG", 1, 2}, {"LOWER", 1, 1}, {"LPAD", 2, 3},
    {"LTRIM", 1, 2}, {"MAX", 1, 1, true}, {"MIN", 1, 1, true}, {"MOD", 2, 2}, {"MONTHS_BETWEEN", 2, 2},
    {"NEXT_DAY", 2, 2}, {"NULLIF", 2, 2, true}, {"NVL", 2, 2, true}, {"NVL2", 3, 3, true},
    {"POWER", 2, 2}, {"REGEXP_COUNT", 2, 4}, {"REGEXP_INSTR", 2, 7}, {"REGEXP_LIKE", 2, 3},
    {"REGEXP_REPLACE", 2, 6}, {"REGEXP_SUBSTR", 2, 6}, {"REPLACE", 2, 3}, {"ROUND", 1, 2},
    {"RPAD", 2, 3}, {"RTRIM", 1, 2}, {"SIGN", 1, 1}, {"SQRT", 1, 1}, {"SUBSTR", 2, 3},
    {"SUM", 1, 1, true}, {"TO_CHAR", 1, 3}, {"TO_DATE", 1, 3}, {"TO_NUMBER", 1, 3}, {"TRUNC", 1, 2},
    {"UPPER", 1, 1}, {"LAG", 1, 3}, {"LEAD", 1, 3}, {"NTILE", 1, 1}};

bool checkArgumentCount(const QString &upperName, const detail::Nodes &args, OracleError *error)
{
    const int count = args.isEmpty() ? 0 : int(detail::splitAtComma(args).size());
    for (const Arity &f : arities) {
        if (upperName != QLatin1String(f.name))
            continue;
        if (count >= f.fewest && count <= f.most)
            return true;
        if (f.parsed)
            *error = OracleError::make(909, QStringLiteral("invalid number of arguments"));
        else if (count < f.fewest)
            *error = OracleError::make(938, QStringLiteral("not enough arguments for function"));
        else
            *error = OracleError::make(939, QStringLiteral("too many arguments for function"));
        return false;
    }
    return true;
}

} // namespace

QStringList oracleFunctions()
{
    QStringList out;
    for (const char *f : answeredFunctions)
        out << QLatin1String(f);
    return out;
}

namespace detail {

bool opensGroup(const Node &n)
{
    static const char *const words[] = {
        "IN", "EXISTS", "VALUES", "FROM", "JOIN", "ON", "AND", "OR", "NOT", "WHERE", "SELECT",
        "WHEN", "THEN", "ELSE", "AS", "BY", "HAVING", "UNION", "ALL", "MINUS", "INTERSECT",
        "EXCEPT", "SET", "ANY", "SOME", "USING", "CASE", "DISTINCT", "RETURNING", "LIKE",
        "BETWEEN", "IS", "WITH", "END", "PRIOR", "INTO", "TABLE", "OVER", "GROUP"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

// A condition where the select list wants an expression (SELECT 1 < 2):
// Oracle stops at the operator and looks for FROM. CASE keeps its own.
static bool comparesInSelectList(const Nodes &nodes, int from)
{
    static const char *const comparisons[] = {"=", "<", ">", "<=", ">=", "<>", "!="};
    int cases = 0;
    for (int j = from; j < nodes.size() && !nodes[j].isWord("FROM") && !nodes[j].isWord("INTO"); ++j) {
        if (nodes[j].isWord("CASE"))
            ++cases;
        else if (nodes[j].isWord("END") && cases > 0)
            --cases;
        else if (cases == 0) {
            for (const char *c : comparisons) {
                if (nodes[j].isOp(c))
                    return true;
            }
        }
    }
    return false;
}

// Two values with nothing between them (SELECT 1 2, SELECT 1 a b): the
// second is no alias, and Oracle looks for FROM there.
static bool valuesSideBySide(const Nodes &nodes, int from)
{
    int to = from;
    while (to < nodes.size() && !nodes[to].isWord("FROM") && !nodes[to].isWord("INTO"))
        ++to;
    for (Nodes item : splitAtComma(nodes.mid(from, to - from))) {
        dropAlias(item);
        const qsizetype n = item.size();
        if (n < 2 || item[n - 2].group || item[n - 1].group)
            continue;
        const Token &before = item[n - 2].tok, &last = item[n - 1].tok;
        if (item[n - 2].isWord("DISTINCT") || item[n - 2].isWord("ALL") || item[n - 2].isWord("UNIQUE")
            || item[n - 1].isWord("END"))
            continue;
        const bool literalBefore = before.kind == Token::Number || before.kind == Token::String;
        if ((last.kind == Token::Number && (literalBefore || before.kind == Token::Word || before.kind == Token::Quoted))
            || (last.kind == Token::Word && literalBefore))
            return true;
    }
    return false;
}

// ROLLUP (...), CUBE (...) and GROUPING SETS (...) in a GROUP BY: refused by
// name, never ORA-00904 as if Oracle did not know them.
static bool checkGroupingExtensions(const Nodes &nodes, int k, OracleError *error)
{
    const Node &n = nodes[k];
    const bool listed = k > 0 && (nodes[k - 1].isWord("BY") || nodes[k - 1].isOp(","));
    const bool called = k + 1 < nodes.size() && nodes[k + 1].group;
    const char *what = nullptr;
    if (listed && called && (n.isWord("ROLLUP") || n.isWord("CUBE")))
        what = n.isWord("ROLLUP") ? "GROUP BY ROLLUP" : "GROUP BY CUBE";
    else if (listed && n.isWord("GROUPING") && k + 1 < nodes.size() && nodes[k + 1].isWord("SETS"))
        what = "GROUP BY GROUPING SETS";
    if (!what)
        return true;
    *error = OracleError::make(3001, QStringLiteral("unimplemented feature: ") + QLatin1String(what));
    return false;
}

// A window (a call with OVER) in the nodes, outside subqueries: those
// have their own select list.
static bool hasWindow(const Nodes &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group && !isSubquery(n) && hasWindow(n.kids))
            return true;
        if (n.isWord("OVER") && k > 0 && nodes[k - 1].group && k + 1 < nodes.size() && nodes[k + 1].group)
            return true;
    }
    return false;
}

// Windows are computed after WHERE, GROUP BY and HAVING, so Oracle
// allows them only in the select list and ORDER BY (ORA-30483).
static bool checkWindowPlaces(const Nodes &nodes, int k, OracleError *error)
{
    const Node &n = nodes[k];
    if (!n.isWord("WHERE") && !n.isWord("HAVING") && !(n.isWord("BY") && k > 0 && nodes[k - 1].isWord("GROUP")))
        return true;
    static const char *const clauseEnds[] = {"GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "MINUS", "EXCEPT",
                                             "CONNECT", "START", "FETCH", "OFFSET", "FOR", "RETURNING", "MODEL",
                                             "WINDOW", "LIMIT"};
    const auto endsClause = [](const Node &x) {
        for (const char *w : clauseEnds) {
            if (x.isWord(w))
                return true;
        }
        return false;
    };
    int end = k + 1;
    while (end < nodes.size() && !endsClause(nodes[end]))
        ++end;
    if (!hasWindow(nodes.mid(k + 1, end - k - 1)))
        return true;
    *error = OracleError::make(30483, QStringLiteral("window functions are not allowed here"));
    return false;
}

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
        if (!checkGroupingExtensions(nodes, k, error) || !checkWindowPlaces(nodes, k, error))
            return false;
        if (n.isWord("SELECT")) {
            bool from = false;
            for (int j = k + 1; j < nodes.size() && !from && !isSetOperator(nodes[j]); ++j)
                from = nodes[j].isWord("FROM");
            if (!from || comparesInSelectList(nodes, k + 1) || valuesSideBySide(nodes, k + 1)) {
                *error = OracleError::make(923, QStringLiteral("FROM keyword not found where expected"));
                return false;
            }
        }
        if ((n.isWord("TRUE") || n.isWord("FALSE")) && !(k > 0 && (nodes[k - 1].isOp(".") || nodes[k - 1].isWord("AS")))
            && !(next && (nodes[k + 1].group || nodes[k + 1].isOp(".")))) {
            // SQL has no BOOLEAN in 19c: the word names nothing
            *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(n.tok.text.toUpper()));
            return false;
        }
        if ((n.isWord("LIMIT") || n.isWord("OFFSET")) && next && !nodes[k + 1].group
            && (nodes[k + 1].tok.kind == Token::Number || nodes[k + 1].tok.kind == Token::Bind)
            && !(k + 2 < nodes.size() && (nodes[k + 2].isWord("ROW") || nodes[k + 2].isWord("ROWS")))) {
            *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
            return false;
        }
        if (n.isWord("GLOB") || n.isWord("REGEXP") || n.isWord("ILIKE") || n.isWord("MATCH") || n.isWord("ISNULL")
            || n.isWord("NOTNULL")) {
            *error = OracleError::make(920, QStringLiteral("invalid relational operator"));
            return false;
        }
        if (n.isWord("INTERVAL") && next && !nodes[k + 1].group && nodes[k + 1].tok.kind == Token::String) {
            *error = OracleError::make(3001, QStringLiteral("unimplemented feature: INTERVAL literals"));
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
            if (isUnemulated(name)) {
                *error = OracleError::make(3001, QStringLiteral("unimplemented feature: function %1").arg(name));
                return false;
            }
            if (isAnalytic(name)) {
                // Oracle wants the window, and an order in it
                if (!(k + 2 < nodes.size() && nodes[k + 2].isWord("OVER") && k + 3 < nodes.size() && nodes[k + 3].group)) {
                    *error = OracleError::make(30484, QStringLiteral("missing OVER clause for this function"));
                    return false;
                }
                bool ordered = false;
                for (const Node &w : nodes[k + 3].kids)
                    ordered = ordered || w.isWord("ORDER");
                if (!ordered && name != u"FIRST_VALUE" && name != u"LAST_VALUE") {
                    *error = OracleError::make(30485, QStringLiteral("missing ORDER BY expression in the OVER clause"));
                    return false;
                }
            }
            if (!isAnswered(name)) {
                *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(name));
                return false;
            }
            if (name == u"REGEXP_LIKE") {
                // a condition, which 19c has no value of: where a condition goes only
                static const char *const before[] = {"WHERE", "AND", "OR", "NOT", "ON", "HAVING", "WHEN"};
                bool condition = k == 0;
                for (const char *w : before)
                    condition = condition || nodes[k - 1].isWord(w);
                if (!condition) {
                    *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(name));
                    return false;
                }
            }
            if (!checkArgumentCount(name, nodes[k + 1].kids, error))
                return false;
        }
    }
    return true;
}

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

} // namespace detail

} // namespace hostdb
