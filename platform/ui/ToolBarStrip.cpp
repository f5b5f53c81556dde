#include "platform/ui/ToolBarStrip.h"

#include "platform/ui/Colours.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvo {

namespace {

// The button mirrors its command: enabled state and caption. A hidden
// button keeps its state (its command, hidden with it, is disabled).
void follow(QToolButton *button, QAction *command)
{
    if (!button->isHidden())
        button->setEnabled(command->isEnabled());
    button->setText(command->text());
}

// A hidden button takes its command off every route: the command's menu
// item goes and its shortcut no longer fires.
class CommandFollowsButton : public QObject
{
public:
    CommandFollowsButton(QToolButton *button, QAction *command)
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

ToolBarStrip::ToolBarStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    paintWhite(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);   // never squeezed by the client area

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topSpacer = new QWidget(this);
    m_topSpacer->setObjectName(QStringLiteral("Panel_TopToolBar"));
    m_topSpacer->setFixedHeight(5);
    paintWhite(m_topSpacer);
    layout->addWidget(m_topSpacer);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    paintWhite(m_toolBar);
    m_toolBar->setMinimumHeight(buttonHeight);
    m_row = new QHBoxLayout(m_toolBar);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch(1);
    layout->addWidget(m_toolBar);

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setFixedHeight(3);
    layout->addWidget(m_bevel);
}

QColor ToolBarStrip::captionColour()
{
    return colours::navy;
}

QToolButton *ToolBarStrip::addButton(const QString &name, QAction *command, const QIcon &glyph,
                                     const QString &hint, bool showHint)
{
    auto *button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setIcon(glyph);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);   // speed buttons never take the focus
    button->setMinimumSize(buttonWidth, buttonHeight);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    QPalette navy = button->palette();
    navy.setColor(QPalette::ButtonText, captionColour());
    navy.setColor(QPalette::WindowText, captionColour());
    button->setPalette(navy);
    button->setStatusTip(hint);
    if (showHint)
        button->setToolTip(hint);

    follow(button, command);
    connect(command, &QAction::changed, button, [button, command] { follow(button, command); });
    connect(button, &QToolButton::clicked, command, &QAction::trigger);
    new CommandFollowsButton(button, command);
    addWidget(button);
    return button;
}

QWidget *ToolBarStrip::addSeparator(const QString &name, int width)
{
    auto *gap = new QWidget(m_toolBar);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    addWidget(gap);
    return gap;
}

QWidget *ToolBarStrip::addDivider(const QString &name, int width)
{
    auto *gap = new QWidget(m_toolBar);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    auto *layout = new QHBoxLayout(gap);
    layout->setContentsMargins(0, 3, 0, 3);
    auto *line = new QFrame(gap);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line, 0, Qt::AlignHCenter);
    addWidget(gap);
    return gap;
}

void ToolBarStrip::addWidget(QWidget *widget)
{
    widget->setParent(m_toolBar);
    m_row->insertWidget(m_row->count() - 1, widget);
}

} // namespace korvo
