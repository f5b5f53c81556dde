#include "rumenlink/U_ParametrosRumenlink.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_FuncoesBanco.h"
#include "platform/app/Guard.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/Colours.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/Command.h"
#include "platform/ui/GridTableView.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpeedButton.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/RowSuggestions.h"
#include "search/C_PesquisaGlobal5.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

#include <memory>

QPointer<TF_ParametrosRumenlink> F_ParametrosRumenlink;

namespace {

TF_ParametrosRumenlink::Clock &localClock()
{
    static TF_ParametrosRumenlink::Clock clock;
    return clock;
}

// Both clocks as plain wall-clock values, as the database gives them: no
// time zone or daylight-saving shift takes part in the comparison.
QDateTime wallClock(const QDateTime &value)
{
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

const QString codeRumenlink = u"CODIGO_RUMENLINK"_s;
const QString descriptionRumenlink = u"DESCRICAO_RUMENLINK"_s;
const QString supplierField = u"NICEPLANET_FORNECEDOR"_s;
const QString supplierSearch =
    u" select * from (select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" from korvo_mat.fornecedor f order by 1) "_s;

korvo::Query *newQuery(QObject *owner, const QString &name, const QString &sql)
{
    auto *query = new korvo::Query(owner);
    query->setObjectName(name);
    query->setDatabaseName(u"Data_Base"_s);
    query->setSqlText(sql);
    return query;
}

} // namespace

TF_ParametrosRumenlink::TF_ParametrosRumenlink(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(u"F_ParametrosRumenlink"_s);
    m_suggestionsShown = !DataModule_Library || DataModule_Library->suggestionsShown;
    resize(1008, 561);

    // The base reads one dummy row; of its commands only exit shows.
    MainTable->setSqlText(u"select 1 from dual"_s);
    for (QWidget *hidden : std::initializer_list<QWidget *>{B_Novo, B_Altera, B_Exclui, B_Localiza, B_Filtro, B_Print})
        hidden->hide();
    for (const QString &name : {u"Template_Separator2"_s, u"Template_Separator3"_s})
        if (auto *separator = findChild<QWidget *>(name))
            separator->hide();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    clientLayout()->addWidget(PageControl1, 1);
    for (const MappingTab &mapping : mappingTabs())
        buildMappingTab(mapping);
    buildMonitoringTab();
    korvo::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(u"siLang_F_ParametrosRumenlink"_s);
}

TF_ParametrosRumenlink::~TF_ParametrosRumenlink() = default;

void TF_ParametrosRumenlink::buildMappingTab(const MappingTab &mapping)
{
    const int index = int(m_tabs.size());
    auto *page = new QWidget(PageControl1);
    page->setObjectName(u"tab"_s + mapping.name);
    (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);

    korvo::Query *query = newQuery(this, mapping.queryName(), mapping.selectSql);
    (new QObject(query))->setObjectName(u"DS_"_s + mapping.name);
    auto *update = new korvo::UpdateSql(this);
    update->setObjectName(u"UPD_"_s + mapping.name);
    update->setModifySql(mapping.modifySql());
    query->setCachedUpdates(true);
    query->setUpdateObject(update);
    query->afterPost = [this, index](korvo::Query &) { afterPost(index); };

    PageControl1->addTab(page, QString());
    m_tabs.append({.mapping = &mapping, .page = page, .query = query});
}

