#include "framework/TitleSort.h"

#include "platform/db/SqlText.h"

namespace korvo::framework {

using korvo::sql::OrderByAnchor;
using korvo::sql::WhereAnchor;

QString nextDirection(SortOrder current)
{
    return current == SortOrder::Ascending ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

QStringList sortedLines(QStringList lines, const QString &field, const QString &direction)
{
    const bool hasWhere = korvo::sql::mentionsAnchor(lines, WhereAnchor);
    const qsizetype orderBy = korvo::sql::anchorLine(lines, OrderByAnchor, korvo::sql::AnchorRule::HeldAnywhere);
    if (orderBy >= 0)
        lines.resize(orderBy);
    if (!hasWhere)
        lines << WhereAnchor;
    QString sort = QStringLiteral("ORDER BY ") + korvo::sql::quoteName(field);
    if (!direction.isEmpty())
        sort += u' ' + direction;
    lines << OrderByAnchor << sort;
    return lines;
}

} // namespace korvo::framework
