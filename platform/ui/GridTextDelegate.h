#pragma once

#include <QStyledItemDelegate>

namespace korvo {

// The read-only grids' cells: a cell of plain text is drawn with one text
// layout where the style's item painter lays the text out three times (to
// size it, to elide it and to draw it), which made painting a page of rows
// cost as much as the statement behind it. Background, selection and pen
// come from the style and the item's roles as before; text wider than the
// cell ends in an ellipsis cut from the same layout. A cell with a check, an
// icon, a line break or the focus, or text elided otherwise than on the
// right, is left to the style.
class GridTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace korvo
