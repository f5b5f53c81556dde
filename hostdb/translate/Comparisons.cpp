#include "hostdb/translate/Comparisons.h"

#include "hostdb/OracleDecimal.h"
#include "hostdb/translate/Dialect.h"
#include "hostdb/translate/Operators.h"
#include "hostdb/translate/Padding.h"

#include <optional>

namespace hostdb::detail {

bool isColumn(const Nodes &nodes, int from, int to)
{
    if (to - from < 1 || (to - from) % 2 == 0)
        return false;
    for (int k = from; k < to; ++k) {
        const Node &n = nodes[k];
        const bool name = !n.group && (n.tok.kind == Token::Quoted || (n.tok.kind == Token::Word && !n.isWord("NULL")));
        if ((k - from) % 2 == 0 ? !name : !n.isOp("."))
            return false;
    }
    return true;
}

namespace {

bool isComparison(const Node &n)
{
    return n.isOp("=") || n.isOp("<>") || n.isOp("!=") || n.isOp("<") || n.isOp(">")
        || n.isOp("<=") || n.isOp(">=");
}


bool startsOperand(const Nodes &nodes, int i)
{
    if (i == 0)
        return true;
    const Node &before = nodes[i - 1];
    if (before.group)
        return false;
    if (before.tok.kind == Token::Op)
        return !before.isOp(".");
    return stopsOperand(before) || opensGroup(before) || isClauseWord(before);
}

void collectTables(const Nodes &nodes, Tables *out)
{
    bool inFrom = false;
    bool expectTable = false;
    for (int k = 0; k < nodes.size(); ++k) {
        const Node &n = nodes[k];
        if (n.group) {
            collectTables(n.kids, out);
            expectTable = false;
            continue;
        }
        if (n.isWord("FROM") || n.isWord("JOIN") || n.isWord("UPDATE") || n.isWord("INTO")) {
            inFrom = true;
            expectTable = true;
            continue;
        }
        if (isClauseWord(n) || n.isWord("ON") || n.isWord("SET") || n.isWord("VALUES")) {
            inFrom = n.isWord("ON") ? inFrom : false;
            expectTable = false;
            continue;
        }
        if (inFrom && n.isOp(",")) {
            expectTable = true;
            continue;
        }
        if (!expectTable || !n.isWordKind())
            continue;
        QStringList parts{n.tok.text.toUpper()};
        int j = k + 1;
        while (j + 1 < nodes.size() && nodes[j].isOp(".") && nodes[j + 1].isWordKind()) {
            parts << nodes[j + 1].tok.text.toUpper();
            j += 2;
        }
        const QString table = parts.join(QLatin1Char('.'));
        out->append({table, table});
        out->append({parts.last(), table});
        if (j < nodes.size() && !nodes[j].group
            && (nodes[j].tok.kind == Token::Quoted || nodes[j].isWordKind()) && !stopsOperand(nodes[j])
            && !isClauseWord(nodes[j]) && !nodes[j].isWord("LEFT") && !nodes[j].isWord("INNER")
            && !nodes[j].isWord("SET"))
            out->append({nodes[j].tok.kind == Token::Quoted ? nodes[j].tok.text : nodes[j].tok.text.toUpper(), table});
        expectTable = false;
        k = j - 1;
    }
}

} // namespace

Tables tablesOf(const Nodes &nodes)
{
    Tables out;
    collectTables(nodes, &out);
    return out;
}

namespace {

QString referenceName(const Nodes &nodes, int to)
{
    const Node &last = nodes[to - 1];
    return last.tok.kind == Token::Quoted ? last.tok.text : last.tok.text.toUpper();
}

// The tables the column reference nodes[from, to) may belong to.
QStringList candidatesOf(const Nodes &nodes, int from, int to, const Tables &tables)
{
    QStringList candidates;
    if (to - from >= 3) {
        QStringList qualifier;
        for (int k = from; k < to - 2; k += 2)
            qualifier << (nodes[k].tok.kind == Token::Quoted ? nodes[k].tok.text : nodes[k].tok.text.toUpper());
        const QString name = qualifier.join(QLatin1Char('.'));
        for (const auto &[used, table] : tables) {
            if (used == name && !candidates.contains(table))
                candidates << table;
        }
    } else {
        for (const auto &[used, table] : tables) {
            if (!candidates.contains(table))
                candidates << table;
        }
    }
    return candidates;
}

// The CHAR(n) length of the column reference nodes[from, to); size -1 when
// it is no CHAR column or the tables do not say which.
CharLength charColumn(const Nodes &nodes, int from, int to, const TableDeclarations &declarations, const Tables &tables)
{
    const QString column = referenceName(nodes, to);
    std::optional<CharLength> found;
    for (const QString &table : candidatesOf(nodes, from, to, tables)) {
        for (const ColumnDeclaration &c : declarations(table).columns) {
            if (c.name != column)
                continue;
            const CharLength l = charLength(c.type);
            if (found && (found->size != l.size || found->chars != l.chars))
                return {};
            found = l;
        }
    }
    return found.value_or(CharLength{});
}

} // namespace

// What the column reference nodes[from, to) holds, when the tables say.
ColumnKind kindOf(const Nodes &nodes, int from, int to, const ColumnKinds &kinds, const Tables &tables)
{
    const QString column = referenceName(nodes, to);
    ColumnKind found = ColumnKind::Unknown;
    for (const QString &table : candidatesOf(nodes, from, to, tables)) {
        const ColumnKind k = kinds(table, column);
        if (k == ColumnKind::Unknown)
            continue;
        if (found != ColumnKind::Unknown && found != k)
            return ColumnKind::Unknown; // two tables, two kinds: ambiguous
        found = k;
    }
    return found;
}

namespace {

// A call whose result is always a number: a text column compared with it
// is read as a number. (A sum or difference may be a DATE: left as it is.)
bool isComputedNumber(const Nodes &nodes, int from, int to)
{
    static const char *const functions[] = {"TO_NUMBER", "HOSTDB_MUL", "HOSTDB_DIV", "LENGTH", "INSTR", "COUNT",
                                            "MOD", "SIGN", "ABS", "CEIL", "FLOOR", "REGEXP_COUNT", "REGEXP_INSTR",
                                            "HOSTDB_EXTRACT", "MONTHS_BETWEEN", "SUM", "AVG"};
    if (to - from != 2 || !nodes[from].isWordKind() || !nodes[from + 1].group)
        return false;
    for (const char *f : functions) {
        if (nodes[from].isWord(f))
            return true;
    }
    return false;
}

// A text column compared with a number column is read as a number (the
// number column's index still serves); nodes[i, op) and (op, end) are the
// two columns. Returns where the scan goes on.
int convertColumnPair(Nodes &nodes, int i, int op, int end, const ColumnKinds &kinds, const Tables &tables)
{
    const ColumnKind left = kindOf(nodes, i, op, kinds, tables), right = kindOf(nodes, op + 1, end, kinds, tables);
    const bool leftText = left == ColumnKind::Text && right == ColumnKind::Number;
    if (!leftText && !(right == ColumnKind::Text && left == ColumnKind::Number))
        return end - 1;
    const int from = leftText ? i : op + 1, to = leftText ? op : end;
    return end + wrapInCall(nodes, from, to, QStringLiteral("TO_NUMBER")) - 1;
}

// The CHAR length of a comparison's operand: a CHAR column's or a CAST to
// CHAR's; size -1 for any other.
CharLength charOperand(const Nodes &nodes, int from, int to, bool column, const Tables &tables,
                       const TableDeclarations *declarations)
{
    if (column)
        return declarations ? charColumn(nodes, from, to, *declarations, tables) : CharLength{};
    return castCharLength(nodes, from, to);
}

// Two CHAR operands, or a CAST to CHAR and a text literal, compare
// blank-padded (a CHAR column and a literal are the column rule's). Returns
// the nodes added, or -1 when the comparison is none of these.
int padCharComparison(Nodes &nodes, int i, int op, int end, bool leftColumn, bool rightColumn, const Tables &tables,
                      const TableDeclarations *declarations)
{
    const CharLength left = charOperand(nodes, i, op, leftColumn, tables, declarations);
    const CharLength right = charOperand(nodes, op + 1, end, rightColumn, tables, declarations);
    if (left.size >= 0 && right.size >= 0)
        return padCharOperands(nodes, i, op, left, op + 1, end, right);
    const auto literal = [&nodes](int from, int to) {
        return to - from == 1 && !nodes[from].group && nodes[from].tok.kind == Token::String;
    };
    if (left.size >= 0 && !leftColumn && literal(op + 1, end))
        return padForCharColumn(nodes, i, op, op + 1, nodes[op], left);
    if (right.size >= 0 && !rightColumn && literal(i, op))
        return padForCharColumn(nodes, op + 1, end, i, nodes[op], right);
    return -1;
}

// A bind compared with a text column: recorded, and true when a number is
// bound to it.
bool boundAsNumber(const Node &bind, BindTypes *binds)
{
    if (!binds)
        return false;
    const QString name = bind.tok.text.toUpper();
    binds->againstText.insert(name);
    return binds->numbers.contains(name);
}

// A bind compared with a DATE column: recorded as read, and true when a
// text is bound to it.
bool boundAsText(const Node &bind, BindTypes *binds)
{
    if (!binds)
        return false;
    const QString name = bind.tok.text.toUpper();
    binds->read.insert(name);
    return binds->texts.contains(name);
}

// The binds of an IN list or BETWEEN against a text column.
void recordBinds(const Nodes &nodes, BindTypes *binds)
{
    for (const Node &n : nodes) {
        if (binds && !n.group && n.tok.kind == Token::Bind)
            binds->againstText.insert(n.tok.text.toUpper());
    }
}

bool isNumberText(const QString &text)
{
    const QByteArray t = text.toUtf8();
    return OracleDecimal::fromText(std::string_view(t.constData(), size_t(t.size()))).has_value();
}

// A column compared with a literal, as Oracle converts: a number column
// reads a text as a number, once, keeping the column's index (ORA-01722 when
// it is none); a text column compared with a number is read as a number,
// row by row. Returns where the scan goes on.
int convertForColumn(Nodes &nodes, int i, int op, int end, bool leftColumn, const ColumnKinds &kinds,
                     const Tables &tables, const TableDeclarations *declarations, BindTypes *binds)
{
    const int columnFrom = leftColumn ? i : op + 1, columnTo = leftColumn ? op : end;
    const int otherFrom = leftColumn ? op + 1 : i, otherTo = leftColumn ? end : op;
    const ColumnKind kind = kindOf(nodes, columnFrom, columnTo, kinds, tables);
    const bool single = otherTo - otherFrom == 1 && !nodes[otherFrom].group;
    const Token::Kind otherKind = single ? nodes[otherFrom].tok.kind : Token::Op;
    if (kind == ColumnKind::Text && otherKind == Token::String && declarations) {
        const CharLength length = charColumn(nodes, columnFrom, columnTo, *declarations, tables);
        return end - 1 + padForCharColumn(nodes, columnFrom, columnTo, otherFrom, nodes[op], length);
    }
    int wrapFrom = -1, wrapTo = -1;
    QString conversion = QStringLiteral("TO_NUMBER");
    // A bind is converted whatever its type turns out to be: a number
    // passes, a text is read as one or is ORA-01722. The translation stays
    // the same for every bind, so the statement cache holds.
    if (kind == ColumnKind::Number
        && ((otherKind == Token::String && !isNumberText(nodes[otherFrom].tok.text)) || otherKind == Token::Bind)) {
        wrapFrom = otherFrom;
        wrapTo = otherTo;
    } else if (kind == ColumnKind::Text
               && (otherKind == Token::Number || (otherKind == Token::Bind && boundAsNumber(nodes[otherFrom], binds))
                   || isComputedNumber(nodes, otherFrom, otherTo))) {
        wrapFrom = columnFrom;
        wrapTo = columnTo;
    }
    if (kind == ColumnKind::Date && !nodes[otherFrom].tok.text.isEmpty()
        && (otherKind == Token::String || (otherKind == Token::Bind && boundAsText(nodes[otherFrom], binds)))) {
        // A text against a DATE column is read through the session's date
        // format, however it looks; once, so the column's index serves.
        Nodes text;
        const Node inner = callNode(QStringLiteral("HOSTDB_TEXT"), {Nodes{nodes[otherFrom]}}, &text);
        text << inner;
        Nodes call;
        const Node args = callNode(QStringLiteral("TO_DATE"), {text}, &call);
        nodes[otherFrom] = args;
        nodes.insert(otherFrom, call[0]);
        return end;
    }
    if (wrapFrom < 0)
        return end - 1;
    Node args;
    args.group = true;
    args.kids = nodes.mid(wrapFrom, wrapTo - wrapFrom);
    nodes.remove(wrapFrom, wrapTo - wrapFrom);
    nodes.insert(wrapFrom, args);
    nodes.insert(wrapFrom, wordNode(conversion));
    return end + 2 - (wrapTo - wrapFrom) - 1;
}

// What a literal, a bind or a column holds, where the statement (or the
// bind's value) says.
ColumnKind operandKind(const Nodes &nodes, int from, int to, const ColumnKinds *kinds, const Tables &tables,
                       const BindTypes *binds = nullptr)
{
    if (to - from == 1 && !nodes[from].group
        && (nodes[from].tok.kind == Token::Number || (binds && binds->numbers.contains(nodes[from].tok.text.toUpper()))))
        return ColumnKind::Number;
    if (to - from == 1 && !nodes[from].group && nodes[from].tok.kind == Token::String && !nodes[from].tok.text.isEmpty())
        return ColumnKind::Text;
    if (kinds && isColumn(nodes, from, to)) {
        const ColumnKind k = kindOf(nodes, from, to, *kinds, tables);
        return k == ColumnKind::Date ? ColumnKind::Unknown : k;
    }
    return ColumnKind::Unknown;
}

Node parenthesized(const Nodes &kids)
{
    Node g;
    g.group = true;
    g.kids = kids;
    return g;
}

// TO_NUMBER around each bind of nodes[from, to) that stands alone, for a
// number column on the other side; returns how many nodes were added.
int convertBinds(Nodes &nodes, int from, int to)
{
    int added = 0;
    for (int k = from; k < to + added; ++k) {
        const bool alone = (k == from || nodes[k - 1].isOp(",") || nodes[k - 1].isWord("AND"))
            && (k + 1 == to + added || nodes[k + 1].isOp(",") || nodes[k + 1].isWord("AND"));
        if (nodes[k].group || nodes[k].tok.kind != Token::Bind || !alone)
            continue;
        Nodes call;
        const Node args = callNode(QStringLiteral("TO_NUMBER"), {Nodes{nodes[k]}}, &call);
        nodes[k] = args;
        nodes.insert(k, call[0]);
        ++added;
        ++k;
    }
    return added;
}

// The text literals of an IN list against a CHAR column, as it stores them.
void padCharItems(Nodes &items, const CharLength &length)
{
    for (int k = 0; k < items.size(); ++k) {
        const bool alone = (k == 0 || items[k - 1].isOp(",")) && (k + 1 == items.size() || items[k + 1].isOp(","));
        if (alone && !items[k].group && items[k].tok.kind == Token::String)
            k += padForCharColumn(items, k, k, k, opNode(QStringLiteral("=")), length);
    }
}

// IN and BETWEEN between a number and a text, and LIKE on a number, as
// Oracle converts them: IN and BETWEEN become the comparisons they stand
// for (each converted as a comparison is), LIKE reads the number as
// Oracle's text of it. Same types keep the engine's form and its index.
void rewriteSetConditions(Nodes &nodes, const ColumnKinds *kinds, const Tables &tables,
                          const TableDeclarations *declarations, BindTypes *binds)
{
    for (int i = 0; i < nodes.size(); ++i) {
        if (!startsOperand(nodes, i))
            continue;
        const int end = primaryEnd(nodes, i);
        if (end <= i || end >= nodes.size())
            continue;
        int op = end;
        const bool negated = nodes[op].isWord("NOT");
        if (negated)
            ++op;
        if (op >= nodes.size())
            continue;
        const ColumnKind left = operandKind(nodes, i, end, kinds, tables);
        if (left == ColumnKind::Unknown)
            continue;
        const Nodes operand = nodes.mid(i, end - i);
        Nodes replacement;
        int replacedTo = -1;
        if (nodes[op].isWord("IN") && op + 1 < nodes.size() && nodes[op + 1].group
            && !(nodes[op + 1].kids.size() > 0 && nodes[op + 1].kids[0].isWord("SELECT"))) {
            const QList<Nodes> items = splitAtComma(nodes[op + 1].kids);
            if (left == ColumnKind::Text && isColumn(nodes, i, end))
                recordBinds(nodes[op + 1].kids, binds);
            bool mixed = false;
            for (const Nodes &item : items) {
                const ColumnKind k = operandKind(item, 0, int(item.size()), nullptr, tables, binds);
                mixed = mixed || (k != ColumnKind::Unknown && k != left);
            }
            if (!mixed) {
                if (left == ColumnKind::Number && isColumn(nodes, i, end))
                    convertBinds(nodes[op + 1].kids, 0, int(nodes[op + 1].kids.size()));
                if (left == ColumnKind::Text && declarations && isColumn(nodes, i, end))
                    padCharItems(nodes[op + 1].kids, charColumn(nodes, i, end, *declarations, tables));
                continue;
            }
            QList<Nodes> comparisons;
            for (const Nodes &item : items)
                comparisons << (operand + Nodes{opNode(QStringLiteral("="))} + item);
            replacement << parenthesized(joinWith(comparisons, wordNode(QStringLiteral("OR"))));
            replacedTo = op + 2;
        } else if (nodes[op].isWord("BETWEEN")) {
            const int lowEnd = primaryEnd(nodes, op + 1);
            if (lowEnd <= op + 1 || lowEnd >= nodes.size() || !nodes[lowEnd].isWord("AND"))
                continue;
            const int highEnd = primaryEnd(nodes, lowEnd + 1);
            if (highEnd <= lowEnd + 1)
                continue;
            if (left == ColumnKind::Text && isColumn(nodes, i, end))
                recordBinds(nodes.mid(op + 1, highEnd - op - 1), binds);
            const ColumnKind low = operandKind(nodes, op + 1, lowEnd, nullptr, tables, binds);
            const ColumnKind high = operandKind(nodes, lowEnd + 1, highEnd, nullptr, tables, binds);
            // Against a CHAR column each bound is compared blank-padded.
            const bool padded = left == ColumnKind::Text && declarations && isColumn(nodes, i, end)
                && charColumn(nodes, i, end, *declarations, tables).size >= 0;
            if (!padded && !((low != ColumnKind::Unknown && low != left) || (high != ColumnKind::Unknown && high != left))) {
                if (left == ColumnKind::Number && isColumn(nodes, i, end))
                    convertBinds(nodes, op + 1, highEnd);
                continue;
            }
            replacement << parenthesized(operand + Nodes{opNode(QStringLiteral(">="))} + nodes.mid(op + 1, lowEnd - op - 1)
                                         + Nodes{wordNode(QStringLiteral("AND"))} + operand
                                         + Nodes{opNode(QStringLiteral("<="))} + nodes.mid(lowEnd + 1, highEnd - lowEnd - 1));
            replacedTo = highEnd;
        } else if (nodes[op].isWord("LIKE") && left == ColumnKind::Number) {
            Nodes call;
            const Node args = callNode(QStringLiteral("TO_CHAR"), {operand}, &call);
            call << args;
            nodes.remove(i, end - i);
            for (int k = 0; k < call.size(); ++k)
                nodes.insert(i + k, call[k]);
            continue;
        } else {
            continue;
        }
        if (negated)
            replacement.prepend(wordNode(QStringLiteral("NOT")));
        nodes.remove(i, replacedTo - i);
        for (int k = 0; k < replacement.size(); ++k)
            nodes.insert(i + k, replacement[k]);
    }
}

} // namespace

void rewriteComparisons(Nodes &nodes, const ColumnKinds *kinds, const Tables &tables,
                        const TableDeclarations *declarations, BindTypes *binds)
{
    rewriteSetConditions(nodes, kinds, tables, declarations, binds);
    for (Node &n : nodes) {
        if (n.group)
            rewriteComparisons(n.kids, kinds, tables, declarations, binds);
    }
    bool assigning = false; // UPDATE's SET list: assignments, not comparisons
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isWord("SET"))
            assigning = true;
        else if (nodes[i].isWord("WHERE") || isClauseWord(nodes[i]))
            assigning = false;
        if (assigning || !startsOperand(nodes, i))
            continue;
        const int op = primaryEnd(nodes, i);
        if (op <= i || op >= nodes.size() || !isComparison(nodes[op]))
            continue;
        const int end = primaryEnd(nodes, op + 1);
        if (end <= op + 1)
            continue;
        if (end < nodes.size() && !nodes[end].group && nodes[end].tok.kind == Token::Op
            && !nodes[end].isOp(",") && !nodes[end].isOp(";"))
            continue;
        const Node &right = nodes[op + 1];
        if (right.isWord("ANY") || right.isWord("ALL") || right.isWord("SOME") || right.isWord("PRIOR"))
            continue;
        const bool leftColumn = isColumn(nodes, i, op), rightColumn = isColumn(nodes, op + 1, end);
        if (const int added = padCharComparison(nodes, i, op, end, leftColumn, rightColumn, tables, declarations);
            added >= 0) {
            i = end - 1 + added;
            continue;
        }
        if (leftColumn && rightColumn) {
            if (kinds)
                i = convertColumnPair(nodes, i, op, end, *kinds, tables);
            continue;
        }
        if (leftColumn || rightColumn) {
            if (kinds)
                i = convertForColumn(nodes, i, op, end, leftColumn, *kinds, tables, declarations, binds);
            continue;
        }
        const auto literal = [&nodes](int from, int to, Token::Kind kind) {
            return to - from == 1 && !nodes[from].group && nodes[from].tok.kind == kind;
        };
        if (literal(i, op, Token::String) && literal(op + 1, end, Token::String)) {
            padLiterals(nodes, i, op + 1);
            continue;
        }
        if (literal(i, op, Token::Number) && literal(op + 1, end, Token::Number))
            continue;
        bool rowValue = false;
        for (int k = i; k < end; ++k) {
            if (nodes[k].group && !(nodes[k].kids.size() > 0 && nodes[k].kids[0].isWord("SELECT"))
                && splitAtComma(nodes[k].kids).size() > 1 && !(k > i && nodes[k - 1].isWordKind()))
                rowValue = true;
        }
        if (rowValue)
            continue;
        const Node comparison = nodes[op];
        Nodes replacement;
        const Node args = callNode(QStringLiteral("HOSTDB_CMP"),
                                   {nodes.mid(i, op - i), nodes.mid(op + 1, end - op - 1)}, &replacement);
        replacement << args << comparison << numberNode(0);
        nodes.remove(i, end - i);
        for (int k = 0; k < replacement.size(); ++k)
            nodes.insert(i + k, replacement[k]);
        i += int(replacement.size()) - 1;
    }
}

