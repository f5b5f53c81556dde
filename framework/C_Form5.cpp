#include "framework/C_Form5.h"

#include "framework/KeyPreview.h"
#include "platform/app/Guard.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/Command.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {

QAction *exitCommand(TF_Single_Form5 *window)
{
    return korvo::addCommand(window,
                             {.name = QStringLiteral("Sair1"), .text = QStringLiteral("&Sair"),
                              .shortcuts = {QKeySequence(Qt::Key_Escape)}},
                             [window] { window->B_SairClick(); });
}

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent),
      Sair1(exitCommand(this)),
      B_Sair(Panel_ToolBar->addButton(QStringLiteral("B_Sair"), Sair1,
                                      korvo::standardIcon(QStyle::SP_DialogCloseButton),
                                      QStringLiteral("Fechar a tela"))),
      PopupMenu3(new QMenu(this)),
      m_keyPreview(new korvo::framework::KeyPreview(this, [this](QKeyEvent *key) {
          bool swallowed = false;
          korvo::guarded([&] { swallowed = FormKeyPress(key); });
          return swallowed;
      })),
      m_translation(new korvo::WindowTranslation(this, [this] { retranslateUi(); }))
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Sizeable, system menu and minimize, no maximize.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);

    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu3->exec(mapToGlobal(pos)); });

    m_keyPreview->setActive(true);
    m_translation->setObjectName(QStringLiteral("siLang_F_Single_Form5"));
    FormCreate();
}

void TF_Single_Form5::retranslateUi()
{
    Sair1->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    B_Sair->setStatusTip(B_Sair->toolTip());
}

TF_Single_Form5::~TF_Single_Form5()
{
    korvo::guarded([this] { FormDestroy(); });
}

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow()
{
}

void TF_Single_Form5::FormDestroy()
{
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *Key)
{
    using namespace korvo::framework;
    return enterRule(this, Key, EnterKeepers::MemoAndGridSite, [this] { focusNextChild(); });
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

bool TF_Single_Form5::keyPreview() const
{
    return m_keyPreview->isActive();
}

void TF_Single_Form5::setKeyPreview(bool on)
{
    m_keyPreview->setActive(on);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous())
        korvo::guarded([this] { FormShow(); });
}

void TF_Single_Form5::keyPressEvent(QKeyEvent *event)
{
    // Esc means what the context menu says (a control that kept it for
    // itself let it through); a dialog's own Esc would skip the exit button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Sair1->trigger();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}
