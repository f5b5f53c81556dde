#include "platform/ui/CommandButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>

namespace korvo {

namespace {

// The button mirrors its command: enabled state and caption. A hidden
// button keeps its state (its command, hidden with it, is disabled).
void follow(QAbstractButton *button, const QAction *command, ButtonCaption caption)
{
    if (!button->isHidden())
        button->setEnabled(command->isEnabled());
    button->setText(caption == ButtonCaption::IconText ? command->iconText() : command->text());
}

// A hidden button takes its command off every route.
class CommandFollowsButton : public QObject
{
public:
    CommandFollowsButton(QAbstractButton *button, QAction *command)
        : QObject(button), m_command(command)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::HideToParent)
            m_command->setVisible(false);
        else if (event->type() == QEvent::ShowToParent)
            m_command->setVisible(true);
        return false;
    }

private:
    QAction *m_command;
};

} // namespace

void performs(QAbstractButton *button, QAction *command, ButtonCaption caption)
{
    follow(button, command, caption);
    QObject::connect(command, &QAction::changed, button,
                     [button, command, caption] { follow(button, command, caption); });
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
    new CommandFollowsButton(button, command);
}

} // namespace korvo
