#include "framework/C_Global_Form5.h"

#include "platform/ui/ToolBarStrip.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

// The strip, made before the members that point into it.
korvo::ToolBarStrip *makeStrip(QWidget *window)
{
    return new korvo::ToolBarStrip(window);
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : QDialog(parent),
      Panel_ToolBar(makeStrip(this)),
      Bevel_Panel(Panel_ToolBar->bevel()),
      Panel_TopToolBar(Panel_ToolBar->topSpacer()),
      ToolBar1(Panel_ToolBar->toolBar()),
      Panel_Separator_1(Panel_ToolBar->addSeparator(QStringLiteral("Panel_Separator_1"), 1)),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // Fixed single border: the frame keeps its size.
    setFixedSize(398, 210);
    QPalette white = palette();
    white.setColor(QPalette::WindowText, Qt::white);
    setPalette(white);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The strip and the heir's controls stay at the top when none of them
    // grows; a growing control (a grid) still takes the height left.
    m_layout->setAlignment(Qt::AlignTop);
    Panel_ToolBar->addTo(m_layout);
}

TF_Global_Form5::~TF_Global_Form5() = default;
