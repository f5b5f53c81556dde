#include "platform/ui/ToolBarStrip.h"

#include "platform/ui/Colours.h"

#include <QBoxLayout>
#include <QFrame>
#include <QToolButton>

namespace korvo {

ToolBarStrip::ToolBarStrip(QWidget *parent)
    : ToolBarStrip(Shape{}, parent)
{
}

ToolBarStrip::ToolBarStrip(const Shape &shape, QWidget *parent)
    : QWidget(parent), m_look(shape.buttons), m_captions(shape.captions), m_ruleOnStrip(shape.ruleOnStrip)
{
    setObjectName(shape.name);
    paintWhite(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);   // never squeezed by the client area

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(shape.margins);
    layout->setSpacing(0);

    if (shape.topGap > 0) {
        m_topSpacer = new QWidget(this);
        m_topSpacer->setObjectName(QStringLiteral("Panel_TopToolBar"));
        m_topSpacer->setFixedHeight(shape.topGap);
        paintWhite(m_topSpacer);
        layout->addWidget(m_topSpacer);
    }

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(shape.toolBarName);
    paintWhite(m_toolBar);
    if (m_look.minimumSize.isValid())
        m_toolBar->setMinimumHeight(m_look.minimumSize.height());
    m_row = new QHBoxLayout(m_toolBar);
    m_row->setContentsMargins(shape.rowMargins);
    m_row->setSpacing(shape.spacing);
    m_row->addStretch(1);
    layout->addWidget(m_toolBar);

    m_bevel = new QFrame(this);   // addTo moves a rule that stands below onto the window
    m_bevel->setObjectName(shape.ruleName);
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setFixedHeight(3);
    if (m_ruleOnStrip)
        layout->addWidget(m_bevel);
}

void ToolBarStrip::addTo(QBoxLayout *layout)
{
    layout->addWidget(this);
    if (!m_ruleOnStrip)
        layout->addWidget(m_bevel);
}

QToolButton *ToolBarStrip::addButton(const QString &name, QAction *command, const QIcon &glyph,
                                     const QString &hint, bool showHint)
{
    QToolButton *button = speedButton(m_toolBar, name, glyph, m_look);
    addWidget(button);
    button->setStatusTip(hint);
    if (showHint)
        button->setToolTip(hint);
    performs(button, command, m_captions);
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
