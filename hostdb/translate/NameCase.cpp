#include "hostdb/translate/NameCase.h"

#include "hostdb/translate/Comparisons.h"

#include <QSet>

namespace hostdb::detail {

namespace {

// Whether a stored column name answers to a reference (upper case when it
// was unquoted). A name stored in lower case may be an older table's
// unquoted one: found in any case.
bool answersTo(const QString &stored, const QString &reference)
{
    return stored == reference || (stored == stored.toLower() && stored.toUpper() == reference.toUpper());
}

bool hasQuoted(const Nodes &nodes)
{
    for (const Node &n : nodes) {
        if (n.group ? hasQuoted(n.kids) : n.tok.kind == Token::Quoted)
            return true;
    }
    return false;
}

// The names a statement gives itself: select-list aliases and table aliases.
void collectGivenNames(const Nodes &nodes, QSet<QString> *names)
{
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group) {
            collectGivenNames(n.kids, names);
            // a subquery's alias, a WITH name
            if (k + 1 < nodes.size() && !nodes[k + 1].group
                && (nodes[k + 1].tok.kind == Token::Word || nodes[k + 1].tok.kind == Token::Quoted))
                names->insert(nodes[k + 1].tok.kind == Token::Quoted ? nodes[k + 1].tok.text : nodes[k + 1].tok.text.toUpper());
            continue;
        }
        if (!n.isWord("SELECT"))
            continue;
        int from = k + 1;
        while (from < nodes.size() && !nodes[from].isWord("FROM") && !isSetOperator(nodes[from]))
            ++from;
        for (Nodes item : splitAtComma(nodes.mid(k + 1, from - k - 1))) {
            const QString name = itemName(item);
            const qsizetype size = item.size();
            dropAlias(item);
            if (item.size() != size && !name.isEmpty())
                names->insert(name);
        }
    }
    for (const auto &[used, table] : tablesOf(nodes))
        names->insert(used);
}

bool checkReferences(const Nodes &nodes, const QHash<QString, QStringList> &stored, const QSet<QString> &given,
                     OracleError *error)
{
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group) {
            if (!checkReferences(n.kids, stored, given, error))
                return false;
            continue;
        }
        if (n.tok.kind != Token::Word && n.tok.kind != Token::Quoted)
            continue;
        if (k + 1 < nodes.size() && (nodes[k + 1].group || nodes[k + 1].isOp(".")))
            continue; // a function or a qualifier
        const QString reference = n.tok.kind == Token::Quoted ? n.tok.text : n.tok.text.toUpper();
        const auto it = stored.constFind(reference.toUpper());
        if (it == stored.cend() || given.contains(reference))
            continue;
        bool found = false;
        for (const QString &name : *it)
            found = found || answersTo(name, reference);
        if (!found) {
            *error = OracleError::make(904, QStringLiteral("\"%1\": invalid identifier").arg(reference));
            return false;
        }
    }
    return true;
}

} // namespace

bool checkNameCase(const Nodes &nodes, const TableDeclarations &tables, OracleError *error)
{
    QHash<QString, QStringList> stored; // upper case -> the names kept
    bool cased = false; // a name not in upper case
    for (const auto &[used, table] : tablesOf(nodes)) {
        for (const ColumnDeclaration &c : tables(table).columns) {
            QStringList &names = stored[c.name];
            if (!names.contains(c.stored))
                names << c.stored;
            cased = cased || c.stored != c.name;
        }
    }
    if (!cased && !hasQuoted(nodes))
        return true;
    QSet<QString> given;
    collectGivenNames(nodes, &given);
    return checkReferences(nodes, stored, given, error);
}

void upperColumnNames(Node &columns)
{
    static const char *const constraints[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
    QList<Nodes> items = splitAtComma(columns.kids);
    for (Nodes &item : items) {
        if (item.isEmpty() || !item[0].isWordKind())
            continue;
        bool constraint = false;
        for (const char *w : constraints)
            constraint = constraint || item[0].isWord(w);
        if (!constraint)
            item[0].tok.text = item[0].tok.text.toUpper();
    }
    columns.kids = joinWith(items, opNode(QStringLiteral(",")));
}

} // namespace hostdb::detail
