#include "search/C_PesquisaGlobal5Report.h"

#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/db/SqlText.h"
#include "platform/db/UpdateSql.h"
#include "platform/i18n/FieldCaption.h"
#include "platform/ui/CheckColumnDelegate.h"
#include "platform/ui/Colours.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridTextDelegate.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"
#include "search/SearchSql.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

using korvo::asciiUpper;
using namespace korvo::search;

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// Constants only: the module makes this dialog from its load hook, which
// may run before this file's dynamic globals are built.
constexpr QLatin1StringView selField{"SEL"};

// The data columns the grid has besides the check column.
constexpr int dataColumns = 9;
// The narrowest the first of them gets.
constexpr int firstDataColumnWidth = 50;

// A mark as the cache holds it (a number, or its text).
bool isTicked(const QVariant &value)
{
    return korvo::Application::textOf(value) == u"1";
}

// Row colours: a selected row in white on dark blue; otherwise black, or red
// for an inactive row while the flag filter shows.
class RowColours : public korvo::GridTextDelegate
{
public:
    RowColours(std::function<bool(int row)> inactive, QObject *parent)
        : korvo::GridTextDelegate(parent), m_inactive(std::move(inactive)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        korvo::GridTextDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Highlight, korvo::colours::selection);
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
        option->palette.setColor(QPalette::Text, m_inactive(index.row()) ? Qt::red : Qt::black);
    }

private:
    std::function<bool(int row)> m_inactive;
};

// A function, not a global: the module creates the dialog from its load
// hook, which may run before this file's globals are built.
korvo::search::SearchDialog::Frame multiSelectFrame()
{
    return {.name = QStringLiteral("F_PesquisaGlobal5Report"),
            .stripName = QStringLiteral("Panel_ToolBar"),
            .toolBarName = QStringLiteral("ToolBar2"),
            .searchCaption = QT_TRANSLATE_NOOP("SearchDialog", "&Localizar"),
            .findName = QStringLiteral("Localizar1"),
            .findCaption = QT_TRANSLATE_NOOP("SearchDialog", "Localizar")};
}

// The three marking buttons: glyph, hint and what they do.
struct MarkButton
{
    const char *name;
    const char *hint;
    QStyle::StandardPixmap glyph;
    QToolButton *TF_PesquisaGlobal5Report::*button;
    void (TF_PesquisaGlobal5Report::*handler)();
};

