/*
 * Keeps the list of printables on one strip of a page, works out how high the strip gets for a row
 * and paints it. Printables enter and leave the list from their own constructor and destructor,
 * through adopt() and release(). paint() takes the height from its caller, so printHeight() is
 * asked first, with the same context.
 */
#include "platform/report/ReportBand.h"

#include "platform/report/Report.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportPrintable.h"

#include <QPainter>

#include <utility>

namespace korvo {

ReportBand::ReportBand(Kind kind, Report *report)
    : QObject(report), m_kind(kind)
{
}

// The printables go while the list they leave still exists.
ReportBand::~ReportBand()
{
    // Each dying printable calls release(), which would change the list being walked; with the
    // member emptied first, release() finds nothing to remove.
    qDeleteAll(std::exchange(m_printables, {}));
}

Report *ReportBand::report() const
{
    return static_cast<Report *>(parent());
}

qreal ReportBand::width() const
{
    return report()->bandWidth();
}

qreal ReportBand::nextLeft() const
{
    if (m_printables.isEmpty())
        return 1;
    qreal rightmost = 0;
    for (const ReportPrintable *printable : m_printables)
        rightmost = qMax(rightmost, printable->right());
    return rightmost + 10;
}

bool ReportBand::wantsToPrint()
{
    bool print = true;
    if (beforePrint)
        beforePrint(*this, print);
    return print;
}

qreal ReportBand::printHeight(QPainter &painter, const ReportContext &context) const
{
    qreal needed = m_height;
    for (const ReportPrintable *printable : m_printables) {
        // A printable at top 5 that needs 30 makes a band of height 20 print 35 high; disabled
        // ones claim no room.
        if (printable->isEnabled())
            needed = qMax(needed, printable->top() + printable->printHeight(painter, context));
    }
    return needed;
}

void ReportBand::paint(QPainter &painter, qreal y, qreal height, const ReportContext &context) const
{
    const qreal bandWidth = width();
    const QRectF area(0, y, bandWidth, height);
    if (m_color.isValid())
        painter.fillRect(area, m_color);
    if (m_frameTop)
        painter.drawLine(QLineF(area.topLeft(), area.topRight()));
    for (const ReportPrintable *printable : m_printables) {
        if (printable->isEnabled())
            printable->paint(painter, printable->placedRect(painter, bandWidth, context).translated(0, y), context);
    }
}

void ReportBand::adopt(ReportPrintable *printable)
{
    m_printables.append(printable);
}

void ReportBand::release(ReportPrintable *printable)
{
    m_printables.removeOne(printable);
}

} // namespace korvo
