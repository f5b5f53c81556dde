#include "platform/report/ReportRenderer.h"

#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportUnits.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>

namespace korvo {

namespace {

// Rows asked of the database at a time while pages fill.
constexpr int fetchChunk = 64;

} // namespace

ReportRenderer::ReportRenderer(Report &report, QPagedPaintDevice &device)
    : ReportRenderer(report, device, [&device] { return device.newPage(); })
{
}

ReportRenderer::ReportRenderer(Report &report, QPaintDevice &device, std::function<bool()> newPage)
    : m_report(report), m_device(device), m_newPage(std::move(newPage))
{
    m_header = report.band(ReportBand::Kind::PageHeader);
    m_columnHeader = report.band(ReportBand::Kind::ColumnHeader);
    m_detail = report.band(ReportBand::Kind::Detail);
    m_footer = report.band(ReportBand::Kind::PageFooter);
}

bool ReportRenderer::reach(int row)
{
    Query *rows = m_context.dataSet;
    if (!rows || !rows->isActive())
        return false;
    // A forward-only data set holds its current row only: it is walked.
    if (rows->isUniDirectional())
        return row == rows->row() || (row == rows->row() + 1 && rows->next());
    while (row >= rows->fetchedCount() && rows->canFetchMore()) {
        if (rows->fetchMore(fetchChunk) == 0)
            break;
    }
    return row < rows->fetchedCount();
}

int ReportRenderer::run()
{
    if (!start())
        return 0;
    while (nextPage()) {
    }
    return m_context.page;
}

bool ReportRenderer::start()
{
    bool print = true;
    if (m_report.beforePrint)
        m_report.beforePrint(m_report, print);
    if (!print)
        return false;

    m_context.dataSet = m_report.dataSet();
    rewind(m_context.dataSet);
    m_context.issued = QDateTime::currentDateTime();
    m_context.fontScale = reportunits::perInch / m_device.logicalDpiY();
    for (ReportBand *band : m_report.bands()) {
        for (ReportPrintable *printable : band->printables())
            printable->prepare(m_context);
    }
    m_row = 0;
    m_hasRow = m_detail && reach(m_row);
    if (!m_hasRow && !m_report.printIfEmpty())
        return false;

    if (!m_painter.begin(&m_device))
        throw Error(QCoreApplication::translate("korvo::Report", "Não foi possível iniciar a impressão do relatório."));
    m_painter.scale(m_device.logicalDpiX() / reportunits::perInch, m_device.logicalDpiY() / reportunits::perInch);
    m_painter.setPen(QPen(Qt::black, 1));
    m_bottom = m_report.pageBodyHeight() - (m_footer ? m_footer->height() : 0);
    startPage(m_painter);
    return true;
}

bool ReportRenderer::nextPage()
{
    QPainter &painter = m_painter;
    while (m_hasRow) {
        m_context.row = m_row;
        if (m_detail->wantsToPrint()) {
            qreal height = m_detail->printHeight(painter, m_context);
            if (m_y + height > m_bottom && m_rowsOnPage > 0) {
                finishPage(painter);
                m_newPage();
                startPage(painter);
                return true;   // this row opens the next page
            }
            // A band taller than a whole page is cut at the footer.
            const bool cut = m_y + height > m_bottom;
            if (cut) {
                height = m_bottom - m_y;
                painter.save();
                painter.setClipRect(QRectF(0, m_y, m_detail->width(), height));
            }
            m_detail->paint(painter, m_y, height, m_context);
            if (cut)
                painter.restore();
            m_y += height;
            ++m_rowsOnPage;
        }
        m_hasRow = reach(++m_row);
    }
    finishPage(painter);
    painter.end();
    return false;
}

// A forward-only data set read by an earlier rendering (the preview renders
// again on a change of setup) is read again from its first row.
void ReportRenderer::rewind(Query *rows)
{
    if (rows && rows->isActive() && rows->isUniDirectional() && (rows->row() > 0 || rows->eof())) {
        rows->close();
        rows->open();
    }
}

void ReportRenderer::startPage(QPainter &painter)
{
    ++m_context.page;
    m_y = 0;
    m_rowsOnPage = 0;
    for (ReportBand *band : {m_header, m_columnHeader}) {
        if (band && band->wantsToPrint()) {
            printFixed(painter, band, m_y);
            m_y += band->height();
        }
    }
}

void ReportRenderer::finishPage(QPainter &painter)
{
    if (m_footer && m_footer->wantsToPrint())
        printFixed(painter, m_footer, m_bottom);
    m_finished = m_context.page;
    Q_EMIT m_report.pageRendered(m_context.page);
}

void ReportRenderer::printFixed(QPainter &painter, ReportBand *band, qreal y)
{
    band->paint(painter, y, band->height(), m_context);
}

} // namespace korvo
