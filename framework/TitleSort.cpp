#include "framework/TitleSort.h"

#include "search/SearchSql.h"

namespace korvo::framework {

using korvo::search::OrderByAnchor;
using korvo::search::WhereAnchor;

QString nextDirection(SortOrder current)
{
    return current == SortOrder::Ascending ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

QStringList sortedLines(QStringList lines, const QString &field, const QString &direction)
{
    const bool hasWhere = lines.join(u'\n').contains(QStringView(WhereAnchor));
    int orderBy = -1;
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).contains(QStringView(OrderByAnchor))) {
            orderBy = i;
            break;
        }
    }
    if (orderBy > 0)
        lines.resize(orderBy);
    if (!hasWhere)
        lines << QString::fromUtf16(WhereAnchor);
    QString sort = QStringLiteral("ORDER BY ") + korvo::search::quoteIdentifier(field);
    if (!direction.isEmpty())
        sort += u' ' + direction;
    lines << QString::fromUtf16(OrderByAnchor) << sort;
    return lines;
}

} // namespace korvo::framework
