#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QTableView;

namespace korvo {

// The colours and font of a grid's parts, applied to a view as a whole.
struct GridStyleSheet
{
    QString caption;
    QFont font;
    QColor content, contentText;
    QColor even, evenText;
    QColor selection, selectionText;
    QColor header;
    QColor footer, footerText;

    // "Windows Standard": the sheet every mapping grid uses.
    static GridStyleSheet windowsStandard();

    void applyTo(QTableView *view) const;
};

} // namespace korvo
