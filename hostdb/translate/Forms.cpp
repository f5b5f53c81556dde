#include "hostdb/translate/Forms.h"

#include "hostdb/OracleDecimal.h"

#include <QDate>
#include <QRegularExpression>

namespace hostdb::detail {

namespace {

// DATE 'YYYY-MM-DD': checked here, as Oracle checks it when it parses.
bool ansiDate(const QString &text, QString *stored, OracleError *error)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        *error = OracleError::make(1861, QStringLiteral("literal does not match format string"));
        return false;
    }
    const int year = m.captured(1).toInt(), month = m.captured(2).toInt(), day = m.captured(3).toInt();
    if (month < 1 || month > 12) {
        *error = OracleError::make(1843, QStringLiteral("not a valid month"));
        return false;
    }
    if (year == 0) {
        *error = OracleError::make(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
        return false;
    }
    const QDate date(year, month, day);
    if (!date.isValid()) {
        *error = OracleError::make(1847, QStringLiteral("day of month must be between 1 and last day of month"));
        return false;
    }
    *stored = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    return true;
}

// CAST(x AS type): HOSTDB_CAST(x, kind, size, scale).
bool castCall(const Nodes &kids, Nodes *call, OracleError *error)
{
    int as = -1;
    for (int k = int(kids.size()) - 1; k > 0 && as < 0; --k) {
        if (kids[k].isWord("AS"))
            as = k;
    }
    const auto invalid = [error](int code, const char *text) {
        *error = OracleError::make(code, QLatin1String(text));
        return false;
    };
    if (as < 1 || as + 1 >= kids.size() || !kids[as + 1].isWordKind())
        return invalid(936, "missing expression");
    const QString type = kids[as + 1].tok.text.toUpper();
    QList<Nodes> sizes;
    if (as + 2 < kids.size()) {
        if (!kids[as + 2].group || as + 3 != kids.size())
            return invalid(907, "missing right parenthesis");
        sizes = splitAtComma(kids[as + 2].kids);
        for (const Nodes &size : sizes) {
            if (size.size() != 1 || size[0].group || size[0].tok.kind != Token::Number)
                return invalid(1727, "numeric precision specifier is out of range (1 to 38)");
        }
    }
    QString kind;
    Nodes first{wordNode(QStringLiteral("NULL"))}, second{wordNode(QStringLiteral("NULL"))};
    if (type == u"NUMBER" || type == u"NUMERIC" || type == u"DECIMAL" || type == u"DEC") {
        kind = QStringLiteral("NUMBER");
        if (sizes.size() > 2)
            return invalid(907, "missing right parenthesis");
        if (sizes.size() > 0)
            first = sizes[0];
        if (sizes.size() > 1)
            second = sizes[1];
        else if (sizes.size() == 1)
            second = {numberNode(0)};
        if (sizes.size() > 0) {
            const int precision = first[0].tok.text.toInt();
            if (precision < 1 || precision > 38)
                return invalid(1727, "numeric precision specifier is out of range (1 to 38)");
        }
    } else if (type == u"INTEGER" || type == u"INT" || type == u"SMALLINT") {
        if (!sizes.isEmpty())
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("NUMBER");
        first = {numberNode(38)};
        second = {numberNode(0)};
    } else if (type == u"FLOAT" || type == u"REAL") {
        kind = QStringLiteral("NUMBER");
    } else if (type == u"VARCHAR2" || type == u"VARCHAR" || type == u"NVARCHAR2") {
        if (sizes.isEmpty())
            return invalid(906, "missing left parenthesis");
        if (sizes.size() != 1)
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("VARCHAR2");
        first = sizes[0];
    } else if (type == u"CHAR" || type == u"NCHAR") {
        if (sizes.size() > 1)
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("CHAR");
        first = sizes.isEmpty() ? Nodes{numberNode(1)} : sizes[0];
    } else if (type == u"DATE") {
        if (!sizes.isEmpty())
            return invalid(907, "missing right parenthesis");
        kind = QStringLiteral("DATE");
    } else {
        return invalid(902, "invalid datatype");
    }
    const Node args = callNode(QStringLiteral("HOSTDB_CAST"),
                               {kids.mid(0, as), Nodes{stringNode(kind)}, first, second}, call);
    call->append(args);
    return true;
}

// TRIM([LEADING | TRAILING | BOTH] [c] FROM s): HOSTDB_TRIM(s, c, how),
// c a blank when not written. TRIM(s) stays as it is.
bool trimCall(const Nodes &kids, Nodes *call, OracleError *error)
{
    int from = 0;
    while (from < kids.size() && !kids[from].isWord("FROM"))
        ++from;
    if (from == kids.size())
        return true;
    QString how = QStringLiteral("BOTH");
    int set = 0;
    if (from > 0 && (kids[0].isWord("LEADING") || kids[0].isWord("TRAILING") || kids[0].isWord("BOTH"))) {
        how = kids[0].tok.text.toUpper();
        set = 1;
    }
    if (from == 0) {
        *error = OracleError::make(30000, QStringLiteral("missing either the LEADING, TRAILING or BOTH keyword or the character expression in TRIM"));
        return false;
    }
    if (from + 1 == kids.size()) {
        *error = OracleError::make(936, QStringLiteral("missing expression"));
        return false;
    }
    const Nodes character = set < from ? kids.mid(set, from - set) : Nodes{stringNode(QStringLiteral(" "))};
    const Node args = callNode(QStringLiteral("HOSTDB_TRIM"), {kids.mid(from + 1), character, Nodes{stringNode(how)}}, call);
    call->append(args);
    return true;
}

// LISTAGG(x [, delimiter]) WITHIN GROUP (ORDER BY k [ASC|DESC] [NULLS
// FIRST|LAST], ...) as HOSTDB_LISTAGG(x, delimiter, k, order, ...).
bool listaggCall(Nodes &nodes, int k, OracleError *error)
{
    const QList<Nodes> args = splitAtComma(nodes[k + 1].kids);
    const bool within = k + 3 < nodes.size() && nodes[k + 2].isWord("WITHIN") && nodes[k + 3].isWord("GROUP")
        && k + 4 < nodes.size() && nodes[k + 4].group && !nodes[k + 4].kids.isEmpty()
        && nodes[k + 4].kids[0].isWord("ORDER");
    const auto refuse = [error](const char *what) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature: ") + QLatin1String(what));
        return false;
    };
    if (args.isEmpty() || args.size() > 2)
        return (*error = OracleError::make(909, QStringLiteral("invalid number of arguments")), false);
    if (!args[0].isEmpty() && (args[0][0].isWord("DISTINCT") || args[0][0].isWord("ALL")))
        return refuse("LISTAGG DISTINCT");
    for (const Node &a : nodes[k + 1].kids) {
        if (a.isWord("OVERFLOW"))
            return refuse("LISTAGG ON OVERFLOW");
    }
    if (!within)
        return refuse("LISTAGG without WITHIN GROUP (ORDER BY ...)");
    if (k + 5 < nodes.size() && nodes[k + 5].isWord("OVER"))
        return refuse("LISTAGG as an analytic function");
    const Nodes &order = nodes[k + 4].kids;
    if (order.size() < 3 || !order[1].isWord("BY"))
        return (*error = OracleError::make(924, QStringLiteral("missing BY keyword")), false);
    QList<Nodes> callArgs{args[0], args.size() > 1 ? args[1] : Nodes{wordNode(QStringLiteral("NULL"))}};
    for (Nodes key : splitAtComma(order.mid(2))) {
        bool desc = false;
        int nulls = 0; // 1 first, 2 last
        while (!key.isEmpty()) {
            if (key.last().isWord("ASC") || key.last().isWord("DESC")) {
                desc = key.last().isWord("DESC");
                key.removeLast();
            } else if (key.size() >= 2 && key[key.size() - 2].isWord("NULLS")
                       && (key.last().isWord("FIRST") || key.last().isWord("LAST"))) {
                nulls = key.last().isWord("FIRST") ? 1 : 2;
                key.remove(key.size() - 2, 2);
            } else {
                break;
            }
        }
        const bool nullsFirst = nulls == 0 ? desc : nulls == 1;
        callArgs << key << Nodes{numberNode(desc ? (nullsFirst ? 2 : 3) : (nullsFirst ? 1 : 0))};
    }
    Nodes call;
    const Node callGroup = callNode(QStringLiteral("HOSTDB_LISTAGG"), callArgs, &call);
    nodes[k] = call[0];
    nodes[k + 1] = callGroup;
    nodes.remove(k + 2, 3); // WITHIN GROUP (...)
    return true;
}

} // namespace