void TF_ParametrosRumenlink::buildGrid(int index)
{
    Tab &tab = m_tabs[index];
    const MappingTab &mapping = *tab.mapping;
    auto *grid = new QWidget(tab.page);
    grid->setObjectName(u"cxGrid"_s + mapping.name);
    (new QObject(grid))->setObjectName(u"cxGrid"_s + mapping.name + u"Level1"_s);
    auto *view = new korvo::GridTableView(grid);
    view->setObjectName(u"cxGrid"_s + mapping.name + u"DBTV"_s);
    auto *gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(view);
    tab.page->layout()->addWidget(grid);
    grid->show();   // the page may be on screen already
    view->setQuery(tab.query);

    const auto add = [&](const QString &name, const QString &field, bool isCode) {
        korvo::GridColumn *column = view->addColumn(name, field, QString());
        // The code columns keep their width; the descriptions share the rest.
        column->width = isCode ? 80 : 214;
        column->minWidth = isCode ? 80 : 0;
        column->fixedWidth = isCode;
        return column;
    };
    add(mapping.codeColumn, mapping.codeField, true);
    add(mapping.descriptionColumn, mapping.descriptionField, false);
    korvo::GridColumn *code = add(mapping.rumenlinkColumn, codeRumenlink, true);
    add(mapping.rumenlinkDescriptionColumn, descriptionRumenlink, false);
    code->editable = true;
    code->setEditor(std::make_unique<korvo::ButtonEditKind>());
    code->onValidate = [this, index](QVariant &value, QString &errorText, bool &error) {
        validate(index, value, errorText, error);
    };
    code->onButtonClick = [this, index](int) { pick(index); };
    view->onEditKeyDown = [](korvo::GridTableView &sender, korvo::GridColumn *, QWidget *, int &key,
                             Qt::KeyboardModifiers) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            sender.setFocusedRowIndex(sender.focusedRowIndex() + 1);
        }
    };
    view->setColumnsFitted(true);
    view->setFooterKept(true);
    view->viewport()->installEventFilter(this);
    tab.view = view;
    if (m_suggestionsShown) {
        code->placeholder = [this, index](int row, int role) { return placeholder(index, row, role, true); };
        view->column(mapping.rumenlinkDescriptionColumn)->placeholder = [this, index](int row, int role) {
            return placeholder(index, row, role, false);
        };
    }
    retranslateGrid(index);
}

void TF_ParametrosRumenlink::buildMonitoringTab()
{
    tbMonitoramentoAmbiental = new QWidget(PageControl1);
    tbMonitoramentoAmbiental->setObjectName(u"tbMonitoramentoAmbiental"_s);
    pnlMonitoramento = new QWidget(tbMonitoramentoAmbiental);
    pnlMonitoramento->setObjectName(u"pnlMonitoramento"_s);
    (new QVBoxLayout(tbMonitoramentoAmbiental))->addWidget(pnlMonitoramento);

    Q_Fornecedor = newQuery(this, u"Q_Fornecedor"_s,
                            u"select p.niceplanet_fornecedor ,f.razao_social nome_fornecedor "
                            "from korvo_pec.parametro_ordem_compra_gado p ,korvo_mat.fornecedor f "
                            "where f.codigo_fornecedor(+) = p.niceplanet_fornecedor and rownum = 1"_s);
    (new QObject(Q_Fornecedor))->setObjectName(u"DsFornecedor"_s);
    UpdateSQLFornecedor = new korvo::UpdateSql(this);
    UpdateSQLFornecedor->setObjectName(u"UpdateSQLFornecedor"_s);
    UpdateSQLFornecedor->setModifySql(u" "_s);
    UpdateSQLFornecedor->setInsertSql(u" "_s);
    UpdateSQLFornecedor->setDeleteSql(u" "_s);
    Q_Fornecedor->setCachedUpdates(true);
    Q_Fornecedor->setUpdateObject(UpdateSQLFornecedor);
    Q_Fornecedor->afterPost = [this](korvo::Query &) { Q_FornecedorAfterPost(); };

    lblFornecedor = new QLabel(pnlMonitoramento);
    lblFornecedor->setObjectName(u"lblFornecedor"_s);
    lblFornecedor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DbeditFornecedor = new korvo::DBEdit(pnlMonitoramento);
    DbeditFornecedor->setObjectName(u"DbeditFornecedor"_s);
    DbeditFornecedor->setField(Q_Fornecedor, supplierField);
    DbeditFornecedor->setFixedWidth(90);
    DbeditFornecedor->installEventFilter(this);
    korvo::connectGuarded(DbeditFornecedor, &korvo::DBEdit::exited, this, [this] { DbeditFornecedorExit(); });
    bFornecedor = korvo::speedButton(pnlMonitoramento, u"bFornecedor"_s, korvo::ButtonEditKind::defaultIcon(),
                                     {.caption = Qt::ToolButtonIconOnly, .fixedSize = QSize(20, 21)});
    korvo::connectGuarded(bFornecedor, &QToolButton::clicked, this, [this] { bFornecedorClick(); });
    DBText1 = new korvo::DBText(pnlMonitoramento);
    DBText1->setObjectName(u"DBText1"_s);
    DBText1->setField(Q_Fornecedor, u"NOME_FORNECEDOR"_s);
    DBText1->setFixedWidth(429);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    QPalette navy = DBText1->palette();
    navy.setColor(QPalette::WindowText, korvo::colours::navy);
    DBText1->setPalette(navy);

    auto *row = new QHBoxLayout;
    row->addWidget(lblFornecedor);
    row->addWidget(DbeditFornecedor);
    row->addWidget(bFornecedor);
    row->addWidget(DBText1);
    row->addStretch();
    auto *panel = new QVBoxLayout(pnlMonitoramento);
    panel->addLayout(row);
    panel->addStretch();
    PageControl1->addTab(tbMonitoramentoAmbiental, QString());
}

