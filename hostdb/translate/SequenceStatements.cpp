#include "hostdb/translate/SequenceStatements.h"

#include "hostdb/Sequences.h"
#include "hostdb/translate/Refusals.h"

#include <QSet>

#include <optional>

namespace hostdb::detail {

namespace {

QString sequenceLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString sequenceBoundOrNull(std::optional<qint64> v)
{
    return v ? QString::number(*v) : QStringLiteral("NULL");
}

Step sequenceSqlStep(const QString &sql)
{
    Step s;
    s.sql.sql = sql;
    return s;
}

Step sequenceCheckStep(const QString &sql, const OracleError &failure)
{
    Step s = sequenceSqlStep(sql);
    s.kind = Step::Check;
    s.failure = failure;
    return s;
}

// A whole number at nodes[k...], its sign taken; k moves past it.
std::optional<qint64> sequenceWholeAt(const Nodes &nodes, int &k, OracleError *error)
{
    bool negative = false;
    if (k < nodes.size() && (nodes[k].isOp("-") || nodes[k].isOp("+")))
        negative = nodes[k++].isOp("-");
    bool ok = false;
    const qint64 v = k < nodes.size() && !nodes[k].group && nodes[k].tok.kind == Token::Number
        ? nodes[k].tok.text.toLongLong(&ok) : 0;
    if (!ok) {
        *error = k < nodes.size() && nodes[k].tok.kind == Token::Number
            ? unsupported(QStringLiteral("sequence values other than whole numbers of 18 digits"))
            : OracleError::make(1722, QStringLiteral("invalid number"));
        return std::nullopt;
    }
    ++k;
    return negative ? -v : v;
}

struct SequenceOptions
{
    std::optional<qint64> start, min, max;
    qint64 increment = 1;
    qint64 cache = 20;
    bool cycle = false;
};

bool readSequenceOptions(const Nodes &nodes, int k, SequenceOptions *o, OracleError *error)
{
    while (k < nodes.size()) {
        const Node &n = nodes[k];
        const bool pair = k + 1 < nodes.size();
        if (n.isWord("START") && pair && nodes[k + 1].isWord("WITH")) {
            k += 2;
            if (!(o->start = sequenceWholeAt(nodes, k, error)))
                return false;
        } else if (n.isWord("INCREMENT") && pair && nodes[k + 1].isWord("BY")) {
            k += 2;
            const std::optional<qint64> by = sequenceWholeAt(nodes, k, error);
            if (!by)
                return false;
            o->increment = *by;
        } else if (n.isWord("MINVALUE") || n.isWord("MAXVALUE")) {
            ++k;
            const std::optional<qint64> bound = sequenceWholeAt(nodes, k, error);
            if (!bound)
                return false;
            (n.isWord("MINVALUE") ? o->min : o->max) = bound;
        } else if (n.isWord("CACHE")) {
            // how many numbers a session keeps ahead: nothing to see but its bound
            ++k;
            const std::optional<qint64> cache = sequenceWholeAt(nodes, k, error);
            if (!cache)
                return false;
            o->cache = *cache;
        } else if (n.isWord("NOCACHE")) {
            o->cache = 1;
            ++k;
        } else if (n.isWord("CYCLE") || n.isWord("NOCYCLE")) {
            o->cycle = n.isWord("CYCLE");
            ++k;
        } else if (n.isWord("NOMINVALUE") || n.isWord("NOMAXVALUE") || n.isWord("ORDER") || n.isWord("NOORDER")) {
            ++k;
        } else {
            *error = n.isWordKind() ? unsupported(QStringLiteral("sequence option %1").arg(n.tok.text.toUpper()))
                                    : OracleError::make(933, QStringLiteral("SQL command not properly ended"));
            return false;
        }
    }
    if (o->increment == 0) {
        *error = OracleError::make(4002, QStringLiteral("INCREMENT must be a non-zero integer"));
        return false;
    }
    if (!o->min && o->increment > 0)
        o->min = 1;
    if (!o->max && o->increment < 0)
        o->max = -1;
    if (o->min && o->max && *o->min >= *o->max) {
        *error = OracleError::make(4004, QStringLiteral("MINVALUE must be less than MAXVALUE"));
        return false;
    }
    if (!o->start)
        o->start = o->increment > 0 ? o->min : o->max;
    if (o->min && *o->start < *o->min) {
        *error = OracleError::make(4006, QStringLiteral("START WITH cannot be less than MINVALUE"));
        return false;
    }
    if (o->max && *o->start > *o->max) {
        *error = OracleError::make(4008, QStringLiteral("START WITH cannot be more than MAXVALUE"));
        return false;
    }
    if (o->cycle && !(o->increment > 0 ? o->max : o->min)) {
        // it would start again only past 28 digits
        *error = unsupported(QStringLiteral("CYCLE without a bound to start again from"));
        return false;
    }
    if (o->cycle && o->cache > 1 && o->cache * std::abs(o->increment) >= *o->max - *o->min + 1) {
        *error = OracleError::make(4013, QStringLiteral("number to CACHE must be less than one cycle"));
        return false;
    }
    return true;
}

QString sequenceNameOf(const Node &n)
{
    return n.tok.kind == Token::Quoted ? n.tok.text : n.tok.text.toUpper();
}

// nodes[from..at] is a select-list item by itself, without an alias.
bool wholeSequenceItem(const Nodes &nodes, int from, int at)
{
    if (from == 0 || at + 1 >= nodes.size() || !(nodes[at + 1].isOp(",") || nodes[at + 1].isWord("FROM")))
        return false;
    const Node &before = nodes[from - 1];
    if (!(before.isOp(",") || before.isWord("SELECT") || before.isWord("DISTINCT") || before.isWord("UNIQUE")))
        return false;
    for (int k = from - 1; k >= 0; --k) {
        if (nodes[k].isWord("FROM"))
            return false;
        if (nodes[k].isWord("SELECT"))
            return true;
    }
    return false;
}

} // namespace

bool translateSequenceStatement(const Nodes &nodes, const QString &currentSchema, Translation *t, OracleError *error)
{
    const bool create = nodes.size() >= 3 && nodes[0].isWord("CREATE") && nodes[1].isWord("SEQUENCE");
    const bool drop = nodes.size() >= 3 && nodes[0].isWord("DROP") && nodes[1].isWord("SEQUENCE");
    if (!create && !drop)
        return false;
    int k = 2;
    const QStringList name = dottedNameAt(nodes, k);
    if (name.isEmpty() || name.size() > 2) {
        *error = OracleError::make(2277, QStringLiteral("invalid sequence name"));
        return false;
    }
    const QString schema = name.size() == 2 ? name[0] : currentSchema;
    const QString sequence = sequenceNameOf(nodes[k - 1]);
    const QString table = QStringLiteral("\"%1\".HOSTDB_SEQUENCE").arg(schema);
    t->kind = Translation::Block;
    t->steps = {sequenceSqlStep(sequenceTableDefinition(schema))};
    if (drop) {
        if (k != nodes.size()) {
            *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
            return false;
        }
        t->steps << sequenceCheckStep(QStringLiteral("SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE NAME = %2)").arg(table, sequenceLiteral(sequence)),
                              OracleError::make(2289, QStringLiteral("sequence does not exist")))
                 << sequenceSqlStep(QStringLiteral("DELETE FROM %1 WHERE NAME = %2").arg(table, sequenceLiteral(sequence)));
        return true;
    }
    SequenceOptions o;
    if (!readSequenceOptions(nodes, k, &o, error))
        return false;
    t->steps << sequenceCheckStep(QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE name = %2 COLLATE NOCASE "
                                         "UNION ALL SELECT 1 FROM %3 WHERE NAME = %2")
                              .arg(schema, sequenceLiteral(sequence), table),
                          OracleError::make(955, QStringLiteral("name is already used by an existing object")))
             << sequenceSqlStep(QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4, %5, %6, %7, RANDOM())")
                            .arg(table, sequenceLiteral(sequence), QString::number(*o.start), QString::number(o.increment),
                                 sequenceBoundOrNull(o.min), sequenceBoundOrNull(o.max), QString::number(o.cycle ? 1 : 0)));
    return true;
}

