#pragma once

#include "platform/ui/CommandButton.h"
#include "platform/ui/SpeedButton.h"

#include <QMargins>
#include <QString>
#include <QWidget>

class QAction;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QToolButton;

namespace korvo {

// The white tool-bar strip at the top of the module's windows and dialogs:
// a thin white gap, a row of flat buttons and a rule under it. The one
// place a strip and its buttons are made; windows differ only in the Shape
// they pass.
//
// Every button performs a command (performs()): it triggers its QAction when
// clicked and follows the action's enabled state and caption, so the same
// action can sit in a context menu and carry a shortcut. Hiding a button
// hides its action: a command a window hides cannot run from its menu item
// or shortcut either.
class ToolBarStrip : public QWidget
{
    Q_OBJECT

public:
    // Where the parts go and how the buttons look; the defaults are the
    // framework windows' strip.
    struct Shape
    {
        QString name = QStringLiteral("Panel_ToolBar");
        QString toolBarName = QStringLiteral("ToolBar1");   // the row
        QString ruleName = QStringLiteral("Bevel_Panel");
        int topGap = 5;             // the white gap above the row ("Panel_TopToolBar"); 0: none
        QMargins margins = {};      // around the gap and the row
        QMargins rowMargins = {};   // around the buttons
        int spacing = 0;            // between the buttons
        // The rule under the row: on the white strip, or below it on the
        // window's own background (then addTo places it).
        bool ruleOnStrip = true;
        SpeedButtonLook buttons = commandButtonLook;
        ButtonCaption captions = ButtonCaption::Text;   // which text of its command a button shows
    };

    explicit ToolBarStrip(QWidget *parent = nullptr);
    ToolBarStrip(const Shape &shape, QWidget *parent);

    // Adds the strip to the window's layout, and its rule when it stands
    // below the strip.
    void addTo(QBoxLayout *layout);

    // A flat button for command, added at the end of the row. The hint is
    // kept as the button's status tip and shown as its tooltip only when
    // showHint is true.
    QToolButton *addButton(const QString &name, QAction *command, const QIcon &glyph,
                           const QString &hint = {}, bool showHint = true);
    // A blank gap of the given width.
    QWidget *addSeparator(const QString &name, int width);
    // A gap with a vertical line in its middle.
    QWidget *addDivider(const QString &name, int width);
    // Any other widget, at the end of the row.
    void addWidget(QWidget *widget);

    QWidget *topSpacer() const { return m_topSpacer; }   // null without a gap
    QWidget *toolBar() const { return m_toolBar; }
    QFrame *bevel() const { return m_bevel; }

private:
    SpeedButtonLook m_look;
    ButtonCaption m_captions = ButtonCaption::Text;
    bool m_ruleOnStrip = true;
    QWidget *m_topSpacer = nullptr;
    QWidget *m_toolBar = nullptr;
    QHBoxLayout *m_row = nullptr;
    QFrame *m_bevel = nullptr;
};

} // namespace korvo
