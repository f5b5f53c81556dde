#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace korvo {

// What a command is called and answers to.
struct CommandSpec
{
    QString name = {};                // the action's object name
    QString text = {};                // its caption, with its mnemonic
    QList<QKeySequence> shortcuts = {};
    Qt::ShortcutContext context = Qt::WindowShortcut;
};

// Every command of the module is made here: a QAction on widget (a window,
// whose shortcuts then work wherever the focus is in it; a menu, whose item
// it becomes; a control, for shortcuts that only its focus takes), owned by
// widget, that runs handler under the guard when triggered.
QAction *addCommand(QWidget *widget, const CommandSpec &spec, std::function<void()> handler);

} // namespace korvo
