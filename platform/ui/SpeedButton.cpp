#include "platform/ui/SpeedButton.h"

#include "platform/ui/Colours.h"

#include <QToolButton>

namespace korvo {

QToolButton *speedButton(QWidget *parent, const QString &name, const QIcon &glyph, const SpeedButtonLook &look)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(glyph);
    if (look.iconSize.isValid())
        button->setIconSize(look.iconSize);
    button->setToolButtonStyle(look.caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(look.focus);
    if (look.minimumSize.isValid())
        button->setMinimumSize(look.minimumSize);
    if (look.fixedSize.isValid())
        button->setFixedSize(look.fixedSize);
    if (look.navyBold) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        QPalette navy = button->palette();
        navy.setColor(QPalette::ButtonText, colours::navy);
        navy.setColor(QPalette::WindowText, colours::navy);
        button->setPalette(navy);
    }
    return button;
}

} // namespace korvo
