#include "platform/ui/CaptionedColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace korvo {

CaptionedColumns::CaptionedColumns(QList<CaptionedColumn> columns, QObject *parent)
    : QIdentityProxyModel(parent), m_columns(std::move(columns))
{
}

void CaptionedColumns::setCaption(const QString &field, const QString &caption)
{
    for (CaptionedColumn &column : m_columns) {
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            column.caption = caption;
    }
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int CaptionedColumns::sourceColumn(const QString &field) const
{
    if (!sourceModel())
        return -1;
    for (int c = 0; c < sourceModel()->columnCount(); ++c) {
        if (sourceModel()->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

const CaptionedColumn *CaptionedColumns::columnAt(int section) const
{
    if (!sourceModel())
        return nullptr;
    const QString field = sourceModel()->headerData(section, Qt::Horizontal).toString();
    for (const CaptionedColumn &column : m_columns) {
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

QVariant CaptionedColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (const CaptionedColumn *column = columnAt(section)) {
            if (role == Qt::DisplayRole)
                return column->caption;
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignCenter);
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void CaptionedColumns::apply(QTableView *view)
{
    view->setModel(this);
    connect(this, &QAbstractItemModel::modelReset, view, [this, view] { layOut(view); });
    connect(this, &QAbstractItemModel::layoutChanged, view, [this, view] { layOut(view); });
    layOut(view);
}

void CaptionedColumns::layOut(QTableView *view)
{
    QHeaderView *header = view->horizontalHeader();
    for (int section = 0; section < columnCount(); ++section) {
        const CaptionedColumn *column = columnAt(section);
        view->setColumnHidden(section, column == nullptr);
        if (!column)
            continue;
        if (column->width > 0) {
            header->setSectionResizeMode(section, QHeaderView::Interactive);
            view->setColumnWidth(section, column->width);
        } else {
            header->setSectionResizeMode(section, QHeaderView::Stretch);
        }
    }
}

} // namespace korvo
