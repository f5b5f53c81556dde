#include "platform/ui/Colours.h"

#include <QPalette>
#include <QWidget>

namespace korvo {

void paintWhite(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}

} // namespace korvo
