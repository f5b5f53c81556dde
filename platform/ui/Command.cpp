#include "platform/ui/Command.h"

#include "platform/app/Guard.h"

#include <QAction>
#include <QWidget>

namespace korvo {

QAction *addCommand(QWidget *widget, const CommandSpec &spec, std::function<void()> handler)
{
    auto *action = new QAction(spec.text, widget);
    action->setObjectName(spec.name);
    action->setShortcuts(spec.shortcuts);
    action->setShortcutContext(spec.context);
    widget->addAction(action);
    connectGuarded(action, &QAction::triggered, action, std::move(handler));
    return action;
}

} // namespace korvo