void TF_ParametrosRumenlink::retranslateUi()
{
    setWindowTitle(tr("Parâmetros Integração Rumenlink"));
    for (int i = 0; i < m_tabs.size(); ++i) {
        PageControl1->setTabText(i, tr(m_tabs.at(i).mapping->caption));
        retranslateGrid(i);
    }
    PageControl1->setTabText(int(m_tabs.size()), tr("Monitoramento Ambiental"));
    lblFornecedor->setText(tr("Fornecedor"));
}

void TF_ParametrosRumenlink::retranslateGrid(int index)
{
    const Tab &tab = m_tabs.at(index);
    if (!tab.view)
        return;
    const QStringList captions = {tr("Código"), tr("Descrição"), tr("Rumenlink"),
                                  tr(tab.mapping->rumenlinkDescriptionCaption)};
    const auto columns = tab.view->columns();
    for (int c = 0; c < columns.size(); ++c)
        columns.at(c)->caption = captions.at(c);
    tab.view->updateColumns();
    retranslateSuggestionCommands(tab);
    showUnlinked(index);
}

void TF_ParametrosRumenlink::setLocalClock(Clock clock)
{
    localClock() = std::move(clock);
}

QDateTime TF_ParametrosRumenlink::localNow()
{
    return localClock() ? localClock()() : QDateTime::currentDateTime();
}

bool TF_ParametrosRumenlink::clocksTooFarApart(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 limit = 3 * 60 * 60 * 1000;   // 0.125 day
    const qint64 serverAhead = wallClock(local).msecsTo(wallClock(server));
    return serverAhead > limit || serverAhead < -limit;
}

QString TF_ParametrosRumenlink::clockWarning()
{
    return QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
}

void TF_ParametrosRumenlink::Exibe(bool Modal)
{
    // Until it is shown modeless the window is this call's: a failure, or
    // the end of the modal path, leaves no window behind.
    std::unique_ptr<TF_ParametrosRumenlink> self(this);

    // Both modes read the server clock; only the modal one compares it.
    const QDateTime server = DataHoraServidor();
    if (!Modal) {
        // Closed, a modeless window frees itself, so none piles up hidden.
        setAttribute(Qt::WA_DeleteOnClose);
        show();
        self.release();
        return;
    }

    const QDateTime local = localNow();
    if (clocksTooFarApart(server, local)) {
        korvo::MessageBox::show(nullptr, korvo::MessageBox::Icon::Warning,
                                QStringLiteral("Aviso"), clockWarning(), QMessageBox::Ok);
        return;
    }
    korvo::MessageBox::execDialog(this);
}

QString TF_ParametrosRumenlink::missingParametersMessage()
{
    return tr("Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o "
              "fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre "
              "os parâmetros de compra de gado primeiro.");
}

