#include "search/C_PesquisaGlobal2.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korvo::search;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

// A function, not a global: the module creates the dialog from its load
// hook, which may run before this file's globals are built.
QStringList comparisons()
{
    return {
        QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Contendo")),
                       QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Iniciado")),
                       QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Finalizado")),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>"),
    };
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : WordSearchDialog(comparisons(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    translated(this, "windowTitle", QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Pesquisa ")));

    createToolBar();
    createSearchButton();
    mainLayout()->addWidget(Panel1);
    createGrid(QStringLiteral("DBGrid1"));
    DBGrid1 = grid();
    Query = query();
    createMenus();
    connectEvents();

    setTabOrder(Word_Search, DBGrid1);
    resize(705, 440);
}

void TF_PesquisaGlobal2::createToolBar()
{
    korvo::ToolBarStrip *strip = createToolBarStrip(QStringLiteral("Panel_ToolBar"), QStringLiteral("ToolBar2"));
    Panel_ToolBar = strip;
    ToolBar2 = strip->toolBar();
}

void TF_PesquisaGlobal2::createSearchButton()
{
    // This dialog searches from a button beside the text, not the strip.
    B_Pesquisa = korvo::speedButton(Panel1, QStringLiteral("B_Pesquisa"), searchIcon());
    translated(B_Pesquisa, "text", QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "&Pesquisar")));
    korvo::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    panelLayout()->addWidget(B_Pesquisa, 0, 3);
}

void TF_PesquisaGlobal2::createMenus()
{
    const ListMenu list = createListMenu(QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "&Pesquisar")), [this] { Pesquisar1Click(); },
                                         [this] { OK1Click(); }, [this] { Cancela1Click(); });
    PopupMenu1 = list.menu;
    Pesquisar1 = list.search;
    OK1 = list.ok;
    Cancela1 = list.cancel;
    PopupMenu2 = createPopupMenu(QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(PopupMenu2, QStringLiteral("Localizar1"),
                             QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "&Localizar")),
                             QKeySequence(Qt::Key_Return), [this] { Localizar1Click(); });
    setPopupMenu(this, PopupMenu1);
    setPopupMenu(DBGrid1, PopupMenu1);
    setPopupMenu(Panel1, PopupMenu2);
}

void TF_PesquisaGlobal2::connectEvents()
{
    Word_Search->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(); });
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::titleClicked, this,
                          [this](int column) { DBGrid1TitleClick(column); });
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    openStatement(SQL, QString());

    const bool wordSearch = Style == pgWordSearch;
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillFieldList(DefaultField, false);
        selectOperator(DefaultOperator);
    }
    setTag(wordSearch ? 1 : 0);

    if (runModal() != QDialog::Accepted)
        return {};
    return currentValue(ResultField);
}

void TF_PesquisaGlobal2::FormShow()
{
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus(Qt::OtherFocusReason);
    else
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    applySearch();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    applyTitleSort(column);
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(int key)
{
    if (isEnter(key))
        B_OKClick();
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(int key)
{
    if (isEnter(key))
        B_PesquisaClick();
}

void TF_PesquisaGlobal2::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal2::setVisible(bool visible)
{
    WordSearchDialog::setVisible(visible);
    // Showing a dialog selects the text of a line edit that gets the focus;
    // this one keeps the text as it was, cursor at the end.
    if (visible && focusWidget() == Word_Search)
        Word_Search->deselect();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    if (!m_centred && screen()) {
        move(screen()->availableGeometry().center() - rect().center());
        m_centred = true;
    }
    WordSearchDialog::showEvent(event);
    korvo::guarded([this] { FormShow(); });
}

bool TF_PesquisaGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == Word_Search)
            korvo::guarded([this, key] { Word_SearchKeyDown(key); });
        else if (watched == DBGrid1)
            korvo::guarded([this, key] { DBGrid1KeyDown(key); });
    }
    return WordSearchDialog::eventFilter(watched, event);
}