constexpr std::array<MarkButton, 3> markButtons()
{
    return {{{"b_SelecionarTodos", QT_TRANSLATE_NOOP("SearchDialog", "Selecionar Todos"), QStyle::SP_DialogApplyButton,
              &TF_PesquisaGlobal5Report::b_SelecionarTodos, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick},
             {"b_DesmarcarTodos", QT_TRANSLATE_NOOP("SearchDialog", "Desmarcar Todos"), QStyle::SP_DialogResetButton,
              &TF_PesquisaGlobal5Report::b_DesmarcarTodos, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick},
             {"b_InverterSelecao", QT_TRANSLATE_NOOP("SearchDialog", "Inverter Seleção"), QStyle::SP_BrowserReload,
              &TF_PesquisaGlobal5Report::b_InverterSelecao, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick}}};
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : WordSearchDialog(multiSelectFrame(), globalComparisons(), parent)
{
    Panel_ToolBar = strip();
    mainLayout()->addWidget(Panel1);
    createFlagFilter();
    createList();
    createMarkButtons();
    Localizar1 = createMenus(Word_Search, [this] { Pesquisar1Click(); }, [this] { Localizar1Click(); });
    // Here the strip's search and F3 are one command.
    B_Localiza = strip()->addButton(QStringLiteral("B_Localiza"), Pesquisar1, searchIcon());
    korvo::connectGuarded(cxGrid1DBTableView1, &korvo::DataGrid::gridDoubleClicked, this,
                          [this] { cxGrid1DBTableView1DblClick(); });

    setTabOrder(Word_Search, cxGrid1DBTableView1);
    resize(526, 380);
    LimpaParametros();   // FormCreate
    followLanguage();
}

void TF_PesquisaGlobal5Report::retranslateUi()
{
    WordSearchDialog::retranslateUi();
    B_Localiza->setToolTip(translate(QT_TRANSLATE_NOOP("SearchDialog", "Localiza um registro")));
    chkAtivos->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Ativos")));
    chkInativos->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Inativos")));
    for (const MarkButton &mark : markButtons())
        (this->*mark.button)->setToolTip(translate(mark.hint));
}

void TF_PesquisaGlobal5Report::createFlagFilter()
{
    pnlAtivo = new QFrame(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *flags = new QHBoxLayout(pnlAtivo);
    flags->setContentsMargins(8, 2, 8, 2);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    flags->addWidget(chkAtivos);
    flags->addWidget(chkInativos);
    flags->addStretch(1);
    mainLayout()->addWidget(pnlAtivo);
    korvo::connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    korvo::connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
}

void TF_PesquisaGlobal5Report::createList()
{
    createGrid(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1 = grid();
    Query = query();
    Query->setCachedUpdates(true);
    UPD_Query = new korvo::UpdateSql(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    Query->setUpdateObject(UPD_Query);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette selected = cxGrid1DBTableView1->palette();
    selected.setColor(QPalette::Highlight, korvo::colours::selection);
    selected.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1DBTableView1->setPalette(selected);
    cxGrid1DBTableView1->setItemDelegate(new RowColours(
        [this](int row) {
            if (!pnlAtivo->isVisible() || m_flagColumn < 0)
                return false;
            return korvo::Application::textOf(Query->rowValue(row, m_flagColumn)) != u"1";
        },
        this));
    // Every reopen (each search) shows all fields again: hide the flag.
    korvo::connectGuarded(Query, &korvo::Query::afterOpen, this, [this] {
        hideFlagColumn();
        keepCheckColumnNarrow();
    });
    m_check = new korvo::CheckColumnDelegate([this](int row) { korvo::guarded([&] { setTick(row, !rowTicked(row)); }); },
                                             this);
}

void TF_PesquisaGlobal5Report::createMarkButtons()
{
    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(4, 2, 4, 2);
    // Glyphs only; unlike the strip's buttons they take the focus from Tab.
    constexpr korvo::SpeedButtonLook look{.caption = Qt::ToolButtonIconOnly, .focus = Qt::TabFocus};
    for (const MarkButton &mark : markButtons()) {
        QToolButton *button = korvo::speedButton(pnlMultiplasSelecao, QString::fromLatin1(mark.name),
                                                 korvo::standardIcon(mark.glyph), look);
        korvo::performs(button, addButtonCommand([this, handler = mark.handler] { (this->*handler)(); }));
        marks->addWidget(button);
        this->*mark.button = button;
    }
    marks->addStretch(1);
    mainLayout()->addWidget(pnlMultiplasSelecao);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::hideFlagColumn()
{
    if (m_flagColumn >= 0 && m_flagColumn < Query->fieldCount())
        cxGrid1DBTableView1->setColumnVisible(m_flagColumn, false);
}

void TF_PesquisaGlobal5Report::keepCheckColumnNarrow()
{
    // A reopen lays the sections out afresh; the check column keeps its
    // width and its empty caption whether the others fit their contents or
    // share the width, and the first data column stays wide enough to read.
    if (Query->fieldCount() == 0)
        return;
    QHeaderView *titles = cxGrid1DBTableView1->horizontalHeader();
    const int firstData = m_checkColumn ? 1 : 0;
    if (firstData < Query->fieldCount() && titles->sectionResizeMode(firstData) != QHeaderView::Stretch
        && titles->sectionSize(firstData) < firstDataColumnWidth)
        titles->resizeSection(firstData, firstDataColumnWidth);
    if (!m_checkColumn)
        return;
    cxGrid1DBTableView1->queryModel()->setFieldCaption(Query->fieldName(0), QString());
    titles->setSectionResizeMode(0, QHeaderView::Fixed);
    titles->resizeSection(0, 41);
}

QString TF_PesquisaGlobal5Report::noSituationMessage()
{
    return QCoreApplication::translate("SearchDialog", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::MontaConsulta(bool open)
{
    Query->close();
    Query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                   korvo::sql::WhereAnchor, korvo::sql::OrderByAnchor});
    if (open)
        Query->open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    try {
        TParametrosPesquisa &p = parametrosPesquisa;
        m_flagColumn = -1;
        m_checkColumn = false;
        pnlMultiplasSelecao->setVisible(multi());
        if (p.nomeCampoAtivo.isEmpty() && asciiUpper(p.Sql).contains(u"ATIVO"))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());

        MontaConsulta();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Localizar1->setEnabled(true);

        // The search list: every field but the flag; SEL leaves it after the
        // column layout has counted it.
        ComboBox1->clear();
        int flagEntry = -1;
        int selEntry = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            const QString name = Query->fieldName(i);
            korvo::addFieldItem(ComboBox1, name);
            if (asciiUpper(name) == p.nomeCampoAtivo) {
                flagEntry = i;
                m_flagColumn = i;
            }
            if (multi() && asciiUpper(name) == selField)
                selEntry = i;
        }
        if (flagEntry >= 0)
            ComboBox1->removeItem(flagEntry);
        const int shown = ComboBox1->count();
        if (shown > (multi() ? dataColumns + 1 : dataColumns))
            throw korvo::Error(QCoreApplication::translate("SearchDialog", "A consulta tem mais campos do que a lista pode mostrar."));

        hideFlagColumn();
        cxGrid1DBTableView1->setItemDelegateForColumn(0, nullptr);
        if (multi() && selEntry == 0) {
            cxGrid1DBTableView1->setItemDelegateForColumn(0, m_check);
        }
        QHeaderView *titles = cxGrid1DBTableView1->horizontalHeader();
        titles->setSectionResizeMode(shown > 3 ? QHeaderView::Interactive : QHeaderView::Stretch);
        if (shown > 3)
            cxGrid1DBTableView1->resizeColumnsToContents();
        m_checkColumn = multi() && selEntry == 0;
        keepCheckColumnNarrow();

        if (selEntry >= 0)
            ComboBox1->removeItem(flagEntry >= 0 && flagEntry < selEntry ? selEntry - 1 : selEntry);
        preselectField(p.DefaultField.toInt());
        selectOperator(p.DefaultOperator.toInt());
        setTag(1);

        if (runModal() != QDialog::Accepted)
            return result;
        result = QStringList();
        fillResult(*result);
        LimpaParametros();
    } catch (...) {
        LimpaParametros();
    }
    return result;
}

void TF_PesquisaGlobal5Report::fillResult(QStringList &list)
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    const auto allFields = [&] {
        for (int i = 0; i < Query->fieldCount(); ++i)
            list << korvo::Application::textOf(Query->value(i));
    };
    if (!multi()) {
        allFields();
        return;
    }
    Query->first();
    if (!Query->next()) {   // the only row
        Query->first();
        allFields();
        return;
    }
    const int field = parametrosPesquisa.ResultField.toInt();
    const korvo::DataGrid::FollowingPause still(cxGrid1DBTableView1);
    for (Query->first(); !Query->eof(); Query->next()) {
        if (rowTicked(Query->row()))
            list << korvo::Application::textOf(Query->value(field));
    }
}

bool TF_PesquisaGlobal5Report::rowTicked(int row) const
{
    const int sel = Query->fieldIndex(selField);
    return sel >= 0 && isTicked(Query->rowValue(row, sel));
}

void TF_PesquisaGlobal5Report::setTick(int row, bool ticked)
{
    if (!Query->moveTo(row))
        return;
    Query->edit();
    Query->setValue(selField, ticked ? 1 : 0);
    Query->post();
}

void TF_PesquisaGlobal5Report::FormShow()
{
    if (tag() == 1) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        cxGrid1DBTableView1->setFocus(Qt::OtherFocusReason);
    }
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    const bool flagFilter = !pnlAtivo->isHidden();
    if (flagFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        korvo::MessageBox::information(this, noSituationMessage());
        return;
    }
    MontaConsulta(false);   // every search starts from the caller's statement

    korvo::HourglassCursor hourglass;
    QStringList lines = Query->sql();
    replaceCondition(lines, searchCondition(searchField(), comparison(),
                                            Word_Search->text(), caseMode()));
    if (flagFilter) {
        const QString flag = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->isChecked() && chkInativos->isChecked())
            lines << QString();
        else
            lines << QStringLiteral(" AND ") + flag
                         + (chkAtivos->isChecked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
    }
    Query->reopenWith(lines);
    confirmTheOnlyRow();
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    if (multi())
        setTick(Query->row(), true);
    B_OKClick();
}

void TF_PesquisaGlobal5Report::markEveryRow(const std::function<int(bool ticked)> &mark)
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    if (Query->fieldIndex(selField) < 0)
        return;
    korvo::HourglassCursor hourglass;
    // One pass over the cache: walking the cursor through every row (edit,
    // post, the list told of each row read and each row changed) cost more
    // than reading the rows.
    Query->setFieldInEveryRow(selField, [&](const QVariant &value) { return mark(isTicked(value)); });
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    markEveryRow([](bool) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    markEveryRow([](bool) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    markEveryRow([](bool ticked) { return ticked ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Localizar1Click()
{
    searchAndFocusList([this] { B_LocalizaClick(); });
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // FormCloseQuery: closing without OK forgets the caller's settings.
    if (result != QDialog::Accepted)
        LimpaParametros();
    WordSearchDialog::done(result);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    korvo::guarded([this] { FormShow(); });
}
