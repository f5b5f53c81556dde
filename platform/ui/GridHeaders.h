#pragma once

#include <QHeaderView>

class QTableView;

namespace korvo {

// The title row of the module's grids: clickable sections that light up
// under the mouse.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget *parent);

    // Section under the mouse, -1 when none.
    int hotSection() const { return m_hot; }

    // The stretch of the last section that the header keeps for the next
    // turn of the event loop (where it repaints itself once more), done now.
    void stretchNow() { resizeSections(); }

protected:
    bool viewportEvent(QEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void setHot(int section);

    int m_hot = -1;
};

// The indicator column: a narrow strip left of the rows with an arrow on the
// current row.
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QTableView *view);

    // Fixed width; the base class would measure the text of every row's
    // section on each layout, which costs more than reading the rows.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QTableView *m_view;
};

} // namespace korvo
