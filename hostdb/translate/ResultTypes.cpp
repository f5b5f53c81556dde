#include "hostdb/translate/ResultTypes.h"

namespace hostdb::detail {

namespace {

OracleError inconsistent(TypeGroup expected, TypeGroup got)
{
    return OracleError::make(932, QStringLiteral("inconsistent datatypes: expected %1 got %2")
                                      .arg(typeGroupName(expected), typeGroupName(got)));
}

bool isQuery(const Node &n)
{
    return n.group && !n.kids.isEmpty() && n.kids[0].isWord("SELECT");
}

// A text literal Oracle cannot read as a number.
bool isNoNumber(const Nodes &e)
{
    if (e.size() != 1 || e[0].group || e[0].tok.kind != Token::String || e[0].tok.text.isEmpty())
        return false;
    bool ok = false;
    e[0].tok.text.trimmed().toDouble(&ok);
    return !ok;
}

class Checker
{
public:
    Checker(const ColumnKinds &kinds, OracleError *error) : m_kinds(kinds), m_error(error) {}

    bool level(const Nodes &nodes, const Nodes &query)
    {
        for (int k = 0; k < nodes.size(); ++k) {
            const Node &n = nodes[k];
            if (n.group && !level(n.kids, isQuery(n) ? n.kids : query))
                return false;
            if (n.isWord("CASE") && !caseAt(nodes, k, query))
                return false;
            if (k + 1 < nodes.size() && nodes[k + 1].group && !call(n, nodes[k + 1].kids, query))
                return false;
        }
        return branches(nodes);
    }

private:
    TypeGroup group(const Nodes &e, const Nodes &query) const { return typeGroup(e, query, m_kinds); }

    // Every value of one group as the first known one.
    bool sameGroup(const QList<Nodes> &values, const Nodes &query)
    {
        TypeGroup first = TypeGroup::Unknown;
        for (const Nodes &v : values) {
            const TypeGroup g = group(v, query);
            if (g == TypeGroup::Unknown)
                continue;
            if (first == TypeGroup::Unknown) {
                first = g;
            } else if (g != first) {
                *m_error = inconsistent(first, g);
                return false;
            }
        }
        return true;
    }

    // The first value's group converts the others: a text that is no
    // number cannot become a NUMBER, a NUMBER and a DATE never meet.
    bool convertedToFirst(const QList<Nodes> &values, const Nodes &query)
    {
        if (values.isEmpty())
            return true;
        const TypeGroup first = group(values[0], query);
        if (first != TypeGroup::Number && first != TypeGroup::Date)
            return true;
        for (int i = 1; i < values.size(); ++i) {
            const TypeGroup g = group(values[i], query);
            if (first == TypeGroup::Number && g == TypeGroup::Char && isNoNumber(values[i])) {
                *m_error = OracleError::make(1722, QStringLiteral("invalid number"));
                return false;
            }
            if ((first == TypeGroup::Number && g == TypeGroup::Date) || (first == TypeGroup::Date && g == TypeGroup::Number)) {
                *m_error = inconsistent(first, g);
                return false;
            }
        }
        return true;
    }

    bool call(const Node &f, const Nodes &group, const Nodes &query)
    {
        if (!f.isWord("COALESCE") && !f.isWord("NVL") && !f.isWord("DECODE"))
            return true;
        const QList<Nodes> args = splitAtComma(group);
        if (f.isWord("COALESCE"))
            return sameGroup(args, query);
        if (f.isWord("NVL") && args.size() == 2)
            return convertedToFirst(args, query);
        if (f.isWord("DECODE") && args.size() >= 3) {
            // results: every second argument after the first search, and a default
            QList<Nodes> results;
            for (int i = 2; i < args.size(); i += 2)
                results << args[i];
            if (args.size() % 2 == 0)
                results << args.last();
            return convertedToFirst(results, query);
        }
        return true;
    }

    // CASE at nodes[k] up to its END.
    bool caseAt(const Nodes &nodes, int k, const Nodes &query)
    {
        int depth = 0;
        QList<Nodes> results, compared;
        Nodes operand;
        Nodes *part = &operand;
        for (int i = k + 1; i < nodes.size(); ++i) {
            const Node &n = nodes[i];
            if (depth == 0 && n.isWord("END"))
                break;
            if (n.isWord("CASE"))
                ++depth;
            else if (n.isWord("END"))
                --depth;
            if (depth == 0 && n.isWord("WHEN")) {
                compared.append(Nodes());
                part = &compared.last();
            } else if (depth == 0 && (n.isWord("THEN") || n.isWord("ELSE"))) {
                results.append(Nodes());
                part = &results.last();
            } else {
                part->append(n);
            }
        }
        if (!operand.isEmpty() && !sameGroup(QList<Nodes>{operand} + compared, query))
            return false;
        return sameGroup(results, query);
    }

    // The columns of a compound query, branch by branch.
    bool branches(const Nodes &nodes)
    {
        QList<Nodes> parts(1);
        for (const Node &n : nodes) {
            if (isSetOperator(n))
                parts.append(Nodes());
            else if (!(parts.size() > 1 && parts.last().isEmpty() && n.isWord("ALL")))
                parts.last().append(n);
        }
        if (parts.size() < 2)
            return true;
        QList<TypeGroup> columns;
        for (Nodes branch : parts) {
            while (branch.size() == 1 && isQuery(branch[0]))
                branch = branch[0].kids;
            if (branch.isEmpty() || !branch[0].isWord("SELECT"))
                return true;
            int first = 1;
            while (first < branch.size() && (branch[first].isWord("DISTINCT") || branch[first].isWord("UNIQUE") || branch[first].isWord("ALL")))
                ++first;
            int end = first;
            while (end < branch.size() && !branch[end].isWord("FROM") && !isClauseWord(branch[end]))
                ++end;
            const QList<Nodes> items = splitAtComma(branch.mid(first, end - first));
            for (int i = 0; i < items.size(); ++i) {
                Nodes item = items[i];
                dropAlias(item);
                const TypeGroup g = group(item, branch);
                if (i >= columns.size()) {
                    columns.append(g);
                } else if (columns[i] == TypeGroup::Unknown) {
                    columns[i] = g;
                } else if (g != TypeGroup::Unknown && g != columns[i]) {
                    *m_error = OracleError::make(1790, QStringLiteral("expression must have same datatype as corresponding expression"));
                    return false;
                }
            }
        }
        return true;
    }

    const ColumnKinds &m_kinds;
    OracleError *m_error;
};

} // namespace

bool checkResultTypes(const Nodes &nodes, const ColumnKinds &kinds, OracleError *error)
{
    return Checker(kinds, error).level(nodes, nodes);
}

} // namespace hostdb::detail