void TF_ParametrosRumenlink::FormShow()
{
    ++m_shows;
    const QScopedValueRollback showing(m_showing, true);
    TF_EntryGrid5::FormShow();

    Tab &first = m_tabs.first();
    first.query->close();
    openTab(0);
    {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    cxGridTV = first.view;
    m_shownTab = 0;
    Q_Fornecedor->close();
    Q_Fornecedor->open();
    if (Q_Fornecedor->isEmpty())
        Q_Fornecedor->append();
    else
        Q_Fornecedor->edit();
    first.view->setFocus();
}

void TF_ParametrosRumenlink::openTab(int index)
{
    Tab &tab = m_tabs[index];
    // A tab's grid is made on its first visit: most sessions touch a few.
    if (!tab.view)
        buildGrid(index);
    if (!tab.query->isActive())
        tab.query->open();
    // Rows are read again on each visit: so are their suggestions.
    tab.suggestions.reset();
    tab.suggested = -1;
    // Counted once the first rows are on screen, so a large catalogue does
    // not hold them back.
    tab.countDue = true;
    tab.view->viewport()->update();
    // Ready for typing: the code cell of the first row.
    korvo::GridTableView *view = tab.view;
    const int code = view->modelColumn(view->column(tab.mapping->rumenlinkColumn));
    if (view->model()->rowCount() > 0 && code >= 0 && view->currentIndex().column() != code)
        view->setCurrentIndex(view->model()->index(qMax(0, view->currentIndex().row()), code));
}

void TF_ParametrosRumenlink::focusCurrentTab()
{
    // Arrows on the tab strip keep moving along the tabs.
    if (QApplication::focusWidget() == PageControl1->tabBar())
        return;
    const int current = PageControl1->currentIndex();
    if (current >= 0 && current < m_tabs.size() && m_tabs.at(current).view)
        m_tabs.at(current).view->setFocus();
    else
        DbeditFornecedor->setFocus();
}

void TF_ParametrosRumenlink::saveTab(Tab &tab, std::exception_ptr &firstError)
{
    try {
        if (tab.view && !tab.view->finishEdit())
            throw korvo::SilentAbort();
        if (tab.query->state() == korvo::Query::State::Edit) {
            // The post saves its row and tries the others again with it.
            tab.query->post();
        } else if (tab.query->isActive() && tab.query->updatesPending()) {
            // Kept changes are tried again quietly: still marked, and named
            // when the window closes.
            const SavedRows saved = saveRows(tab, -1, false);
            if (!saved.rows.isEmpty())
                countUnlinked(int(&tab - m_tabs.data()));
            saved.rethrow();
        }
    } catch (const korvo::SilentAbort &) {
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
}

TF_ParametrosRumenlink::SavedRows TF_ParametrosRumenlink::saveRows(Tab &tab, int first, bool reportOthers)
{
    korvo::HourglassCursor hourglass;   // a locked row makes the database wait
    korvo::Query *query = tab.query;
    SavedRows saved;
    const auto tryRow = [&](int row, bool report) {
        try {
            query->applyRowUpdate(row);
            saved.rows << row;
        } catch (const korvo::SilentAbort &) {
            throw;
        } catch (...) {
            if (!report)
                return;
            saved.refused << rowLabel(tab, row);
            if (!saved.error)
                saved.error = std::current_exception();
        }
    };
    if (first >= 0)
        tryRow(first, true);
    for (int row = 0; row < query->fetchedCount(); ++row) {
        if (row != first && query->rowUpdateStatus(row) != korvo::Query::UpdateStatus::Unmodified)
            tryRow(row, reportOthers);
    }
    if (tab.view)
        tab.view->viewport()->update();   // the marks of the rows saved go
    return saved;
}

void TF_ParametrosRumenlink::SavedRows::rethrow() const
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (korvo::Error &e) {
        e.setContext(tr("Vínculo não salvo no banco de dados:") + u'\n' + refused.join(u'\n'));
        throw;
    }
}

QString TF_ParametrosRumenlink::rowLabel(const Tab &tab, int row) const
{
    const int code = tab.query->fieldIndex(tab.mapping->codeField);
    const int description = tab.query->fieldIndex(tab.mapping->descriptionField);
    return u"%1: %2 - %3"_s.arg(tr(tab.mapping->caption), tab.query->rowValue(row, code).toString(),
                                tab.query->rowValue(row, description).toString());
}

bool TF_ParametrosRumenlink::keepsRefusedEdit(int previous, int current)
{
    if (previous < 0 || previous >= m_tabs.size() || !m_tabs.at(previous).view
        || !m_tabs.at(previous).view->activeEditor())
        return false;
    // The code is checked on the tab it was typed on, so a refusal is shown
    // there and the typed text stays in its editor.
    {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(previous);
    }
    if (!m_tabs.at(previous).view->finishEdit())
        return true;
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(current);
    return false;
}

void TF_ParametrosRumenlink::PageControl1Change()
{
    const int current = PageControl1->currentIndex();
    if (keepsRefusedEdit(m_shownTab, current))
        return;
    m_shownTab = current;
    std::exception_ptr failed;
    for (Tab &tab : m_tabs)
        saveTab(tab, failed);
    // A tab whose changes the database refused keeps them (and its rows).
    for (Tab &tab : m_tabs)
        if (!tab.query->updatesPending())
            tab.query->close();
    cxGridTV = nullptr;
    if (current >= 0 && current < m_tabs.size()) {
        openTab(current);
        cxGridTV = m_tabs.at(current).view;
    }
    focusCurrentTab();
    if (failed)
        std::rethrow_exception(failed);
}

QStringList TF_ParametrosRumenlink::unsavedRows() const
{
    QStringList rows;
    for (const Tab &tab : m_tabs) {
        if (!tab.query->isActive())
            continue;
        for (int r = 0; r < tab.query->fetchedCount(); ++r) {
            if (tab.query->rowUpdateStatus(r) != korvo::Query::UpdateStatus::Unmodified)
                rows << rowLabel(tab, r);
        }
    }
    return rows;
}

void TF_ParametrosRumenlink::FormClose()
{
    ++m_closes;
    // A refused code in the open editor keeps the window open, and the text.
    const int current = PageControl1->currentIndex();
    if (current >= 0 && current < m_tabs.size() && m_tabs.at(current).view
        && !m_tabs.at(current).view->finishEdit())
        throw korvo::SilentAbort();
    std::exception_ptr failed;
    for (Tab &tab : m_tabs)
        saveTab(tab, failed);
    DbeditFornecedor->writeBack();
    if (Q_Fornecedor->state() == korvo::Query::State::Edit)
        Q_Fornecedor->post();
    const QStringList unsaved = unsavedRows();
    if (failed)
        korvo::handleException(failed);
    if (!unsaved.isEmpty()) {
        const auto answer = korvo::MessageBox::show(
            this, korvo::MessageBox::Icon::Question, windowTitle(),
            tr("Os vínculos abaixo não foram salvos no banco de dados:\n%1\n\nFechar a janela e descartar "
               "essas alterações?")
                .arg(unsaved.join(u'\n')),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            throw korvo::SilentAbort();
        for (Tab &tab : m_tabs)
            tab.query->cancelUpdates();
    }
    for (Tab &tab : m_tabs)
        tab.query->close();
    TF_EntryGrid5::FormClose();
}

void TF_ParametrosRumenlink::afterPost(int index)
{
    Tab &tab = m_tabs[index];
    korvo::Query *query = tab.query;
    const int posted = query->row();
    // The footer counts the rows that show no code, whatever their link.
    const bool wasBlank = query->oldValue(codeRumenlink).toString().isEmpty();
    const bool isBlank = query->value(codeRumenlink).toString().isEmpty();
    // Each kept change on its own: a refused row holds back no other. The
    // posted row is reported; the older ones, still marked, are tried again
    // quietly.
    const bool hadNoLink = query->oldValue(tab.mapping->linkColumn).isNull();
    const bool hasNoLink = query->value(tab.mapping->linkColumn).isNull();
    const SavedRows saved = saveRows(tab, posted, false);
    if (saved.rows == QList<int>{posted} && tab.unlinked >= 0) {
        tab.unlinked += int(isBlank) - int(wasBlank);
        if (tab.suggestions && tab.suggested >= 0 && !tab.suggestions->forDescription(*query, posted).isNone())
            tab.suggested += int(hasNoLink) - int(hadNoLink);
    } else if (!saved.rows.isEmpty()) {
        countUnlinked(index);
        countSuggested(index);
    }
    showUnlinked(index);
    saved.rethrow();
}

void TF_ParametrosRumenlink::countUnlinked(int index)
{
    Tab &tab = m_tabs[index];
    korvo::Query count;
    count.setDatabaseName(u"Data_Base"_s);
    count.setSqlText(tab.mapping->unlinkedCountSql());
    count.open();
    tab.unlinked = count.value(0).toInt();
    showUnlinked(index);
}

void TF_ParametrosRumenlink::showUnlinked(int index)
{
    const Tab &tab = m_tabs.at(index);
    if (!tab.view)
        return;
    QString text = tab.unlinked < 0 ? QString() : tr("%1 sem vínculo").arg(tab.unlinked);
    if (!text.isEmpty() && tab.suggested > 0)
        text += tr(", %1 com sugestão").arg(tab.suggested);
    tab.view->setFooterText(text);
}

int TF_ParametrosRumenlink::unlinkedCount(int tab) const
{
    return m_tabs.at(tab).unlinked;
}

int TF_ParametrosRumenlink::suggestedCount(int tab) const
{
    return m_tabs.at(tab).suggested;
}

int TF_ParametrosRumenlink::currentMappingTab() const
{
    const int current = PageControl1->currentIndex();
    return current >= 0 && current < m_tabs.size() && m_tabs.at(current).view ? current : -1;
}

QAction *TF_ParametrosRumenlink::acceptSuggestionAction(int tab) const
{
    return m_tabs.at(tab).acceptOne;
}

QAction *TF_ParametrosRumenlink::acceptAllSuggestionsAction(int tab) const
{
    return m_tabs.at(tab).acceptAll;
}

void TF_ParametrosRumenlink::buildSuggestionCommands(int index)
{
    Tab &tab = m_tabs[index];
    korvo::GridTableView *view = tab.view;
    // On the grid only: in an open editor Ctrl+Enter still finishes the edit.
    tab.acceptOne = korvo::addCommand(
        view,
        {.name = u"acceptSuggestion"_s,
         .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         .context = Qt::WidgetShortcut},
        [this] { acceptSuggestion(); });
    tab.acceptAll = korvo::addCommand(
        view,
        {.name = u"acceptAllSuggestions"_s,
         .shortcuts = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter)},
         .context = Qt::WidgetShortcut},
        [this] { acceptAllSuggestions(); });
    auto *menu = new QMenu(view);
    menu->setObjectName(u"suggestionMenu"_s);
    menu->addAction(tab.acceptOne);
    menu->addAction(tab.acceptAll);
    menu->addSeparator();
    menu->addAction(Sair1);   // the window's own menu stays reachable from the grid
    connect(menu, &QMenu::aboutToShow, this, [this, index] {
        Tab &shown = m_tabs[index];
        const int row = shown.view->focusedRowIndex();
        shown.acceptOne->setEnabled(shown.suggestions && row >= 0 && row < shown.query->fetchedCount()
                                    && !shown.suggestions->forRow(*shown.query, row).isNone());
        shown.acceptAll->setEnabled(shown.suggestions && shown.suggested != 0);
    });
    view->setPopupMenu(menu);
    retranslateSuggestionCommands(tab);
}