bool rewriteForms(Nodes &nodes, OracleError *error)
{
    for (int k = 0; k < nodes.size(); ++k) {
        Node &n = nodes[k];
        if (n.group) {
            if (!rewriteForms(n.kids, error))
                return false;
            continue;
        }
        const bool qualified = k > 0 && nodes[k - 1].isOp(".");
        if (qualified || !n.isWordKind() || k + 1 >= nodes.size())
            continue;
        Node &next = nodes[k + 1];
        if (n.isWord("DATE") && !next.group && next.tok.kind == Token::String) {
            QString stored;
            if (!ansiDate(next.tok.text, &stored, error))
                return false;
            // the literal itself stays as written
            Nodes call;
            const Node args = callNode(QStringLiteral("TO_DATE"),
                                       {Nodes{next}, Nodes{stringNode(QStringLiteral("YYYY-MM-DD"))}}, &call);
            nodes[k] = call[0];
            nodes[k + 1] = args;
            continue;
        }
        if (n.isWord("EXTRACT") && next.group) {
            const Nodes &kids = next.kids;
            if (kids.size() < 3 || !kids[0].isWordKind() || !kids[1].isWord("FROM")) {
                *error = OracleError::make(907, QStringLiteral("missing right parenthesis"));
                return false;
            }
            static const char *const fields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
            bool known = false;
            for (const char *f : fields)
                known = known || kids[0].isWord(f);
            if (!known) {
                *error = OracleError::make(907, QStringLiteral("missing right parenthesis"));
                return false;
            }
            Nodes call;
            const Node args = callNode(QStringLiteral("HOSTDB_EXTRACT"),
                                       {Nodes{stringNode(kids[0].tok.text.toUpper())}, kids.mid(2)}, &call);
            nodes[k] = call[0];
            nodes[k + 1] = args;
            continue;
        }
        if (n.isWord("CAST") && next.group) {
            Nodes call;
            if (!castCall(next.kids, &call, error))
                return false;
            nodes[k] = call[0];
            nodes[k + 1] = call[1];
        }
        if (n.isWord("TRIM") && next.group) {
            Nodes call;
            if (!trimCall(next.kids, &call, error))
                return false;
            if (!call.isEmpty()) {
                nodes[k] = call[0];
                nodes[k + 1] = call[1];
            }
        }
        if (n.isWord("LISTAGG") && next.group) {
            if (!listaggCall(nodes, k, error))
                return false;
        }
    }
    return true;
}

void rewriteNumberLiterals(Nodes &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        Node &n = nodes[k];
        if (n.group) {
            rewriteNumberLiterals(n.kids);
            continue;
        }
        if (n.tok.kind != Token::Number)
            continue;
        const QByteArray text = n.tok.text.toLatin1();
        const auto d = OracleDecimal::fromText(std::string_view(text.constData(), size_t(text.size())));
        if (!d || d->fitsInt64() || d->significantDigits() <= 15)
            continue;
        Node args;
        args.group = true;
        args.kids << stringNode(n.tok.text);
        nodes[k] = wordNode(QStringLiteral("TO_NUMBER"));
        nodes.insert(k + 1, args);
        ++k;
    }
}

} // namespace hostdb::detail