void rewriteNullOrder(Nodes &nodes)
{
    for (Node &n : nodes) {
        if (n.group)
            rewriteNullOrder(n.kids);
    }
    for (int i = 0; i + 1 < nodes.size(); ++i) {
        if (!nodes[i].isWord("ORDER") || !nodes[i + 1].isWord("BY"))
            continue;
        int end = i + 2;
        while (end < nodes.size() && !nodes[end].isWord("LIMIT") && !nodes[end].isWord("OFFSET")
               && !nodes[end].isWord("FOR") && !nodes[end].isWord("ROWS") && !nodes[end].isWord("RANGE")
               && !nodes[end].isOp(";") && !isSetOperator(nodes[end]))
            ++end;
        QList<Nodes> items = splitAtComma(nodes.mid(i + 2, end - i - 2));
        for (Nodes &item : items) {
            bool placed = false;
            for (const Node &n : item)
                placed = placed || n.isWord("NULLS");
            if (placed || item.isEmpty())
                continue;
            const bool descending = item.last().isWord("DESC");
            item << wordNode(QStringLiteral("NULLS")) << wordNode(descending ? QStringLiteral("FIRST") : QStringLiteral("LAST"));
        }
        const Nodes rewritten = joinWith(items, opNode(QStringLiteral(",")));
        nodes.remove(i + 2, end - i - 2);
        for (int k = 0; k < rewritten.size(); ++k)
            nodes.insert(i + 2 + k, rewritten[k]);
        i += 1 + int(rewritten.size());
    }
}

} // namespace hostdb::detail