void TF_ParametrosRumenlink::retranslateSuggestionCommands(const Tab &tab)
{
    if (!tab.acceptOne)
        return;
    tab.acceptOne->setText(tr("Aceitar a sugestão"));
    tab.acceptAll->setText(tr("Aceitar todas as sugestões da aba"));
}

void TF_ParametrosRumenlink::prepareSuggestions(int index)
{
    Tab &tab = m_tabs[index];
    tab.suggestions = std::make_shared<RowSuggestions>(*tab.mapping);
    tab.view->viewport()->update();
    // The commands too wait for the first paint: they have nothing to
    // accept before.
    if (!tab.acceptOne)
        buildSuggestionCommands(index);
    // Counting reads the whole catalogue: after the suggestions have painted.
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            if (m_tabs.at(index).suggestions && m_tabs.at(index).suggested < 0)
                korvo::guarded([this, index] { countSuggested(index); });
        },
        Qt::QueuedConnection);
}

void TF_ParametrosRumenlink::countSuggested(int index)
{
    Tab &tab = m_tabs[index];
    if (!tab.suggestions)
        return;
    tab.suggested = int(tab.suggestions->readPending().size());
    showUnlinked(index);
}

QVariant TF_ParametrosRumenlink::placeholder(int index, int row, int role, bool code)
{
    Tab &tab = m_tabs[index];
    if (!tab.suggestions || row < 0 || row >= tab.query->fetchedCount())
        return {};
    const suggest::Suggestion s = tab.suggestions->forRow(*tab.query, row);
    if (s.isNone())
        return {};
    const QString description = tab.suggestions->descriptionOf(s.code);
    if (role == Qt::DisplayRole)
        return code ? s.code : description;
    if (role == Qt::ToolTipRole)
        return tr("Sugestão: %1 - %2 (pontuação %3). Ctrl+Enter aceita.")
            .arg(s.code, description, QLocale().toString(s.score, 'f', 2));
    return {};
}