bool rewriteSequenceValues(Nodes &nodes, const QString &schema, OracleError *error)
{
    // schema.s.NEXTVAL or s.NEXTVAL at nodes[k] (the pseudocolumn's place)
    struct Use
    {
        Nodes *in;
        int from, at;
        QString schema, name;
    };
    QList<Use> uses;
    bool misplaced = false;
    // Oracle takes no sequence number in a subquery, a WHERE, or a query
    // with DISTINCT, GROUP BY, ORDER BY or a set operator.
    const auto collect = [&uses, &schema, &misplaced](auto &&self, Nodes &level, bool forbidden) -> void {
        bool shaped = false;
        for (int k = 0; k < level.size(); ++k) {
            const Node &n = level[k];
            shaped = shaped || isSetOperator(n) || n.isWord("GROUP") || n.isWord("ORDER")
                || ((n.isWord("DISTINCT") || n.isWord("UNIQUE")) && k > 0 && level[k - 1].isWord("SELECT"));
        }
        bool inWhere = false;
        for (int k = 0; k < level.size(); ++k) {
            if (level[k].isWord("WHERE"))
                inWhere = true;
            else if (isClauseWord(level[k]))
                inWhere = false;
            const bool here = forbidden || shaped || inWhere;
            if (level[k].group) {
                const bool subquery = !level[k].kids.isEmpty() && (level[k].kids[0].isWord("SELECT") || level[k].kids[0].isWord("WITH"));
                self(self, level[k].kids, here || subquery);
                continue;
            }
            if (!(level[k].isWord("NEXTVAL") || level[k].isWord("CURRVAL")) || k < 2 || !level[k - 1].isOp(".")
                || !(level[k - 2].isWordKind() || level[k - 2].tok.kind == Token::Quoted) || level[k - 2].group)
                continue;
            misplaced = misplaced || here;
            const bool qualified = k >= 4 && level[k - 3].isOp(".") && !level[k - 4].group;
            uses.append({&level, qualified ? k - 4 : k - 2, k, qualified ? sequenceNameOf(level[k - 4]) : schema,
                         sequenceNameOf(level[k - 2])});
        }
    };
    collect(collect, nodes, false);
    if (misplaced) {
        *error = OracleError::make(2287, QStringLiteral("sequence number not allowed here"));
        return false;
    }
    QSet<QString> advancing, taken;
    for (const Use &u : std::as_const(uses)) {
        if ((*u.in)[u.at].isWord("NEXTVAL"))
            advancing.insert(u.schema + QLatin1Char('.') + u.name);
    }
    // replaced from the last, so that the places before stay where they are
    QList<bool> next(uses.size());
    for (int i = 0; i < uses.size(); ++i) {
        const QString key = uses[i].schema + QLatin1Char('.') + uses[i].name;
        next[i] = advancing.contains(key) && !taken.contains(key);
        if (next[i])
            taken.insert(key);
    }
    for (qsizetype i = uses.size() - 1; i >= 0; --i) {
        const Use &u = uses[i];
        Nodes call;
        const Node args = callNode(QLatin1String(next[i] ? "HOSTDB_NEXTVAL" : "HOSTDB_CURRVAL"),
                                   {{stringNode(u.schema)}, {stringNode(u.name)}}, &call);
        call << args;
        if (wholeSequenceItem(*u.in, u.from, u.at)) {
            // its heading stays Oracle's
            Node heading;
            heading.tok.kind = Token::Quoted;
            heading.tok.text = (*u.in)[u.at].tok.text.toUpper();
            call << wordNode(QStringLiteral("AS")) << heading;
        }
        u.in->remove(u.from, u.at - u.from + 1);
        for (int k = 0; k < call.size(); ++k)
            u.in->insert(u.from + k, call[k]);
    }
    return true;
}

} // namespace hostdb::detail
