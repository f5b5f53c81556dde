#include "platform/ui/GridTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

namespace korvo {

namespace {

bool isPlainText(const QStyleOptionViewItem &option)
{
    constexpr auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
        | QStyleOptionViewItem::WrapText;
    return !(option.features & others) && !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        && !option.text.contains(QChar::LineSeparator);
}

} // namespace

void GridTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!isPlainText(opt)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();

    // The text as the style places it: inside the focus frame's margin.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    QTextLayout layout(opt.text, opt.font, painter->device());
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTextDirection(opt.direction);
    layout.setTextOption(textOption);
    // Keeps the glyphs shaped for the layout: without it the layout drops
    // them at its end and drawing the line shapes the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(qreal(1 << 20));
    layout.endLayout();
    const qreal width = line.isValid() ? line.naturalTextWidth() : 0;
    const bool elided = width > textRect.width();
    if (!line.isValid() || (elided && (opt.textElideMode != Qt::ElideRight || opt.direction != Qt::LeftToRight))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    const QSize size(elided ? textRect.width() : qCeil(width), qCeil(line.height()));
    const QPointF at = QStyle::alignedRect(opt.direction, opt.displayAlignment, size, textRect).topLeft();
    if (!elided) {
        line.draw(painter, at);
    } else {
        // The characters that fit before the ellipsis, from the same layout.
        const QString dots(QChar(0x2026));
        const qreal room = textRect.width() - QFontMetricsF(opt.font, painter->device()).horizontalAdvance(dots);
        int cut = room > 0 ? line.xToCursor(room, QTextLine::CursorBetweenCharacters) : 0;
        while (cut > 0 && line.cursorToX(cut) > room)
            cut = layout.previousCursorPosition(cut);
        const qreal cutX = cut > 0 ? line.cursorToX(cut) : 0;
        painter->setClipRect(QRectF(at.x(), textRect.top(), cutX, textRect.height()), Qt::IntersectClip);
        line.draw(painter, at);
        painter->setClipRect(textRect);
        painter->drawText(QPointF(at.x() + cutX, at.y() + line.ascent()), dots);
    }
    painter->restore();
}

} // namespace korvo
