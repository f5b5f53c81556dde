#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>

class QPainter;

namespace korvo {

class Report;
class ReportPrintable;
struct ReportContext;

// A horizontal strip of a report page: the page header and footer, the
// column header under the page header, and the detail band printed once per
// row. Its width is the report's printable width; its height is fixed unless
// a stretching printable needs more for the row at hand.
class ReportBand : public QObject
{
    Q_OBJECT

public:
    enum class Kind { PageHeader, ColumnHeader, Detail, PageFooter };
    Q_ENUM(Kind)

    ReportBand(Kind kind, Report *report);
    ~ReportBand() override;

    Kind kind() const { return m_kind; }
    Report *report() const;
    qreal width() const;

    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }

    // Background; an invalid colour prints none.
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // A line along the band's top edge.
    bool frameTop() const { return m_frameTop; }
    void setFrameTop(bool on) { m_frameTop = on; }

    // In the order they were added; a deleted printable leaves the list.
    const QList<ReportPrintable *> &printables() const { return m_printables; }

    // The left edge for a new printable placed after the others: 10 units
    // right of the rightmost right edge, or 1 on an empty band.
    qreal nextLeft() const;

    // Before the band prints; clearing print skips it this time.
    std::function<void(ReportBand &band, bool &print)> beforePrint;

    // Asks beforePrint; false when the band is to be skipped.
    bool wantsToPrint();
    // The height the band takes for the current row.
    qreal printHeight(QPainter &painter, const ReportContext &context) const;
    // Paints the band with its top-left corner at y on the page body.
    void paint(QPainter &painter, qreal y, qreal height, const ReportContext &context) const;

private:
    friend class ReportPrintable;
    void adopt(ReportPrintable *printable);
    void release(ReportPrintable *printable);

    Kind m_kind;
    qreal m_height = 0;
    QColor m_color;
    bool m_frameTop = false;
    QList<ReportPrintable *> m_printables;
};

} // namespace korvo
