#include "platform/ui/GridStyleSheet.h"

#include <QHeaderView>
#include <QTableView>

namespace korvo {

GridStyleSheet GridStyleSheet::windowsStandard()
{
    GridStyleSheet sheet;
    sheet.caption = QStringLiteral("Windows Standard");
    sheet.font = QFont(QStringLiteral("Verdana"), 8);
    sheet.content = Qt::white;
    sheet.contentText = Qt::black;
    sheet.even = QColor(0xF1, 0xF0, 0xED);
    sheet.evenText = Qt::black;
    sheet.selection = QColor(0x0A, 0x24, 0x6A);
    sheet.selectionText = Qt::white;
    sheet.header = QColor(0xDE, 0xDE, 0xBC);
    sheet.footer = QColor(0xD4, 0xD0, 0xC8);
    sheet.footerText = Qt::black;
    return sheet;
}

void GridStyleSheet::applyTo(QTableView *view) const
{
    view->setFont(font);
    QPalette palette = view->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, content);
        palette.setColor(group, QPalette::Text, contentText);
        palette.setColor(group, QPalette::AlternateBase, even);
        // Selection looks the same while the grid is inactive.
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, selectionText);
    }
    view->setPalette(palette);
    view->setAlternatingRowColors(true);
    view->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: 0px; "
                       "border-right: 1px solid #a0a0a0; border-bottom: 1px solid #a0a0a0; padding: 2px; }")
            .arg(header.name()));
}

} // namespace korvo
