#pragma once

#include "platform/report/ReportContext.h"

#include <QPainter>

#include <functional>

class QPagedPaintDevice;
class QPaintDevice;

namespace korvo {

class Query;
class Report;
class ReportBand;

// Lays a report out on a paged device, one page at a time: page header,
// column header, as many detail bands as fit (one per row of the data set,
// read in place and fetched as needed), page footer at the bottom. A page is
// handed to the device when it is full and not kept.
//
// run() lays every page out at once; a caller that shows pages while the
// rest are laid out (the preview) calls start() and then nextPage() until it
// gives false, and may stop in between.
class ReportRenderer
{
public:
    ReportRenderer(Report &report, QPagedPaintDevice &device);
    // Any device: newPage closes the page painted and starts the next.
    ReportRenderer(Report &report, QPaintDevice &device, std::function<bool()> newPage);
    int run();   // the number of pages; throws on a database error

    // False when there is nothing to print (the report said so, or no row
    // and no page when empty); else the first page is started.
    bool start();
    // Lays out the rest of the current page and finishes it; true while
    // another page follows (already started), false after the last one
    // (the painter has ended). Throws on a database error.
    bool nextPage();
    // Pages finished so far.
    int pages() const { return m_finished; }

private:
    bool reach(int row);
    static void rewind(Query *rows);
    void startPage(QPainter &painter);
    void finishPage(QPainter &painter);
    void printFixed(QPainter &painter, ReportBand *band, qreal y);

    Report &m_report;
    QPaintDevice &m_device;
    std::function<bool()> m_newPage;
    QPainter m_painter;
    int m_row = 0;
    bool m_hasRow = false;
    int m_finished = 0;
    ReportContext m_context;
    ReportBand *m_header = nullptr;
    ReportBand *m_columnHeader = nullptr;
    ReportBand *m_detail = nullptr;
    ReportBand *m_footer = nullptr;
    qreal m_y = 0;
    qreal m_bottom = 0;
    int m_rowsOnPage = 0;
};

} // namespace korvo
