#pragma once

#include "platform/report/ReportContext.h"

class QPagedPaintDevice;
class QPainter;

namespace korvo {

class Query;
class Report;
class ReportBand;

// Lays a report out on a paged device, one page at a time: page header,
// column header, as many detail bands as fit (one per row of the data set,
// read in place and fetched as needed), page footer at the bottom. A page is
// handed to the device when it is full and not kept.
class ReportRenderer
{
public:
    ReportRenderer(Report &report, QPagedPaintDevice &device);
    int run();   // the number of pages; throws on a database error

private:
    bool reach(int row);
    static void rewind(Query *rows);
    void startPage(QPainter &painter);
    void finishPage(QPainter &painter);
    void printFixed(QPainter &painter, ReportBand *band, qreal y);

    Report &m_report;
    QPagedPaintDevice &m_device;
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
