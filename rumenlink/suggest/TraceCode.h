#pragma once

#include <QList>
#include <QString>

namespace suggest {

// A row of a traceability code table.
struct TraceCode
{
    QString code;
    QString description;
};

using TraceCodes = QList<TraceCode>;

} // namespace suggest
