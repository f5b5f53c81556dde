#include "search/C_PesquisaGlobal5.h"

#include "platform/app/Guard.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using korvo::asciiUpper;
using namespace korvo::search;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

// A function, not a global: the module creates the dialog from its load
// hook, which may run before this file's globals are built.
SearchDialog::Frame globalFrame()
{
    return {.name = QStringLiteral("F_PesquisaGlobal5"),
            .stripName = QStringLiteral("Panel_ToolBar"),
            .toolBarName = QStringLiteral("ToolBar2"),
            .searchCaption = QT_TRANSLATE_NOOP("SearchDialog", "&Localizar"),
            .findName = QStringLiteral("Localizar1"),
            .findCaption = QT_TRANSLATE_NOOP("SearchDialog", "Localizar")};
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : WordSearchDialog(globalFrame(), globalComparisons(), parent)
{
    Panel_ToolBar = strip();
    ToolBar2 = strip()->toolBar();
    mainLayout()->addWidget(Panel1);
    createGrid(QStringLiteral("DBGrid1"));
    DBGrid1 = grid();
    Query = query();
    Localizar1 = createMenus(Word_Search, [this] { Pesquisar1Click(); }, [this] { Localizar1Click(); });
    m_localiza = addButtonCommand([this] { B_LocalizaClick(); });
    m_localiza->setEnabled(false);
    B_Localiza = strip()->addButton(QStringLiteral("B_Localiza"), m_localiza, searchIcon());
    connectEvents();

    setTabOrder(Word_Search, DBGrid1);
    resize(540, 438);
    followLanguage();
}

void TF_PesquisaGlobal5::retranslateUi()
{
    WordSearchDialog::retranslateUi();
    m_localiza->setIconText(translate(QT_TRANSLATE_NOOP("SearchDialog", "&Localizar")));
    B_Localiza->setToolTip(translate(QT_TRANSLATE_NOOP("SearchDialog", "Localiza um registro")));
}

void TF_PesquisaGlobal5::connectEvents()
{
    korvo::connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    Word_Search->installEventFilter(this);
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(); });
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::titleClicked, this,
                          [this](int column) { DBGrid1TitleClick(column); });
    korvo::connectGuarded(Query, &korvo::Query::afterOpen, this, [this] { QueryAfterOpen(); });
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    openStatement(SQL, OrderField);

    const bool wordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillFieldList(DefaultField, true);
        selectOperator(DefaultOperator);
    }
    setTag(wordSearch ? 1 : 0);

    if (runModal() != QDialog::Accepted)
        return {};
    return currentValue(ResultField);
}

void TF_PesquisaGlobal5::FormShow()
{
    if (tag() == 1) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    m_localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_LocalizaClick();
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    applySearch();
    confirmTheOnlyRow();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    applyTitleSort(column);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int c = 0; c < Query->fieldCount(); ++c) {
        if (asciiUpper(Query->fieldName(c)) == u"ROWID")
            DBGrid1->setColumnVisible(c, false);
    }
}

void TF_PesquisaGlobal5::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    searchAndFocusList([this] { B_LocalizaClick(); });
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    korvo::guarded([this] { FormShow(); });
}

bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        korvo::guarded([this, key] { Word_SearchKeyDown(key); });
    }
    return WordSearchDialog::eventFilter(watched, event);
}
