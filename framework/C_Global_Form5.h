#pragma once

#include <QDialog>

class QFrame;
class QVBoxLayout;

namespace korvo {
class ToolBarStrip;
}

// The bare frame of the plain working windows: the white tool-bar strip on
// top and nothing else. Heirs put their buttons into ToolBar1 (through
// Panel_ToolBar->addButton) and their controls into clientLayout(), below
// the strip.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    korvo::ToolBarStrip *const Panel_ToolBar;
    QFrame *const Bevel_Panel;
    QWidget *const Panel_TopToolBar;
    QWidget *const ToolBar1;
    QWidget *const Panel_Separator_1;

    // The window's layout: the strip first, the heir's controls after it.
    QVBoxLayout *clientLayout() const { return m_layout; }

private:
    QVBoxLayout *m_layout;
};
