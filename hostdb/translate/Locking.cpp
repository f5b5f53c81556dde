#include "hostdb/translate/Locking.h"

namespace hostdb::detail {

bool dropRowLockClause(Nodes &nodes, OracleError *error)
{
    int at = -1;
    for (int i = 0; i + 1 < nodes.size(); ++i) {
        if (nodes[i].isWord("FOR") && nodes[i + 1].isWord("UPDATE")) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return true;
    int i = at + 2;
    if (i < nodes.size() && nodes[i].isWord("OF")) {
        ++i;
        // column, table.column, ... : names and dots and commas only
        bool name = false;
        while (i < nodes.size() && (nodes[i].isWordKind() || nodes[i].tok.kind == Token::Quoted
                                    || nodes[i].isOp(".") || nodes[i].isOp(","))) {
            if (nodes[i].isWord("NOWAIT") || nodes[i].isWord("WAIT") || nodes[i].isWord("SKIP"))
                break;
            name = true;
            ++i;
        }
        if (!name) {
            *error = OracleError::make(904, QStringLiteral("invalid identifier"));
            return false;
        }
    }
    if (i < nodes.size() && nodes[i].isWord("NOWAIT")) {
        ++i;
    } else if (i < nodes.size() && nodes[i].isWord("WAIT")) {
        if (i + 1 >= nodes.size() || nodes[i + 1].tok.kind != Token::Number) {
            *error = OracleError::make(30005, QStringLiteral("missing or invalid WAIT interval"));
            return false;
        }
        i += 2;
    } else if (i + 1 < nodes.size() && nodes[i].isWord("SKIP") && nodes[i + 1].isWord("LOCKED")) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature: FOR UPDATE SKIP LOCKED"));
        return false;
    }
    if (i != nodes.size()) {
        *error = OracleError::make(933, QStringLiteral("SQL command not properly ended"));
        return false;
    }
    nodes.erase(nodes.begin() + at, nodes.end());
    return true;
}

} // namespace hostdb::detail
