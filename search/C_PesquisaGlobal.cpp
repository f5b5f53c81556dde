#include "search/C_PesquisaGlobal.h"

#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBarStrip.h"
#include "search/SearchSql.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korvo::search;

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

// A function, not a global: the module creates the dialog from its load
// hook, which may run before this file's globals are built.
SearchDialog::Frame oldestFrame()
{
    // The window itself has no context menu: Esc and F3 mean nothing outside
    // the grid.
    return {.name = QStringLiteral("F_PesquisaGlobal"),
            .stripName = QStringLiteral("ToolBar1"),
            .toolBarName = {},
            .searchCaption = QT_TRANSLATE_NOOP("SearchDialog", "&Pesquisar"),
            .findName = QStringLiteral("Pesquisar2"),
            .findCaption = QT_TRANSLATE_NOOP("SearchDialog", "&Localizar"),
            .listMenuOnWindow = false,
            .centred = true};
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : SearchDialog(oldestFrame(), parent)
{
    ToolBar1 = strip();
    createSearchPanel();
    createGrid(QStringLiteral("DBGrid1"));
    DBGrid1 = grid();
    Query = query();
    Pesquisar2 = createMenus(Panel1, [this] { Pesquisar1Click(); }, [this] { Pesquisar2Click(); });
    korvo::performs(B_Pesquisa, Pesquisar1);   // the button and F3 are one command
    connectGrid();

    setTabOrder(Word_Search, DBGrid1);
    resize(426, 336);
    followLanguage();
}

void TF_PesquisaGlobal::createSearchPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(4, 6, 4, 4);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = korvo::speedButton(Panel1, QStringLiteral("B_Pesquisa"), searchIcon());

    auto *modes = new QHBoxLayout;
    modes->setSpacing(4);
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch(1);
    panel->addLayout(modes, 0, 0, 1, 2);
    panel->addWidget(Word_Search, 1, 0);
    panel->addWidget(B_Pesquisa, 1, 1);
    mainLayout()->addWidget(Panel1);
}

void TF_PesquisaGlobal::retranslateUi()
{
    SearchDialog::retranslateUi();
    Label1->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Modo de Pesquisa:")));
    RadioButton1->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Conteúdo")));
    RadioButton1->setToolTip(
        translate(QT_TRANSLATE_NOOP("SearchDialog", "Considera o conteúdo do campo para executar a pesquisa")));
    RadioButton2->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Iniciado por")));
    RadioButton2->setToolTip(
        translate(QT_TRANSLATE_NOOP("SearchDialog", "Considera o início do campo para executar a pesquisa")));
    RadioButton3->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Finalizado por")));
    RadioButton3->setToolTip(
        translate(QT_TRANSLATE_NOOP("SearchDialog", "Considera o final do campo para executar a pesquisa")));
}

void TF_PesquisaGlobal::connectGrid()
{
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(); });
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::titleClicked, this,
                          [this](int column) { DBGrid1TitleClick(column); });
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open()
{
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    m_showFailure = nullptr;
    const int result = runModal();
    if (m_showFailure)
        std::rethrow_exception(std::exchange(m_showFailure, nullptr));
    if (result != QDialog::Accepted)
        return {};
    QVariantList row;
    if (Query->isActive() && !Query->isEmpty()) {
        for (int i = 0; i < Query->fieldCount(); ++i)
            row << Query->value(i);
    } else {
        for (int i = 0; i < Query->fieldCount(); ++i)
            row << QVariant();
    }
    Results = row;
    return ResultField >= 1 && ResultField <= row.size() ? row.at(ResultField - 1) : QVariant();
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::setSearchParameter()
{
    PatternMode mode = PatternMode::Contains;
    if (RadioButton2->isChecked())
        mode = PatternMode::StartsWith;
    else if (RadioButton3->isChecked())
        mode = PatternMode::EndsWith;
    Query->setParam(QStringLiteral("WordSearch"), wordSearchPattern(Word_Search->text(), mode));
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->setVisible(true);
        Word_Search->setFocus(Qt::OtherFocusReason);
        setSearchParameter();
    } else {
        Panel1->setVisible(false);
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
    korvo::HourglassCursor hourglass;
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    korvo::HourglassCursor hourglass;
    setSearchParameter();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    OrdenaGridPorTitulo(DBGrid1, column);
}

void TF_PesquisaGlobal::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    searchAndFocusList([this] { B_PesquisaClick(); });
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    SearchDialog::showEvent(event);
    // The opening search failing leaves the call, not an empty dialog: the
    // modal run ends once it has started, and Open passes the error on.
    try {
        FormShow();
    } catch (...) {
        m_showFailure = std::current_exception();
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void OrdenaGridPorTitulo(korvo::DataGrid *grid, int column)
{
    korvo::HourglassCursor hourglass;
    korvo::Query *query = grid ? grid->query() : nullptr;
    if (!query)
        return;

    const QStringList original = query->sql();
    QString statement;
    for (const QString &line : original)
        statement += line + u'\n';
    const QList<korvo::Param> saved = query->params();
    const auto restoreParams = [&] {
        for (const korvo::Param &param : saved) {
            if (query->hasParam(param.name))
                query->setParam(param.name, param.value);
        }
    };

    query->setSql(QStringList{titleSortStatement(statement, grid->fieldName(column))});
    restoreParams();
    try {
        query->close();
        query->open();
    } catch (const korvo::Error &) {
        korvo::MessageBox::error(grid, QCoreApplication::translate("SearchDialog", "Erro no filtro!"));
        query->setSql(original);
        restoreParams();
        query->close();
        query->open();
        throw korvo::SilentAbort();
    }
}
