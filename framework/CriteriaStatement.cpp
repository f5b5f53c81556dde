#include "framework/CriteriaStatement.h"

#include "platform/app/ValueReader.h"

#include <QDate>

#include <optional>

namespace korvo::filter {

namespace {

using namespace Qt::StringLiterals;

// What follows the SQL operator.
enum class Operand { Value, Contains, EndsWith, StartsWith, Range, List, Nothing };

struct Operator
{
    QLatin1StringView name;
    QLatin1StringView sql;
    Operand operand;
};

const Operator operators[] = {
    {"CONTENDO"_L1, "LIKE"_L1, Operand::Contains},
    {"DENTRO"_L1, "IN"_L1, Operand::List},
    {"DIFERENTE"_L1, "<>"_L1, Operand::Value},
    {"ENTRE"_L1, "BETWEEN"_L1, Operand::Range},
    {"FINALIZADO"_L1, "LIKE"_L1, Operand::EndsWith},
    {"IGUAL"_L1, "="_L1, Operand::Value},
    {"INICIADO"_L1, "LIKE"_L1, Operand::StartsWith},
    {"MAIOR"_L1, ">"_L1, Operand::Value},
    {"MAIOR IGUAL"_L1, ">="_L1, Operand::Value},
    {"MENOR"_L1, "<"_L1, Operand::Value},
    {"MENOR IGUAL"_L1, "<="_L1, Operand::Value},
    {"NULO"_L1, "IS NULL"_L1, Operand::Nothing},
};

using Outcome = CriteriaStatement::Outcome;

// A piece of SQL, or why there is none. A bad date outranks any other fault:
// it ends the whole filter at once, before the statement is ever tried.
struct Sql
{
    QString text;
    Outcome outcome = Outcome::Valid;

    static Sql fail(Outcome why) { return {{}, why}; }
    bool ok() const { return outcome == Outcome::Valid; }
    // The failure named otherwise (a bad date in a list is a bad list).
    Sql orFail(Outcome why) const { return ok() ? *this : fail(why); }
};

Outcome worse(Outcome a, Outcome b)
{
    if (a == Outcome::InvalidDate || b == Outcome::InvalidDate)
        return Outcome::InvalidDate;
    return a == Outcome::Valid ? b : a;
}

// Text that may go into a literal. A line break (or any control character)
// would split the literal over lines, and an anchor's text would be taken
// for the statement's own anchor by the next filter or sort (the
// held-anywhere anchor rule).
bool isSafeText(QStringView text)
{
    return korvo::sql::canSitInHeldLines(text);
}

Sql textLiteral(QStringView text)
{
    if (!isSafeText(text))
        return Sql::fail(Outcome::Invalid);
    return {korvo::sql::quoteLiteral(text)};
}

Sql dateLiteral(QStringView text)
{
    const QDate date = korvo::dateOf(text.toString(), u"dd/MM/yyyy"_s);
    if (!date.isValid())
        return Sql::fail(Outcome::InvalidDate);
    return {u"TO_DATE('"_s + date.toString(u"dd/MM/yyyy"_s) + u"', 'DD-MM-YYYY')"_s};
}

Sql formatted(FieldKind kind, const QString &value)
{
    switch (kind) {
    case FieldKind::Text:
        return textLiteral(value);
    case FieldKind::DateTime:
        return dateLiteral(value);
    case FieldKind::Number:
        break;
    }
    // Written into the statement as typed, so only in a literal's own form.
    if (!korvo::numberOf(value, korvo::NumberForm::Literal))
        return Sql::fail(Outcome::Invalid);
    return {value};
}

// One item of a DENTRO list: a quoted string (quotes inside doubled) or a
// bare word; `at` moves past it and the comma that ends it.
struct ListItem
{
    QString text;
    bool quoted = false;
};

std::optional<ListItem> nextItem(QStringView list, qsizetype &at)
{
    const qsizetype n = list.size();
    auto skipBlanks = [&] {
        while (at < n && list[at].isSpace())
            ++at;
    };
    skipBlanks();
    ListItem item;
    if (at < n && list[at] == u'\'') {
        item.quoted = true;
        for (++at;; ++at) {
            if (at >= n)
                return std::nullopt;   // not closed
            if (list[at] == u'\'') {
                if (at + 1 < n && list[at + 1] == u'\'') {
                    item.text += u'\'';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            item.text += list[at];
        }
    } else {
        const qsizetype start = at;
        while (at < n && list[at] != u',')
            ++at;
        item.text = list.mid(start, at - start).trimmed().toString();
        if (item.text.isEmpty())
            return std::nullopt;
    }
    skipBlanks();
    if (at < n) {
        if (list[at] != u',')
            return std::nullopt;   // two literals without a comma, or a literal and more
        ++at;
        if (at >= n)
            return std::nullopt;   // a trailing comma
    }
    return item;
}

// Every item a literal of the field's kind, else nothing: the list is the one
// place where a user could hope to slip in a subquery.
Sql listLiteral(FieldKind kind, QStringView list)
{
    QStringList items;
    qsizetype at = 0;
    do {
        const std::optional<ListItem> item = nextItem(list, at);
        if (!item)
            return Sql::fail(Outcome::Invalid);
        Sql sql;
        if (kind == FieldKind::Text)
            sql = item->quoted ? textLiteral(item->text) : Sql::fail(Outcome::Invalid);
        else if (kind == FieldKind::DateTime)
            sql = dateLiteral(item->text).orFail(Outcome::Invalid);
        else
            sql = item->quoted ? Sql::fail(Outcome::Invalid) : formatted(kind, item->text);
        if (!sql.ok())
            return sql;
        items.append(sql.text);
    } while (at < list.size());
    return {u'(' + items.join(", "_L1) + u')'};
}

Sql operand(const Operator &op, FieldKind kind, const Criterion &row)
{
    const QString first = row.valor1.trimmed();
    switch (op.operand) {
    case Operand::Value:
        return formatted(kind, first);
    case Operand::Contains:
        return formatted(kind, u'%' + first + u'%');
    case Operand::EndsWith:
        return formatted(kind, u'%' + first);
    case Operand::StartsWith:
        return formatted(kind, first + u'%');
    case Operand::Range: {
        const Sql low = formatted(kind, first);
        const Sql high = formatted(kind, row.valor2.trimmed());
        if (!low.ok() || !high.ok())
            return Sql::fail(worse(low.outcome, high.outcome));
        return {low.text + " AND "_L1 + high.text};
    }
    case Operand::List:
        return listLiteral(kind, first);
    case Operand::Nothing:
        break;
    }
    return {};
}

const Operator *findOperator(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const Operator &op : operators) {
        if (wanted.compare(op.name, Qt::CaseInsensitive) == 0)
            return &op;
    }
    return nullptr;
}

const CriteriaField *findField(const QList<CriteriaField> &fields, const QString &name)
{
    const QString wanted = name.trimmed();
    for (const CriteriaField &field : fields) {
        if (!wanted.isEmpty() && field.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

Sql connector(qsizetype row, const QString &conector)
{
    if (row == 0)
        return {};
    const QString word = conector.trimmed().toUpper();
    if (word == u"E")
        return {u"AND"_s};
    if (word == u"OU")
        return {u"OR"_s};
    return Sql::fail(Outcome::Invalid);
}

Sql condition(qsizetype index, const Criterion &row, const QList<CriteriaField> &fields)
{
    const Operator *op = findOperator(row.operador);
    const CriteriaField *field = findField(fields, row.campo);
    const Sql join = connector(index, row.conector);
    if (!op || !field || !join.ok() || !isSafeText(field->name))
        return Sql::fail(Outcome::Invalid);
    const Sql value = operand(*op, field->kind, row);
    if (!value.ok())
        return value;
    return {join.text + "  "_L1 + korvo::sql::quoteName(field->name) + u' ' + op->sql + u' ' + value.text};
}

// The filter's statements are the list windows' own: their anchors are
// found by the held-anywhere rule.
qsizetype lastLineHolding(const QStringList &lines, QLatin1StringView anchor)
{
    return korvo::sql::anchorLine(lines, anchor, korvo::sql::AnchorRule::HeldAnywhere);
}

} // namespace

FieldKind fieldKindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return FieldKind::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return FieldKind::DateTime;
    default:
        return FieldKind::Number;
    }
}

const QStringList &criteriaOperators()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Operator &op : operators)
            list.append(op.name);
        return list;
    }();
    return names;
}

