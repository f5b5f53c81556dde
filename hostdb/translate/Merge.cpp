#include "hostdb/translate/Merge.h"

#include "hostdb/translate/Refusals.h"

#include <QSet>

namespace hostdb::detail {

namespace {

struct MergeParts
{
    Nodes target, targetAlias;
    Nodes source, sourceAlias;
    Nodes on;
    QList<Nodes> sets;   // "c = expr"
    Nodes updateWhere;
    Nodes deleteWhere;
    Nodes columns;       // the INSERT's list, without its parentheses
    Nodes values;
    Nodes insertWhere;
    bool matched = false, notMatched = false;
};

bool mergeMissingKeyword(OracleError *error)
{
    *error = OracleError::make(905, QStringLiteral("missing keyword"));
    return false;
}

bool endsMergeBranch(const Node &n)
{
    return n.isWord("WHEN") || n.isWord("WHERE") || n.isWord("DELETE");
}

// The alias after a name, when there is one: a word that is no keyword.
Nodes mergeAliasAt(const Nodes &nodes, int &k, const char *next)
{
    if (k < nodes.size() && nodes[k].isWordKind() && !nodes[k].isWord(next))
        return {nodes[k++]};
    return {};
}

// c or alias.c as a name, upper case.
QString mergeColumnName(const Nodes &target, const QString &alias)
{
    if (target.size() == 3 && target[1].isOp(".") && target[0].tok.text.toUpper() == alias)
        return itemName(target.mid(2));
    return target.size() == 1 ? itemName(target) : QString();
}

bool parseMergeBranches(const Nodes &nodes, int k, MergeParts *m, OracleError *error)
{
    while (k < nodes.size()) {
        if (!nodes[k].isWord("WHEN"))
            return mergeMissingKeyword(error);
        const bool negated = k + 1 < nodes.size() && nodes[k + 1].isWord("NOT");
        k += negated ? 2 : 1;
        if (k + 2 >= nodes.size() || !nodes[k].isWord("MATCHED") || !nodes[k + 1].isWord("THEN"))
            return mergeMissingKeyword(error);
        k += 2;
        int end = k + 1;
        while (end < nodes.size() && !endsMergeBranch(nodes[end]))
            ++end;
        if (!negated && nodes[k].isWord("UPDATE") && k + 1 < end && nodes[k + 1].isWord("SET")) {
            m->matched = true;
            m->sets = splitAtComma(nodes.mid(k + 2, end - k - 2));
        } else if (negated && nodes[k].isWord("INSERT")) {
            m->notMatched = true;
            int v = k + 1;
            if (v < end && nodes[v].group)
                m->columns = nodes[v++].kids;
            if (v + 2 != end || !nodes[v].isWord("VALUES") || !nodes[v + 1].group)
                return mergeMissingKeyword(error);
            m->values = nodes[v + 1].kids;
        } else {
            return mergeMissingKeyword(error);
        }
        k = end;
        if (k < nodes.size() && nodes[k].isWord("WHERE")) {
            int whereEnd = k + 1;
            while (whereEnd < nodes.size() && !endsMergeBranch(nodes[whereEnd]))
                ++whereEnd;
            (negated ? m->insertWhere : m->updateWhere) = nodes.mid(k + 1, whereEnd - k - 1);
            k = whereEnd;
        }
        if (!negated && k + 1 < nodes.size() && nodes[k].isWord("DELETE") && nodes[k + 1].isWord("WHERE")) {
            // the rows updated are the rows matched only without an UPDATE's WHERE
            if (!m->updateWhere.isEmpty()) {
                *error = unsupported(QStringLiteral("MERGE ... UPDATE ... WHERE ... DELETE WHERE"));
                return false;
            }
            int deleteEnd = k + 2;
            while (deleteEnd < nodes.size() && !nodes[deleteEnd].isWord("WHEN"))
                ++deleteEnd;
            m->deleteWhere = nodes.mid(k + 2, deleteEnd - k - 2);
            k = deleteEnd;
        }
    }
    return m->matched || m->notMatched || mergeMissingKeyword(error);
}

bool parseMerge(const Nodes &nodes, MergeParts *m, OracleError *error)
{
    int k = 2;
    if (nodes.size() < 2 || !nodes[1].isWord("INTO"))
        return mergeMissingKeyword(error);
    const int targetFrom = k;
    if (dottedNameAt(nodes, k).isEmpty())
        return mergeMissingKeyword(error);
    m->target = nodes.mid(targetFrom, k - targetFrom);
    m->targetAlias = mergeAliasAt(nodes, k, "USING");
    if (k >= nodes.size() || !nodes[k].isWord("USING"))
        return mergeMissingKeyword(error);
    const int sourceFrom = ++k;
    if (k < nodes.size() && nodes[k].group)
        ++k;
    else if (dottedNameAt(nodes, k).isEmpty())
        return mergeMissingKeyword(error);
    m->source = nodes.mid(sourceFrom, k - sourceFrom);
    m->sourceAlias = mergeAliasAt(nodes, k, "ON");
    if (k + 1 >= nodes.size() || !nodes[k].isWord("ON") || !nodes[k + 1].group)
        return mergeMissingKeyword(error);
    m->on = nodes[k + 1].kids;
    return parseMergeBranches(nodes, k + 2, m, error);
}

// The ON condition's columns of the target: named through its alias, or alone.
QSet<QString> mergeOnColumns(const Nodes &on, const QString &alias)
{
    QSet<QString> out;
    for (int k = 0; k < on.size(); ++k) {
        if (on[k].group) {
            out.unite(mergeOnColumns(on[k].kids, alias));
            continue;
        }
        if (k + 2 < on.size() && on[k + 1].isOp(".") && on[k].tok.text.toUpper() == alias)
            out.insert(itemName(on.mid(k + 2, 1)));
        else if ((on[k].isWordKind() || on[k].tok.kind == Token::Quoted) && !(k > 0 && on[k - 1].isOp("."))
                 && !(k + 1 < on.size() && on[k + 1].isOp(".")))
            out.insert(itemName(on.mid(k, 1)));
    }
    return out;
}

Nodes mergeWithCondition(Nodes condition, const Nodes &more)
{
    if (more.isEmpty())
        return condition;
    return Nodes{groupNode(condition), wordNode(QStringLiteral("AND")), groupNode(more)};
}

// SELECT what FROM source [alias] WHERE condition
Nodes mergeFromSource(const Nodes &what, const MergeParts &m, const Nodes &condition)
{
    Nodes q{wordNode(QStringLiteral("SELECT"))};
    q << what << wordNode(QStringLiteral("FROM")) << m.source << m.sourceAlias << wordNode(QStringLiteral("WHERE"))
      << condition;
    return q;
}

Nodes mergeTargetNamed(const MergeParts &m)
{
    return m.target + m.targetAlias;
}

} // namespace

bool splitMerge(const Nodes &nodes, Nodes *check, QList<Nodes> *statements, OracleError *error)
{
    if (nodes.isEmpty() || !nodes[0].isWord("MERGE"))
        return false;
    MergeParts m;
    if (!parseMerge(nodes, &m, error))
        return false;
    const QString alias = m.targetAlias.isEmpty() ? m.target.last().tok.text.toUpper()
                                                  : m.targetAlias[0].tok.text.toUpper();
    if (m.matched) {
        const QSet<QString> keys = mergeOnColumns(m.on, alias);
        const Nodes matching = mergeWithCondition(m.on, m.updateWhere);
        Nodes update{wordNode(QStringLiteral("UPDATE"))};
        update << mergeTargetNamed(m) << wordNode(QStringLiteral("SET"));
        QList<Nodes> assignments;
        for (const Nodes &set : std::as_const(m.sets)) {
            int eq = 0;
            while (eq < set.size() && !set[eq].isOp("="))
                ++eq;
            const QString column = mergeColumnName(set.mid(0, eq), alias);
            if (column.isEmpty() || eq + 1 >= set.size())
                return mergeMissingKeyword(error);
            if (keys.contains(column)) {
                *error = OracleError::make(38104, QStringLiteral("Columns referenced in the ON Clause cannot be updated: \"%1\".\"%2\"")
                                                      .arg(alias, column));
                return false;
            }
            assignments.append(set.mid(0, eq + 1) << groupNode(mergeFromSource(set.mid(eq + 1), m, matching)));
        }
        update << joinWith(assignments, opNode(QStringLiteral(","))) << wordNode(QStringLiteral("WHERE"))
               << wordNode(QStringLiteral("EXISTS")) << groupNode(mergeFromSource({numberNode(1)}, m, matching));
        *check = Nodes{wordNode(QStringLiteral("SELECT")), numberNode(1), wordNode(QStringLiteral("FROM"))}
            + mergeTargetNamed(m)
            + Nodes{wordNode(QStringLiteral("WHERE")),
                    groupNode(mergeFromSource({wordNode(QStringLiteral("COUNT")), groupNode({opNode(QStringLiteral("*"))})}, m, matching)),
                    opNode(QStringLiteral(">")), numberNode(1)};
        statements->append(update);
        if (!m.deleteWhere.isEmpty()) {
            // after the UPDATE, on the values it wrote
            Nodes remove{wordNode(QStringLiteral("DELETE")), wordNode(QStringLiteral("FROM"))};
            remove << mergeTargetNamed(m) << wordNode(QStringLiteral("WHERE")) << wordNode(QStringLiteral("EXISTS"))
                   << groupNode(mergeFromSource({numberNode(1)}, m, mergeWithCondition(m.on, m.deleteWhere)));
            statements->append(remove);
        }
    }
    if (m.notMatched) {
        Nodes insert{wordNode(QStringLiteral("INSERT")), wordNode(QStringLiteral("INTO"))};
        insert << m.target;
        if (!m.columns.isEmpty()) {
            QList<Nodes> columns;
            for (const Nodes &c : splitAtComma(m.columns)) {
                const QString name = mergeColumnName(c, alias);
                if (name.isEmpty())
                    return mergeMissingKeyword(error);
                columns.append(Nodes{c.last()});
            }
            insert << groupNode(joinWith(columns, opNode(QStringLiteral(","))));
        }
        Nodes unmatched{wordNode(QStringLiteral("NOT")), wordNode(QStringLiteral("EXISTS"))};
        Nodes inTarget{wordNode(QStringLiteral("SELECT")), numberNode(1), wordNode(QStringLiteral("FROM"))};
        inTarget << mergeTargetNamed(m) << wordNode(QStringLiteral("WHERE")) << m.on;
        unmatched << groupNode(inTarget);
        insert << mergeFromSource(m.values, m, mergeWithCondition(unmatched, m.insertWhere));
        statements->append(insert);
    }
    return true;
}

} // namespace hostdb::detail
