#include "hostdb/translate/RowLimits.h"

#include "hostdb/translate/Refusals.h"

#include <cmath>

namespace hostdb::detail {

namespace {

bool rowLimitWord(const Nodes &nodes, int k)
{
    return k < nodes.size() && (nodes[k].isWord("ROW") || nodes[k].isWord("ROWS"));
}

// A number literal at nodes[k...] (a sign before it taken), cut to a whole
// count of at least 0; k moves past it.
std::optional<qint64> rowCountAt(const Nodes &nodes, int &k)
{
    bool negative = false;
    int at = k;
    if (at < nodes.size() && (nodes[at].isOp("-") || nodes[at].isOp("+"))) {
        negative = nodes[at].isOp("-");
        ++at;
    }
    if (at >= nodes.size() || nodes[at].group || nodes[at].tok.kind != Token::Number)
        return std::nullopt;
    bool ok = false;
    const double value = nodes[at].tok.text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    k = at + 1;
    return negative ? 0 : qint64(std::min(std::floor(value), 9.2e18));
}

bool rowLimitNotEnded(OracleError *error)
{
    *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
    return false;
}

// The clause from nodes[at] to the end, as LIMIT and OFFSET.
bool rewriteRowLimitClause(Nodes &nodes, int at, OracleError *error)
{
    int k = at;
    qint64 offset = 0;
    std::optional<qint64> count;
    if (nodes[k].isWord("OFFSET")) {
        ++k;
        const std::optional<qint64> n = rowCountAt(nodes, k);
        if (!n) {
            *error = unsupported(QStringLiteral("an OFFSET other than a number"));
            return false;
        }
        if (!rowLimitWord(nodes, k))
            return rowLimitNotEnded(error);
        offset = *n;
        ++k;
    }
    if (k < nodes.size() && nodes[k].isWord("FETCH")) {
        ++k;
        if (!(k < nodes.size() && (nodes[k].isWord("FIRST") || nodes[k].isWord("NEXT"))))
            return rowLimitNotEnded(error);
        ++k;
        count = 1;
        if (!rowLimitWord(nodes, k)) {
            count = rowCountAt(nodes, k);
            if (!count) {
                *error = unsupported(QStringLiteral("a FETCH count other than a number"));
                return false;
            }
        }
        if (k < nodes.size() && nodes[k].isWord("PERCENT")) {
            *error = unsupported(QStringLiteral("FETCH ... PERCENT"));
            return false;
        }
        if (!rowLimitWord(nodes, k))
            return rowLimitNotEnded(error);
        ++k;
        if (k + 1 < nodes.size() && nodes[k].isWord("WITH") && nodes[k + 1].isWord("TIES")) {
            *error = unsupported(QStringLiteral("FETCH ... WITH TIES"));
            return false;
        }
        if (!(k < nodes.size() && nodes[k].isWord("ONLY")))
            return rowLimitNotEnded(error);
        ++k;
    }
    if (k != nodes.size() && !nodes[k].isWord("FOR"))
        return rowLimitNotEnded(error);
    Nodes limit{wordNode(QStringLiteral("LIMIT")), count ? numberNode(*count) : opNode(QStringLiteral("-")),
                wordNode(QStringLiteral("OFFSET")), numberNode(offset)};
    if (!count)
        limit.insert(2, numberNode(1));
    nodes = nodes.mid(0, at) + limit + nodes.mid(k);
    return true;
}

} // namespace

bool rewriteRowLimits(Nodes &nodes, OracleError *error)
{
    for (Node &n : nodes) {
        if (n.group && !rewriteRowLimits(n.kids, error))
            return false;
    }
    bool query = false;
    for (int k = 0; k < nodes.size(); ++k) {
        query = query || nodes[k].isWord("SELECT");
        const bool offset = nodes[k].isWord("OFFSET") && (rowLimitWord(nodes, k + 2) || rowLimitWord(nodes, k + 3));
        const bool fetch = nodes[k].isWord("FETCH") && k + 1 < nodes.size()
            && (nodes[k + 1].isWord("FIRST") || nodes[k + 1].isWord("NEXT"));
        if (query && (offset || fetch))
            return rewriteRowLimitClause(nodes, k, error);
    }
    return true;
}

} // namespace hostdb::detail
