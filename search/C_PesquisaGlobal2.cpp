#include "search/C_PesquisaGlobal2.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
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

SearchDialog::Frame earlierFrame()
{
    return {.name = QStringLiteral("F_PesquisaGlobal2"),
            .stripName = QStringLiteral("Panel_ToolBar"),
            .toolBarName = QStringLiteral("ToolBar2"),
            .searchCaption = QT_TRANSLATE_NOOP("SearchDialog", "&Pesquisar"),
            .findName = QStringLiteral("Localizar1"),
            .findCaption = QT_TRANSLATE_NOOP("SearchDialog", "&Localizar"),
            .centred = true};
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : WordSearchDialog(earlierFrame(), comparisons(), parent)
{
    Panel_ToolBar = strip();
    ToolBar2 = strip()->toolBar();
    // This dialog searches from a button beside the text, not the strip.
    B_Pesquisa = korvo::speedButton(Panel1, QStringLiteral("B_Pesquisa"), searchIcon());
    panelLayout()->addWidget(B_Pesquisa, 0, 3);
    mainLayout()->addWidget(Panel1);
    createGrid(QStringLiteral("DBGrid1"));
    DBGrid1 = grid();
    Query = query();
    Localizar1 = createMenus(Panel1, [this] { Pesquisar1Click(); }, [this] { Localizar1Click(); });
    korvo::performs(B_Pesquisa, Pesquisar1);   // the button and F3 are one command
    connectEvents();

    setTabOrder(Word_Search, DBGrid1);
    resize(705, 440);
    followLanguage();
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
    searchAndFocusList([this] { B_PesquisaClick(); });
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