void TF_ParametrosRumenlink::acceptSuggestion()
{
    const int index = currentMappingTab();
    if (index < 0)
        return;
    Tab &tab = m_tabs[index];
    korvo::GridTableView *view = tab.view;
    const int row = view->focusedRowIndex();
    if (!tab.suggestions || row < 0 || row >= tab.query->fetchedCount())
        return;
    const suggest::Suggestion s = tab.suggestions->forRow(*tab.query, row);
    if (s.isNone())
        return;
    // Typed as the user would type it: the validator looks it up, and
    // leaving the row saves it.
    if (!view->enterValue(row, view->column(tab.mapping->rumenlinkColumn), s.code))
        return;
    view->setFocusedRowIndex(row + 1);
    if (tab.query->state() == korvo::Query::State::Edit)
        tab.query->post();   // the last row has no next one to move to
}

void TF_ParametrosRumenlink::acceptAllSuggestions()
{
    const int index = currentMappingTab();
    if (index < 0)
        return;
    Tab &tab = m_tabs[index];
    if (!tab.suggestions)
        return;
    // What was typed is saved first; the tab is read again afterwards.
    std::exception_ptr failed;
    saveTab(tab, failed);
    if (failed)
        std::rethrow_exception(failed);
    if (tab.query->updatesPending())
        throw korvo::Error(tr("Há vínculos desta aba não salvos no banco de dados. Corrija-os ou descarte-os "
                              "antes de aceitar as sugestões."));
    const QList<RowSuggestions::Pending> pending = tab.suggestions->readPending();
    if (pending.isEmpty()) {
        korvo::MessageBox::information(this, tr("Nenhuma linha desta aba tem sugestão de vínculo."));
        return;
    }
    const auto answer = korvo::MessageBox::show(
        this, korvo::MessageBox::Icon::Question, windowTitle(),
        tr("Aceitar as %1 sugestões de vínculo desta aba? Todas são gravadas juntas.").arg(pending.size()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    writeSuggestions(tab, pending);
    const int row = tab.view->focusedRowIndex();
    tab.query->close();
    openTab(index);
    tab.view->setFocusedRowIndex(row);
    countUnlinked(index);
}

void TF_ParametrosRumenlink::writeSuggestions(const Tab &tab, const QList<RowSuggestions::Pending> &rows)
{
    korvo::HourglassCursor hourglass;
    const MappingTab &mapping = *tab.mapping;
    korvo::Database *database = korvo::Database::find(u"Data_Base"_s);
    if (!database)
        throw korvo::DatabaseError(tr("Banco de dados Data_Base não encontrado."));
    QSqlDatabase connection = database->connection();
    // One transaction: a row the database refuses takes the others back.
    if (!connection.transaction())
        throw korvo::DatabaseError(connection.lastError().text());
    korvo::Query update;
    update.setDatabaseName(u"Data_Base"_s);
    update.setSqlText(mapping.modifySql());
    for (const RowSuggestions::Pending &row : rows) {
        try {
            update.setParam(mapping.linkColumn, row.link);
            update.setParam(u"old_"_s + mapping.keyColumn, row.key);
            update.execSql();
        } catch (korvo::Error &e) {
            connection.rollback();
            e.setContext(tr("Nenhuma sugestão foi gravada; o banco de dados recusou o vínculo de:") + u'\n'
                         + u"%1: %2 - %3"_s.arg(tr(mapping.caption), row.shown, row.description));
            throw;
        }
    }
    if (!connection.commit()) {
        const QString why = connection.lastError().text();
        connection.rollback();
        throw korvo::DatabaseError(why);
    }
}

void TF_ParametrosRumenlink::validate(int index, const QVariant &Valor, QString &ErrorText, bool &Error)
{
    const MappingTab &mapping = *m_tabs.at(index).mapping;
    korvo::Query *query = m_tabs.at(index).query;
    ErrorText.clear();
    Error = false;
    if (query->state() != korvo::Query::State::Edit)
        query->edit();
    const QString text = Valor.isNull() ? QString() : Valor.toString();
    const QString link = mapping.linkColumn.toUpper();
    // Exactly empty unlinks; a blank is a code like any other.
    if (text.isEmpty()) {
        query->setValue(link, QVariant());
        query->setValue(descriptionRumenlink, QString());
        return;
    }
    const auto found = BuscaRegistro(u"KORVO_PEC."_s + mapping.traceTable.toUpper(), mapping.traceColumns(),
                                     u"CODIGO"_s, QString(), Valor);
    if (!found) {
        ErrorText = mapping.message;
        Error = true;
        return;
    }
    query->setValue(link, found->at(0).value);
    query->setValue(descriptionRumenlink, found->at(1).value);
}

void TF_ParametrosRumenlink::ValidaQualidade(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(0, Valor, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaRaca(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(1, Valor, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaTipificacao(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(2, Valor, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaIdade(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(3, Valor, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaEspecie(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(4, Valor, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaDestino(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(5, Valor, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaMotivoEntradaDIF(const QVariant &Valor, QString &ErrorText, bool &Error) { validate(6, Valor, ErrorText, Error); }

void TF_ParametrosRumenlink::pick(int index)
{
    const Tab &tab = m_tabs.at(index);
    const QVariant picked = F_PesquisaGlobal5->Open(tab.mapping->searchSql(), 1, 2, 3, pgWordSearch, QString());
    // Nothing picked, nothing changes: the open editor keeps what was typed.
    if (picked.isNull())
        throw korvo::SilentAbort();
    korvo::Query *query = tab.query;
    if (query->state() != korvo::Query::State::Edit)
        query->edit();
    const QVariant shown = query->value(codeRumenlink);
    query->setValue(codeRumenlink, picked.toString());
    QString errorText;
    bool error = false;
    validate(index, query->value(codeRumenlink), errorText, error);
    if (error) {
        // The cell goes back to the code of the link it still holds.
        query->setValue(codeRumenlink, shown);
        korvo::MessageBox::error(this, errorText);
        throw korvo::SilentAbort();
    }
}

void TF_ParametrosRumenlink::bFornecedorClick()
{
    if (DbeditFornecedor->isEnabled() && DbeditFornecedor->isVisible())
        DbeditFornecedor->setFocus();
    const QVariant picked = F_PesquisaGlobal5->Open(supplierSearch, 1, 2, 3, pgWordSearch, QString());
    if (picked.isNull())
        return;
    if (Q_Fornecedor->state() == korvo::Query::State::Browse)
        Q_Fornecedor->edit();
    Q_Fornecedor->setValue(supplierField, picked);
    DbeditFornecedorExit();
}

void TF_ParametrosRumenlink::DbeditFornecedorKeyDown(int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        bFornecedor->click();
    }
}

void TF_ParametrosRumenlink::DbeditFornecedorExit()
{
    if (!Q_Fornecedor->isActive())
        return;
    const QVariant code = Q_Fornecedor->value(supplierField);
    const QVariant name = BuscaValor(u"KORVO_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s, QString(),
                                     code.isNull() ? QString() : code.toString());
    if (Q_Fornecedor->state() == korvo::Query::State::Browse)
        Q_Fornecedor->edit();
    // Without a parameters row nothing can hold the choice: the stored
    // (empty) value shows again, and the user is told at every choice.
    if (Q_Fornecedor->state() == korvo::Query::State::Insert && !code.isNull()) {
        Q_Fornecedor->setValue(supplierField, QVariant());
        Q_Fornecedor->setValue(u"NOME_FORNECEDOR"_s, QString());
        korvo::MessageBox::warning(this, missingParametersMessage());
        return;
    }
    Q_Fornecedor->setValue(u"NOME_FORNECEDOR"_s, name.isNull() ? QString() : name.toString());
}

void TF_ParametrosRumenlink::Q_FornecedorAfterPost()
{
    korvo::Query update;
    update.setDatabaseName(u"Data_Base"_s);
    update.setSql({u" update korvo_pec.parametro_ordem_compra_gado "_s,
                   u"   set niceplanet_fornecedor = :niceplanet_fornecedor "_s});
    update.setParam(u"niceplanet_fornecedor"_s, Q_Fornecedor->value(supplierField));
    update.execSql();
}

bool TF_ParametrosRumenlink::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        for (int i = 0; i < m_tabs.size(); ++i) {
            Tab &tab = m_tabs[i];
            if (tab.countDue && tab.view && watched == tab.view->viewport()) {
                tab.countDue = false;
                // A tab closed meanwhile (another tab, the window closing)
                // counts again when it opens.
                QMetaObject::invokeMethod(
                    this,
                    [this, i] {
                        if (m_tabs.at(i).query->isActive())
                            korvo::guarded([this, i] { countUnlinked(i); });
                    },
                    Qt::QueuedConnection);
                // The suggestions paint next, then the footer counts them.
                if (m_suggestionsShown)
                    QMetaObject::invokeMethod(
                        this,
                        [this, i] {
                            if (m_tabs.at(i).query->isActive() && !m_tabs.at(i).suggestions)
                                korvo::guarded([this, i] { prepareSuggestions(i); });
                        },
                        Qt::QueuedConnection);
            }
        }
        return TF_EntryGrid5::eventFilter(watched, event);
    }
    if (watched == DbeditFornecedor && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        korvo::guarded([&] { DbeditFornecedorKeyDown(key, static_cast<QKeyEvent *>(event)->modifiers()); });
        if (key == 0)
            return true;
    }
    return TF_EntryGrid5::eventFilter(watched, event);
}


void TF_ParametrosRumenlink::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        reject();
        return;
    }
    TF_EntryGrid5::keyPressEvent(event);
}

void TF_ParametrosRumenlink::done(int result)
{
    if (m_showing) {
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
        return;
    }
    TF_EntryGrid5::done(result);
}
