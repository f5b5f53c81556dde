#pragma once

#include "platform/soap/Registry.h"

#include <QJsonDocument>
#include <QStringList>

#include <optional>

namespace contracts::tool {

// Each report is built from the registries and tables as loaded, either as
// aligned text lines or as JSON. A report that cannot be made (an unknown
// port type, no type under the key) returns an error text instead.
struct Report
{
    QStringList lines;        // text form
    QJsonDocument json;       // --json form
    QString error;            // non-empty: nothing to show
};

Report listUnits(const korvo::soap::Runtime &rt);
Report portType(const korvo::soap::Runtime &rt, const QString &name);
Report typeLookup(const korvo::soap::Runtime &rt, const QString &ns, const QString &xmlName);
Report calls(const korvo::soap::Runtime &rt);
Report maps();
Report roots();

// Rows of cells as lines with columns padded to the widest cell.
QStringList aligned(const QList<QStringList> &rows);

} // namespace contracts::tool
