#pragma once

#include "framework/C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace korvo {
class WindowTranslation;
}

namespace korvo::framework {
class KeyPreview;
}

// Base of the windows that work on one record or one report: an exit
// button, Esc as its shortcut (context menu PopupMenu3), and Enter moving
// the focus from field to field.
//
// Heirs: override the handlers below to hang their own steps on them (the
// base's FormShow and FormDestroy do nothing, so calling them is optional).
// FormShow runs on every show. FormCreate and FormDestroy run from the
// base's constructor and destructor, so only the base's own run there: an
// heir does its own creation and destruction steps in its constructor and
// destructor.
// override B_SairClick to change what exit does: Esc follows it, since the
// menu item performs the button's click. The window is sizeable, key
// preview is on. Closing hides the window; its opener frees it.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QAction *const Sair1;   // the exit command: button, menu item and Esc
    QToolButton *const B_Sair;
    QMenu *const PopupMenu3;

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    // The Enter rule; returns true when the key is swallowed.
    virtual bool FormKeyPress(QKeyEvent *Key);
    virtual void B_SairClick();
    void Sair1Click();

    bool keyPreview() const;
    void setKeyPreview(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslateUi();

    korvo::framework::KeyPreview *m_keyPreview;
    korvo::WindowTranslation *m_translation;
};
