#include "platform/ui/CheckColumnDelegate.h"

#include "platform/app/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace korvo {

CheckColumnDelegate::CheckColumnDelegate(Toggle toggle, QObject *parent)
    : QStyledItemDelegate(parent), m_toggle(std::move(toggle))
{
}

bool CheckColumnDelegate::isTicked(const QVariant &value) const
{
    return Application::textOf(value) == tickedValue;
}

void CheckColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (isTicked(index.data(Qt::EditRole)) ? QStyle::State_On : QStyle::State_Off);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &box, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &box, widget));
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

QSize CheckColumnDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) + 8;
    return QSize(side, QStyledItemDelegate::sizeHint(option, index).height());
}

bool CheckColumnDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    bool toggles = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        toggles = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick:
        return true;   // a double-click is the grid's, not two ticks
    case QEvent::KeyPress:
        toggles = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        break;
    default:
        break;
    }
    if (!toggles || !m_toggle)
        return false;
    m_toggle(index.row());
    return true;
}

} // namespace korvo
