#include "rumenlink/U_ParametrosRumenlink.h"

#include "data/U_Datamodule_Library.h"
#include "data/U_FuncoesBanco.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GridTableView.h"
#include "platform/ui/MessageBox.h"
#include "rumenlink/MappingTabPage.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/MonitoringTab.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>

#include <memory>

using namespace Qt::StringLiterals;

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
    for (const MappingTab &mapping : mappingTabs()) {
        auto *page = new MappingTabPage(mapping, PageControl1);
        m_pages.append(page);
        PageControl1->addTab(page, QString());
    }
    m_monitoring = new MonitoringTab(PageControl1);
    PageControl1->addTab(m_monitoring, QString());
    tbMonitoramentoAmbiental = m_monitoring;
    pnlMonitoramento = m_monitoring->pnlMonitoramento;
    lblFornecedor = m_monitoring->lblFornecedor;
    DbeditFornecedor = m_monitoring->DbeditFornecedor;
    bFornecedor = m_monitoring->bFornecedor;
    DBText1 = m_monitoring->DBText1;
    Q_Fornecedor = m_monitoring->Q_Fornecedor;
    UpdateSQLFornecedor = m_monitoring->UpdateSQLFornecedor;
    korvo::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(u"siLang_F_ParametrosRumenlink"_s);
}

TF_ParametrosRumenlink::~TF_ParametrosRumenlink() = default;

void TF_ParametrosRumenlink::retranslateUi()
{
    setWindowTitle(tr("Parâmetros Integração Rumenlink"));
    for (int i = 0; i < m_pages.size(); ++i) {
        PageControl1->setTabText(i, tr(m_pages.at(i)->mapping().caption));
        m_pages.at(i)->retranslate();
    }
    PageControl1->setTabText(int(m_pages.size()), tr("Monitoramento Ambiental"));
    m_monitoring->retranslate();
}

MappingTabPage *TF_ParametrosRumenlink::page(int tab) const
{
    return tab >= 0 && tab < m_pages.size() ? m_pages.at(tab) : nullptr;
}

MappingTabPage *TF_ParametrosRumenlink::currentPage() const
{
    return page(PageControl1->currentIndex());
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
    return MonitoringTab::missingParametersMessage();
}

void TF_ParametrosRumenlink::FormShow()
{
    ++m_shows;
    const QScopedValueRollback showing(m_showing, true);
    TF_EntryGrid5::FormShow();

    MappingTabPage *first = m_pages.first();
    first->query()->close();
    first->setSuggestionsShown(m_suggestionsShown);
    first->visit();
    {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    cxGridTV = first->view();
    m_shownTab = 0;
    m_monitoring->read();
    first->focusGrid();
}

void TF_ParametrosRumenlink::focusCurrentTab()
{
    // Whatever changed the tab (a click, Ctrl+Tab, arrows on the tab bar),
    // the keys go to what the new tab edits.
    if (MappingTabPage *shown = currentPage())
        shown->focusGrid();
    else
        m_monitoring->focusInput();
}

bool TF_ParametrosRumenlink::keepsRefusedEdit(int previous, int current)
{
    // A code is checked on the tab it was typed on, so a refusal is shown
    // there and the typed text stays in its editor.
    const auto backTo = [this](int tab) {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(tab);
    };
    if (MappingTabPage *left = page(previous)) {
        if (!left->view() || !left->view()->activeEditor())
            return false;
        backTo(previous);
        if (!left->finishEdit())
            return true;
        backTo(current);
        return false;
    }
    if (previous == m_pages.size() && DbeditFornecedor->hasTyping()) {
        backTo(previous);
        if (!m_monitoring->finishEdit()) {
            m_monitoring->focusInput();
            return true;
        }
        backTo(current);
    }
    return false;
}

void TF_ParametrosRumenlink::PageControl1Change()
{
    const int current = PageControl1->currentIndex();
    if (keepsRefusedEdit(m_shownTab, current))
        return;
    m_shownTab = current;
    std::exception_ptr failed;
    for (MappingTabPage *tab : std::as_const(m_pages))
        tab->save(failed);
    for (MappingTabPage *tab : std::as_const(m_pages))
        tab->leave();
    cxGridTV = nullptr;
    if (MappingTabPage *shown = page(current)) {
        shown->setSuggestionsShown(m_suggestionsShown);
        shown->visit();
        cxGridTV = shown->view();
    }
    focusCurrentTab();
    if (failed)
        std::rethrow_exception(failed);
}

QStringList TF_ParametrosRumenlink::unsavedRows() const
{
    QStringList rows;
    for (const MappingTabPage *tab : m_pages)
        rows << tab->unsavedRows();
    rows << m_monitoring->unsaved();
    return rows;
}

void TF_ParametrosRumenlink::FormClose()
{
    ++m_closes;
    // A refused code in an open editor keeps the window open, and the text.
    if (MappingTabPage *shown = currentPage(); shown && !shown->finishEdit())
        throw korvo::SilentAbort();
    if (DbeditFornecedor->hasTyping() && !m_monitoring->finishEdit()) {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(int(m_pages.size()));
        m_monitoring->focusInput();
        throw korvo::SilentAbort();
    }
    std::exception_ptr failed;
    for (MappingTabPage *tab : std::as_const(m_pages))
        tab->save(failed);
    m_monitoring->save(failed);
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
        for (MappingTabPage *tab : std::as_const(m_pages))
            tab->discardUnsaved();
        m_monitoring->discardUnsaved();
    }
    for (MappingTabPage *tab : std::as_const(m_pages))
        tab->query()->close();
    TF_EntryGrid5::FormClose();
}

// The names the window publishes, as thin calls into its tabs.

void TF_ParametrosRumenlink::bFornecedorClick() { m_monitoring->pick(); }
void TF_ParametrosRumenlink::DbeditFornecedorExit() { m_monitoring->showName(); }
void TF_ParametrosRumenlink::DbeditFornecedorKeyDown(int &Key, Qt::KeyboardModifiers) { m_monitoring->keyDown(Key); }
void TF_ParametrosRumenlink::Q_FornecedorAfterPost() { m_monitoring->write(); }

void TF_ParametrosRumenlink::ValidaQualidade(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(0)->validate(v, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaRaca(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(1)->validate(v, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaTipificacao(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(2)->validate(v, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaIdade(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(3)->validate(v, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaEspecie(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(4)->validate(v, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaDestino(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(5)->validate(v, ErrorText, Error); }
void TF_ParametrosRumenlink::ValidaMotivoEntradaDIF(const QVariant &Valor, QString &ErrorText, bool &Error) { QVariant v = Valor; m_pages.at(6)->validate(v, ErrorText, Error); }

int TF_ParametrosRumenlink::unlinkedCount(int tab) const { return m_pages.at(tab)->unlinkedCount(); }
int TF_ParametrosRumenlink::suggestedCount(int tab) const { return m_pages.at(tab)->suggestedCount(); }
QAction *TF_ParametrosRumenlink::acceptSuggestionAction(int tab) const { return m_pages.at(tab)->acceptSuggestionAction(); }
QAction *TF_ParametrosRumenlink::acceptAllSuggestionsAction(int tab) const { return m_pages.at(tab)->acceptAllSuggestionsAction(); }

void TF_ParametrosRumenlink::acceptSuggestion()
{
    if (MappingTabPage *shown = currentPage(); shown && shown->view())
        shown->acceptSuggestion();
}

void TF_ParametrosRumenlink::acceptAllSuggestions()
{
    if (MappingTabPage *shown = currentPage(); shown && shown->view())
        shown->acceptAllSuggestions();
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
