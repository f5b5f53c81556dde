#include "platform/ui/GridFooter.h"

#include <algorithm>

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace korvo {

GridFooter::GridFooter(QTableView *view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    setAutoFillBackground(true);
    QPalette footer = palette();
    footer.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    footer.setColor(QPalette::WindowText, Qt::black);
    setPalette(footer);
    const auto repaint = [this] { update(); };
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::setLineText(const QString &text)
{
    m_line = text;
    update();
}

void GridFooter::setText(int column, const QString &text)
{
    m_texts.insert(column, text);
    update();
}

QString GridFooter::text(int column) const
{
    return m_texts.value(column);
}

bool GridFooter::isEmpty() const
{
    return m_line.isEmpty()
        && std::all_of(m_texts.cbegin(), m_texts.cend(), [](const QString &t) { return t.isEmpty(); });
}

QSize GridFooter::sizeHint() const
{
    return {0, fontMetrics().height() + 6};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    if (!m_view)
        return;
    QPainter painter(this);
    if (!m_line.isEmpty())
        painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_line);
    const QHeaderView *header = m_view->horizontalHeader();
    // Columns start where the view's viewport starts (after the row header).
    const int left = m_view->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (header->isSectionHidden(it.key()))
            continue;
        const QRect cell(left + header->sectionViewportPosition(it.key()), 0, header->sectionSize(it.key()),
                         height());
        painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, it.value());
    }
}

} // namespace korvo