CriteriaStatement buildCriteriaStatement(const QStringList &sql, const QList<CriteriaField> &fields,
                                         const QList<Criterion> &criteria)
{
    CriteriaStatement result;
    QStringList lines = sql;
    const qsizetype where = lastLineHolding(lines, korvo::sql::WhereAnchor);
    const qsizetype orderBy = lastLineHolding(lines, korvo::sql::OrderByAnchor);
    QStringList sort;
    if (orderBy >= 0) {
        sort = lines.mid(orderBy);
        lines.resize(orderBy);
    }
    if (where >= 0 && where < lines.size())
        lines.resize(where);

    // A bad date ends the filter at its row; any other fault only once every
    // row was seen, so a bad date further down still shows its own message.
    QStringList conditions;
    Outcome outcome = Outcome::Valid;
    for (qsizetype i = 0; i < criteria.size(); ++i) {
        const Sql line = condition(i, criteria.at(i), fields);
        if (line.outcome == Outcome::InvalidDate) {
            result.outcome = Outcome::InvalidDate;
            return result;
        }
        outcome = worse(outcome, line.outcome);
        conditions.append(line.text);
    }
    result.outcome = outcome;
    if (outcome != Outcome::Valid)
        return result;

    result.lines = lines;
    result.trialLines = lines;
    result.sortLines = sort;
    if (conditions.isEmpty()) {
        result.trialLines.append(u"WHERE 1 = 0"_s);
    } else {
        result.lines << korvo::sql::WhereAnchor << u"WHERE "_s << conditions;
        // In brackets, so that no OR among the rows lets a row through.
        result.trialLines << korvo::sql::WhereAnchor << u"WHERE ("_s << conditions << u") AND 1 = 0"_s;
    }
    return result;
}

} // namespace korvo::filter
