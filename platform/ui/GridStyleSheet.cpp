#include "platform/ui/GridStyleSheet.h"
#include "platform/ui/Colours.h"

#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QTableView>

namespace korvo {

namespace {

// Flat title sections in the header's button colour, a thin line right and
// below. One style serves every grid: a style sheet would build a style of
// its own for each grid, which costs more than the rest of the grid.
class FlatHeaderStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_HeaderSection) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        painter->fillRect(r, option->palette.button());
        painter->setPen(QColor(0xa0, 0xa0, 0xa0));
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        const QSize natural = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Two pixels of padding all round the title.
        return type == CT_HeaderSection ? natural + QSize(4, 4) : natural;
    }
};

// Lives as long as this library: when the module is unloaded the class
// goes with it, so nothing outside may own the object.
QStyle *flatHeaderStyle()
{
    static FlatHeaderStyle style;
    return &style;
}

} // namespace

GridStyleSheet GridStyleSheet::windowsStandard()
{
    GridStyleSheet sheet;
    sheet.caption = QStringLiteral("Windows Standard");
    sheet.font = QFont(QStringLiteral("Verdana"), 8);
    sheet.content = Qt::white;
    sheet.contentText = Qt::black;
    sheet.even = QColor(0xF1, 0xF0, 0xED);
    sheet.evenText = Qt::black;
    sheet.selection = colours::selection;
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
    QHeaderView *titles = view->horizontalHeader();
    QPalette titleColours = titles->palette();
    titleColours.setColor(QPalette::Button, header);
    titles->setPalette(titleColours);
    titles->setStyle(flatHeaderStyle());
}

} // namespace korvo
