#include "search/SearchSql.h"

#include "platform/base/AsciiCase.h"

#include <algorithm>

namespace korvo::search {

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

using sql::OrderByAnchor;
using sql::quoteName;
using sql::WhereAnchor;

// The dialogs' statements hold each anchor on a line of its own.
int lastAnchorLine(const QStringList &lines, QLatin1StringView anchor)
{
    return int(sql::anchorLine(lines, anchor, sql::AnchorRule::OwnLine));
}

QString withoutFinalLineBreak(QString text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

QString databaseUpper(const QString &text)
{
    QList<uint> ucs4 = text.toUcs4();
    std::transform(ucs4.begin(), ucs4.end(), ucs4.begin(), [](uint c) { return QChar::toUpper(char32_t(c)); });
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}

QString databaseLower(const QString &text)
{
    QList<uint> ucs4 = text.toUcs4();
    std::transform(ucs4.begin(), ucs4.end(), ucs4.begin(), [](uint c) { return QChar::toLower(char32_t(c)); });
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString predicate(const QString &op, const QString &value)
{
    const QString text = trimBlanks(value);
    if (op == u"Contendo")
        return QStringLiteral("LIKE ") + sql::quoteLiteral(QString(u'%' + text + u'%')) + u' ';
    if (op == u"Iniciado")
        return QStringLiteral("LIKE ") + sql::quoteLiteral(QString(text + u'%')) + u' ';
    if (op == u"Finalizado")
        return QStringLiteral("LIKE ") + sql::quoteLiteral(QString(u'%' + text)) + u' ';
    return op + u' ' + sql::quoteLiteral(text) + u' ';
}

QString searchCondition(const QString &field, const QString &op, const QString &value,
                        CaseMode mode)
{
    const QString quoted = quoteName(field);
    QString column;
    QString typed;
    switch (mode) {
    case CaseMode::Upper:
        column = QStringLiteral("Upper(") + quoted + u')';
        typed = databaseUpper(value);
        break;
    case CaseMode::Lower:
        column = QStringLiteral("Lower(") + quoted + u')';
        typed = databaseLower(value);
        break;
    case CaseMode::AsTyped:
        column = quoted;
        typed = value;
        break;
    }
    return QStringLiteral("WHERE ") + column + u' ' + predicate(op, typed);
}

QStringList wrappedStatement(const QString &callerSql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"),
                      WhereAnchor, OrderByAnchor};
    const QString order = trimBlanks(orderField);
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteName(order);
    return lines;
}

void replaceCondition(QStringList &lines, const QString &condition)
{
    const int where = lastAnchorLine(lines, WhereAnchor);
    const int orderBy = lastAnchorLine(lines, OrderByAnchor);
    if (where < 0 || orderBy < 0)
        return;   // not a statement the dialog built
    if (orderBy > where)
        lines.remove(where, orderBy - where);
    lines.insert(where, WhereAnchor);
    lines.insert(where + 1, condition);
}

void replaceSort(QStringList &lines, const QString &field)
{
    const int orderBy = lastAnchorLine(lines, OrderByAnchor);
    if (orderBy >= 0)
        lines.resize(orderBy);
    lines << OrderByAnchor << QStringLiteral("ORDER BY ") + quoteName(field);
}

QString wordSearchPattern(const QString &typed, PatternMode mode)
{
    const QString text = trimBlanks(databaseUpper(typed));
    switch (mode) {
    case PatternMode::Contains: return u'%' + text + u'%';
    case PatternMode::StartsWith: return text + u'%';
    case PatternMode::EndsWith: return u'%' + text;
    }
    return text;
}

QString titleSortStatement(const QString &statement, const QString &field)
{
    const QString &s = statement;
    const QString lower = asciiLower(s);
    const qsizetype w = lower.indexOf(u"where");        // 0-based, -1 absent
    const qsizetype o = lower.indexOf(u"order by");

    QString head = s;
    QString condition;
    QString orderText;
    if (w >= 0 && o < 0) {
        condition = withoutFinalLineBreak(s.mid(w + 6));
        head = s.left(w);
    } else if (w < 0 && o >= 0) {
        orderText = withoutFinalLineBreak(s.mid(o + 9));
        head = s.left(o);
    } else if (w >= 0 && o >= 0) {
        condition = s.mid(w + 6, qMax<qsizetype>(0, o - w - 6));
        orderText = withoutFinalLineBreak(s.mid(o + 9));
        head = s.left(w);
    }

    QString result = head;
    if (!condition.isEmpty())
        result += QStringLiteral(" where ") + trimBlanks(condition);

    const QString quoted = quoteName(field);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = s.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (orderText != quoted)
        result += QStringLiteral(" order by ") + quoted + direction;
    return result;
}

QStringList globalComparisons()
{
    return {
        QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Iniciado")),
                       QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Finalizado")),
                       QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Contendo")),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
}

} // namespace korvo::search
