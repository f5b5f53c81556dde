#pragma once

#include <QIcon>
#include <QWidget>

class QAction;
class QFrame;
class QHBoxLayout;
class QToolButton;

namespace korvo {

// The white tool-bar strip at the top of the framework's windows: a thin
// white spacer, a row of flat buttons (glyph above a bold navy caption) and
// a rule under it.
//
// A button performs a command: it triggers its QAction when clicked and
// follows the action's enabled state and text, so the same action can sit
// in a context menu and carry a shortcut. Hiding a button hides its action:
// a command a window hides cannot run from its menu item or shortcut either.
//
// Object names are the caller's (the strip is "Panel_ToolBar", its parts
// "Panel_TopToolBar", "ToolBar1" and "Bevel_Panel").
class ToolBarStrip : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarStrip(QWidget *parent = nullptr);

    // Button size of the row (65 x 26 by default); buttons are at least
    // buttonWidth wide.
    static constexpr int buttonWidth = 65;
    static constexpr int buttonHeight = 26;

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

    QWidget *topSpacer() const { return m_topSpacer; }
    QWidget *toolBar() const { return m_toolBar; }
    QFrame *bevel() const { return m_bevel; }

    // Navy, the captions' colour.
    static QColor captionColour();

private:
    QWidget *m_topSpacer = nullptr;
    QWidget *m_toolBar = nullptr;
    QHBoxLayout *m_row = nullptr;
    QFrame *m_bevel = nullptr;
};

} // namespace korvo
