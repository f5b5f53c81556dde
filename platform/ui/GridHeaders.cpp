#include "platform/ui/GridHeaders.h"

#include <QHoverEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

namespace korvo {

TitleHeader::TitleHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

bool TitleHeader::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        setHot(logicalIndexAt(static_cast<QHoverEvent *>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        setHot(-1);
        break;
    default:
        break;
    }
    return QHeaderView::viewportEvent(event);
}

void TitleHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != m_hot)
        return;
    painter->save();
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlpha(40);
    painter->fillRect(rect.adjusted(0, 0, -1, -1), tint);
    painter->setPen(palette().color(QPalette::Highlight));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

void TitleHeader::setHot(int section)
{
    if (section == m_hot)
        return;
    const int old = m_hot;
    m_hot = section;
    if (old >= 0)
        updateSection(old);
    if (m_hot >= 0)
        updateSection(m_hot);
}

IndicatorHeader::IndicatorHeader(QTableView *view)
    : QHeaderView(Qt::Vertical, view), m_view(view)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
}

QSize IndicatorHeader::sizeHint() const
{
    return QSize(14, defaultSectionSize());
}

void IndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && current.row() == logicalIndex) {
        const int h = qMin(rect.height() - 6, 8);
        const QPointF c = QRectF(rect).center();
        QPainterPath arrow;
        arrow.moveTo(c.x() - h / 4.0, c.y() - h / 2.0);
        arrow.lineTo(c.x() + h / 4.0 + 1, c.y());
        arrow.lineTo(c.x() - h / 4.0, c.y() + h / 2.0);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, palette().color(QPalette::ButtonText));
    }
    painter->restore();
}

} // namespace korvo
