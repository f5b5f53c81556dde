#include "hostdb/translate/Operators.h"

namespace hostdb::detail {

bool isArithmetic(const Node &n)
{
    return n.isOp("+") || n.isOp("-") || n.isOp("*") || n.isOp("/");
}

// True for a node that can end an operand (so an operator after it is binary).
bool endsOperand(const Node &n)
{
    return n.group || (n.tok.kind != Token::Op && !isClauseWord(n));
}

// Oracle's || skips NULL operands ('a' || NULL is 'a'); SQLite's gives NULL.
// Each chain "x || y || z" becomes HOSTDB_CONCAT(x, y, z). An operand is a
// product of primaries (|| binds looser than * and / in Oracle); a chain
// whose operands cannot be told apart (CASE ... END) is left as it is.
bool stopsOperand(const Node &n)
{
    static const char *const words[] = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "AS", "ON", "WHEN", "THEN", "ELSE",
        "END", "CASE", "LIKE", "IN", "IS", "BETWEEN", "BY", "ORDER", "GROUP", "HAVING",
        "DISTINCT", "ALL", "SET", "VALUES", "INTO", "UNION", "MINUS", "EXCEPT", "INTERSECT",
        "JOIN", "LEFT", "INNER", "OUTER", "ESCAPE", "ASC", "DESC", "LIMIT", "EXISTS"};
    for (const char *w : words) {
        if (n.isWord(w))
            return true;
    }
    return false;
}

int primaryEnd(const Nodes &nodes, int i)
{
    if (i >= nodes.size())
        return -1;
    if (nodes[i].isOp("-") || nodes[i].isOp("+"))
        return primaryEnd(nodes, i + 1);
    const Node &n = nodes[i];
    if (n.group)
        return i + 1;
    switch (n.tok.kind) {
    case Token::String:
    case Token::Number:
    case Token::Bind:
        return i + 1;
    case Token::Word:
    case Token::Quoted: {
        if (stopsOperand(n))
            return -1;
        int j = i + 1;
        while (j + 1 < nodes.size() && nodes[j].isOp(".") && !nodes[j + 1].group
               && (nodes[j + 1].tok.kind == Token::Word || nodes[j + 1].tok.kind == Token::Quoted
                   || nodes[j + 1].isOp("*")))
            j += 2;
        if (j < nodes.size() && nodes[j].group && n.tok.kind == Token::Word)
            ++j; // a function call
        return j;
    }
    default:
        return -1;
    }
}

namespace {

int operandEnd(const Nodes &nodes, int i)
{
    int e = primaryEnd(nodes, i);
    while (e > 0 && e + 1 < nodes.size() && (nodes[e].isOp("*") || nodes[e].isOp("/"))) {
        const int next = primaryEnd(nodes, e + 1);
        if (next < 0)
            break;
        e = next;
    }
    return e;
}

} // namespace

void rewriteConcatenation(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteConcatenation(n.kids);
    }
    int i = 0;
    while (i < nodes.size()) {
        const int first = operandEnd(nodes, i);
        if (first < 0) {
            ++i;
            continue;
        }
        QList<Nodes> operands{nodes.mid(i, first - i)};
        int j = first;
        while (j < nodes.size() && nodes[j].isOp("||")) {
            const int next = operandEnd(nodes, j + 1);
            if (next < 0) {
                operands.clear();
                break;
            }
            operands.append(nodes.mid(j + 1, next - j - 1));
            j = next;
        }
        if (operands.size() < 2) {
            i = operands.isEmpty() ? j + 1 : first;
            continue;
        }
        Node call;
        call.group = true;
        call.kids = joinWith(operands, opNode(QStringLiteral(",")));
        nodes.remove(i, j - i);
        nodes.insert(i, call);
        nodes.insert(i, wordNode(QStringLiteral("HOSTDB_CONCAT")));
        i += 2;
    }
}

namespace {

// Oracle's + - * / become HOSTDB_ADD, _SUB, _MUL and _DIV calls: a DATE
// stored as text takes part as a DATE, a text that is no number raises
// ORA-01722 and a division by zero ORA-01476 (SQLite would answer 2025, 0
// and NULL). * and / bind tighter than + and -, each from the left.
// A text literal in arithmetic is read as a number, even one that looks
// like a stored DATE ('2024-01-01 00:00:00' + 1 is ORA-01722).
Nodes numberOperand(const Nodes &operand)
{
    if (operand.size() != 1 || operand[0].group || operand[0].tok.kind != Token::String)
        return operand;
    Nodes out;
    const Node args = callNode(QStringLiteral("TO_NUMBER"), {operand}, &out);
    out << args;
    return out;
}

Nodes call(const char *function, const Nodes &a, const Nodes &b)
{
    Node args;
    args.group = true;
    args.kids << numberOperand(a) << opNode(QStringLiteral(",")) << numberOperand(b);
    return {wordNode(QLatin1String(function)), args};
}

Nodes foldArithmetic(QList<Nodes> operands, QList<QString> ops)
{
    for (const bool multiplicative : {true, false}) {
        for (int k = 0; k < ops.size();) {
            const bool mul = ops[k] == u"*" || ops[k] == u"/";
            if (mul != multiplicative) {
                ++k;
                continue;
            }
            const char *function = ops[k] == u"*" ? "HOSTDB_MUL"
                : ops[k] == u"/"                  ? "HOSTDB_DIV"
                : ops[k] == u"+"                  ? "HOSTDB_ADD"
                                                  : "HOSTDB_SUB";
            operands[k] = call(function, operands[k], operands[k + 1]);
            operands.removeAt(k + 1);
            ops.removeAt(k);
        }
    }
    return operands.first();
}

} // namespace

void rewriteArithmetic(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteArithmetic(n.kids);
    }
    int i = 0;
    while (i < nodes.size()) {
        const int first = primaryEnd(nodes, i);
        if (first < 0 || first >= nodes.size() || !isArithmetic(nodes[first])) {
            ++i;
            continue;
        }
        QList<Nodes> operands{nodes.mid(i, first - i)};
        QList<QString> ops;
        int j = first;
        while (j < nodes.size() && isArithmetic(nodes[j])) {
            const int next = primaryEnd(nodes, j + 1);
            if (next < 0)
                break;
            ops << nodes[j].tok.text;
            operands << nodes.mid(j + 1, next - j - 1);
            j = next;
        }
        if (ops.isEmpty()) {
            ++i;
            continue;
        }
        const Nodes folded = foldArithmetic(operands, ops);
        nodes.remove(i, j - i);
        for (int k = 0; k < folded.size(); ++k)
            nodes.insert(i + k, folded[k]);
        i += int(folded.size());
    }
}

} // namespace hostdb::detail
