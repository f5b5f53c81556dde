#pragma once

#include <QDateTime>

namespace korvo {

class Query;

// What the printables of a band read while a page is rendered: the report's
// data set and the row being printed (read in place, the data set's current
// row never moves), the page number and the moment the report was issued.
struct ReportContext
{
    Query *dataSet = nullptr;
    int row = -1;        // -1 outside the detail band's rows
    int page = 0;        // 1-based while rendering
    QDateTime issued;    // taken once per rendering
    qreal fontScale = 1; // point sizes to the painter's device, see ReportTextPrintable
};

} // namespace korvo
