#include "rumenlink/MappingTabPage.h"

#include "data/U_FuncoesBanco.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/UpdateSql.h"
#include "platform/i18n/ClerkLocale.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/Command.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridTableView.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/MessageBox.h"
#include "rumenlink/CheckedWrite.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/SaveFailure.h"
#include "rumenlink/SuggestionCounter.h"
#include "search/C_PesquisaGlobal5.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString codeRumenlink = u"CODIGO_RUMENLINK"_s;
const QString descriptionRumenlink = u"DESCRICAO_RUMENLINK"_s;

} // namespace

MappingTabPage::MappingTabPage(const MappingTab &mapping, QWidget *parent)
    : QWidget(parent), m_mapping(mapping)
{
    setObjectName(u"tab"_s + mapping.name);
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);

    m_query = new korvo::Query(this);
    m_query->setObjectName(mapping.queryName());
    m_query->setDatabaseName(u"Data_Base"_s);
    m_query->setSqlText(mapping.selectSql);
    (new QObject(m_query))->setObjectName(u"DS_"_s + mapping.name);
    m_update = new korvo::UpdateSql(this);
    m_update->setObjectName(u"UPD_"_s + mapping.name);
    m_update->setModifySql(mapping.modifySql());
    m_query->setCachedUpdates(true);
    m_query->setUpdateObject(m_update);
    korvo::connectGuarded(m_query, &korvo::Query::afterPost, this, [this] { afterPost(); });
}

MappingTabPage::~MappingTabPage() = default;

QString MappingTabPage::caption() const
{
    // The tab's caption belongs to the window's catalogue.
    return QCoreApplication::translate("TF_ParametrosRumenlink", m_mapping.caption);
}

void MappingTabPage::buildGrid()
{
    auto *grid = new QWidget(this);
    grid->setObjectName(u"cxGrid"_s + m_mapping.name);
    (new QObject(grid))->setObjectName(u"cxGrid"_s + m_mapping.name + u"Level1"_s);
    auto *view = new korvo::GridTableView(grid);
    view->setObjectName(u"cxGrid"_s + m_mapping.name + u"DBTV"_s);
    auto *gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(view);
    layout()->addWidget(grid);
    grid->show();   // the page may be on screen already
    // Laid out now, not at the next turn of the event loop: the grid reads
    // the rows its height shows when the query is set.
    layout()->activate();
    view->setQuery(m_query);

    const auto add = [&](const QString &name, const QString &field, bool isCode) {
        korvo::GridColumn *column = view->addColumn(name, field, QString());
        // The code columns keep their width; the descriptions share the rest.
        column->width = isCode ? 80 : 214;
        column->minWidth = isCode ? 80 : 0;
        column->fixedWidth = isCode;
        return column;
    };
    add(m_mapping.codeColumn, m_mapping.codeField, true);
    add(m_mapping.descriptionColumn, m_mapping.descriptionField, false);
    korvo::GridColumn *code = add(m_mapping.rumenlinkColumn, codeRumenlink, true);
    add(m_mapping.rumenlinkDescriptionColumn, descriptionRumenlink, false);
    code->editable = true;
    code->setEditor(std::make_unique<korvo::ButtonEditKind>());
    code->onValidate = [this](QVariant &value, QString &errorText, bool &error) { validate(value, errorText, error); };
    code->onButtonClick = [this](int) { pick(); };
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
    m_view = view;
    keepCodeCellCurrent();
    buildCommands();
    if (m_suggestionsShown) {
        code->placeholder = [this](int row, int role) { return placeholder(row, role, true); };
        view->column(m_mapping.rumenlinkDescriptionColumn)->placeholder = [this](int row, int role) {
            return placeholder(row, role, false);
        };
    }
    retranslate();
}

void MappingTabPage::keepCodeCellCurrent()
{
    // The code is the only cell a clerk edits: whatever cell a click or a
    // key makes current, typing, F3 and Delete act on the row's code cell,
    // which is the one marked as current.
    korvo::GridTableView *view = m_view;
    const auto toCodeCell = [this, view](const QModelIndex &current) {
        const int code = view->modelColumn(view->column(m_mapping.rumenlinkColumn));
        if (current.isValid() && code >= 0 && current.column() != code)
            view->setCurrentIndex(current.siblingAtColumn(code));
    };
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, toCodeCell);
}

void MappingTabPage::retranslate()
{
    if (!m_view)
        return;
    const QStringList captions = {tr("Código"), tr("Descrição"), tr("Rumenlink"),
                                  tr(m_mapping.rumenlinkDescriptionCaption)};
    const auto columns = m_view->columns();
    for (int c = 0; c < columns.size(); ++c)
        columns.at(c)->caption = captions.at(c);
    m_view->updateColumns();
    retranslateSuggestionCommands();
    showUnlinked();
}

void MappingTabPage::visit()
{
    // A tab's grid is made on its first visit: most sessions touch a few.
    if (!m_view)
        buildGrid();
    if (!m_query->isActive())
        m_query->open();
    m_view->fillViewport();   // its first paint has the rows
    // Rows are read again on each visit: so are their suggestions.
    delete m_counter;
    m_suggestions.reset();
    m_suggested = -1;
    // Counted once the first rows are on screen, so a large catalogue does
    // not hold them back.
    m_countDue = true;
    m_view->viewport()->update();
    // Ready for typing: the code cell of the first row.
    const int code = m_view->modelColumn(m_view->column(m_mapping.rumenlinkColumn));
    if (m_view->model()->rowCount() > 0 && code >= 0 && m_view->currentIndex().column() != code)
        m_view->setCurrentIndex(m_view->model()->index(qMax(0, m_view->currentIndex().row()), code));
}

void MappingTabPage::leave()
{
    delete m_counter;
    // A tab whose changes the database refused keeps them (and its rows).
    if (!m_query->updatesPending())
        m_query->close();
}

void MappingTabPage::focusGrid()
{
    if (m_view)
        m_view->setFocus();
}

bool MappingTabPage::finishEdit()
{
    return !m_view || !m_view->activeEditor() || m_view->finishEdit();
}

void MappingTabPage::save(std::exception_ptr &firstError)
{
    try {
        if (m_view && !m_view->finishEdit())
            throw korvo::SilentAbort();
        if (m_query->state() == korvo::Query::State::Edit) {
            // The post saves its row and tries the others again with it.
            korvo::raiseFromHandlers([this] { m_query->post(); });
        } else if (m_query->isActive() && m_query->updatesPending()) {
            // Kept changes are tried again quietly: still marked, and named
            // when the window closes.
            const SavedRows saved = saveRows(-1, false);
            if (!saved.rows.isEmpty())
                countUnlinked();
            saved.rethrow();
        }
    } catch (const korvo::SilentAbort &) {
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
}

QStringList MappingTabPage::unsavedRows() const
{
    QStringList rows;
    if (!m_query->isActive())
        return rows;
    for (int r = 0; r < m_query->fetchedCount(); ++r) {
        if (m_query->rowUpdateStatus(r) != korvo::Query::UpdateStatus::Unmodified)
            rows << rowLabel(r);
    }
    return rows;
}

void MappingTabPage::discardUnsaved()
{
    m_query->cancelUpdates();
}

// --- the save of a row ------------------------------------------------------

void MappingTabPage::afterPost()
{
    const int posted = m_query->row();
    // The footer counts the rows that show no code, whatever their link.
    const bool wasBlank = m_query->oldValue(codeRumenlink).toString().isEmpty();
    const bool isBlank = m_query->value(codeRumenlink).toString().isEmpty();
    const bool hadNoLink = m_query->oldValue(m_mapping.linkColumn).isNull();
    const bool hasNoLink = m_query->value(m_mapping.linkColumn).isNull();
    // Each kept change on its own: a refused row holds back no other. The
    // posted row is reported; the older ones, still marked, are tried again
    // quietly.
    const SavedRows saved = saveRows(posted, false);
    if (!saved.rows.isEmpty())
        forgetSuggestedCount();
    if (saved.rows == QList<int>{posted} && m_unlinked >= 0) {
        m_unlinked += int(isBlank) - int(wasBlank);
        if (m_suggestions && m_suggested >= 0 && !m_suggestions->forDescription(*m_query, posted).isNone())
            m_suggested += int(hasNoLink) - int(hadNoLink);
    } else if (!saved.rows.isEmpty() || saved.refused.isEmpty()) {
        // Rows written besides the posted one, or a row given up for the
        // link another clerk stored: counted again.
        countUnlinked();
        countSuggested();
    }
    showUnlinked();
    saved.rethrow();
}

MappingTabPage::SavedRows MappingTabPage::saveRows(int first, bool reportOthers)
{
    korvo::HourglassCursor hourglass;   // a locked row makes the database wait
    SavedRows saved;
    const auto tryRow = [&](int row, bool report) {
        try {
            if (writeRow(row))
                saved.rows << row;
        } catch (const korvo::SilentAbort &) {
            throw;
        } catch (...) {
            if (!report)
                return;
            saved.refused << rowLabel(row);
            if (!saved.error)
                saved.error = std::current_exception();
        }
    };
    if (first >= 0)
        tryRow(first, true);
    for (int row = 0; row < m_query->fetchedCount(); ++row) {
        if (row != first && m_query->rowUpdateStatus(row) != korvo::Query::UpdateStatus::Unmodified)
            tryRow(row, reportOthers);
    }
    if (m_view)
        m_view->viewport()->update();   // the marks of the rows saved go
    return saved;
}

bool MappingTabPage::writeRow(int row)
{
    if (m_query->rowUpdateStatus(row) == korvo::Query::UpdateStatus::Unmodified)
        return false;
    const int link = m_query->fieldIndex(m_mapping.linkColumn);
    const QVariant key = m_query->rowOldValue(row, m_query->fieldIndex(m_mapping.keyColumn));
    const checkedwrite::Check check{
        .sql = m_mapping.lockLinkSql(),
        .params = {{u"key"_s, key}}};
    QVariant expected = m_query->rowOldValue(row, link);
    const QVariant written = m_query->rowValue(row, link);
    // Asked again if the row changes once more while the clerk decides.
    for (;;) {
        const checkedwrite::Outcome outcome =
            checkedwrite::writeIfUnchanged(check, expected, [&] { m_query->applyRowUpdate(row); });
        if (outcome.kind == checkedwrite::Outcome::Written) {
            m_undoSteps.append({{key, expected, written}});
            return true;
        }
        if (!settleConflict(row, outcome.stored, outcome.kind == checkedwrite::Outcome::Gone))
            return false;
        expected = outcome.stored;
    }
}

QVariantHash MappingTabPage::storedLink(const QVariant &link) const
{
    QVariantHash stored{{m_mapping.linkColumn.toUpper(), link},
                        {codeRumenlink, QVariant()},
                        {descriptionRumenlink, QVariant()}};
    if (link.isNull())
        return stored;
    korvo::Query code;
    code.setDatabaseName(u"Data_Base"_s);
    code.setSqlText(u"SELECT codigo, descricao FROM korvo_pec.%1 WHERE %2 = :link"_s.arg(m_mapping.traceTable,
                                                                                         m_mapping.linkColumn));
    code.setParam(u"link"_s, link);
    code.open();
    if (!code.isEmpty()) {
        stored.insert(codeRumenlink, code.value(0));
        stored.insert(descriptionRumenlink, code.value(1));
    }
    return stored;
}

bool MappingTabPage::settleConflict(int row, const QVariant &stored, bool gone)
{
    const QString label = rowLabel(row);
    if (gone) {
        m_query->refreshRow(row, {});
        korvo::MessageBox::warning(
            window(), tr("A linha abaixo não existe mais no banco de dados (outro usuário a removeu); o seu "
                         "vínculo não foi gravado:\n%1")
                          .arg(label));
        return false;
    }
    const QVariantHash now = storedLink(stored);
    const auto linkText = [this](const QVariant &code, const QVariant &description) {
        if (code.isNull() || code.toString().isEmpty())
            return tr("sem vínculo");
        return u"%1 - %2"_s.arg(korvo::Application::textOf(code), description.toString());
    };
    const int code = m_query->fieldIndex(codeRumenlink);
    const int description = m_query->fieldIndex(descriptionRumenlink);
    const QString mine = linkText(m_query->rowValue(row, code), m_query->rowValue(row, description));
    const QString theirs = linkText(now.value(codeRumenlink), now.value(descriptionRumenlink));
    const auto answer = korvo::MessageBox::show(
        window(), korvo::MessageBox::Icon::Question, window()->windowTitle(),
        tr("Outro usuário alterou este vínculo depois que você o leu:\n%1\n\nGravado agora: %2\nO seu: %3\n\n"
           "Gravar o seu vínculo no lugar do gravado? Não mantém o vínculo gravado.")
            .arg(label, theirs, mine),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return true;
    m_query->refreshRow(row, now);
    return false;
}

void MappingTabPage::SavedRows::rethrow() const
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (korvo::Error &e) {
        SaveFailure::explain(e, tr("Vínculo não salvo no banco de dados:"), refused.join(u'\n'));
        throw;
    }
}

QString MappingTabPage::rowLabel(int row) const
{
    const int code = m_query->fieldIndex(m_mapping.codeField);
    const int description = m_query->fieldIndex(m_mapping.descriptionField);
    return u"%1: %2 - %3"_s.arg(caption(), korvo::Application::textOf(m_query->rowValue(row, code)),
                                m_query->rowValue(row, description).toString());
}

// --- the code: typed, checked, picked ----------------------------------------

void MappingTabPage::validate(QVariant &value, QString &errorText, bool &error)
{
    errorText.clear();
    error = false;
    if (m_query->state() != korvo::Query::State::Edit)
        m_query->edit();
    const QString text = korvo::Application::textOf(value);
    const QString link = m_mapping.linkColumn.toUpper();
    // Exactly empty unlinks; a blank is a code like any other.
    if (text.isEmpty()) {
        m_query->setValue(link, QVariant());
        m_query->setValue(descriptionRumenlink, QString());
        return;
    }
    const QString table = u"KORVO_PEC."_s + m_mapping.traceTable.toUpper();
    auto found = BuscaRegistro(table, m_mapping.traceColumns(), u"CODIGO"_s, QString(), value);
    if (!found) {
        // Typed in another case: taken when exactly one code matches.
        korvo::Query alike;
        alike.setDatabaseName(u"Data_Base"_s);
        alike.setSqlText(u"SELECT codigo FROM %1 WHERE UPPER(codigo) = UPPER(:code)"_s.arg(table));
        alike.setParam(u"code"_s, text);
        alike.open();
        if (!alike.isEmpty() && alike.recordCount() == 1) {
            const QVariant stored = alike.value(0);
            found = BuscaRegistro(table, m_mapping.traceColumns(), u"CODIGO"_s, QString(), stored);
            if (found)
                value = korvo::Application::textOf(stored);
        }
    }
    if (!found) {
        errorText = tr(m_mapping.message);
        error = true;
        return;
    }
    m_query->setValue(link, found->at(0).value);
    m_query->setValue(descriptionRumenlink, found->at(1).value);
}

void MappingTabPage::pick()
{
    const QVariant picked = F_PesquisaGlobal5->Open(m_mapping.searchSql(), 1, 2, 3, pgWordSearch, QString());
    // Nothing picked, nothing changes: the open editor keeps what was typed.
    if (picked.isNull())
        throw korvo::SilentAbort();
    if (m_query->state() != korvo::Query::State::Edit)
        m_query->edit();
    const QVariant shown = m_query->value(codeRumenlink);
    m_query->setValue(codeRumenlink, picked.toString());
    QString errorText;
    bool error = false;
    QVariant code = m_query->value(codeRumenlink);
    validate(code, errorText, error);
    if (error) {
        // The cell goes back to the code of the link it still holds.
        m_query->setValue(codeRumenlink, shown);
        korvo::MessageBox::error(window(), errorText);
        throw korvo::SilentAbort();
    }
}

// --- the footer ----------------------------------------------------------------

void MappingTabPage::countUnlinked()
{
    if (!m_query->isActive())
        return;
    korvo::Query count;
    count.setDatabaseName(u"Data_Base"_s);
    count.setSqlText(m_mapping.unlinkedCountSql());
    count.open();
    m_unlinked = count.value(0).toInt();
    showUnlinked();
}

void MappingTabPage::showUnlinked()
{
    if (!m_view)
        return;
    QString text = m_unlinked < 0 ? QString() : tr("%1 sem vínculo").arg(korvo::clerkNumber(m_unlinked));
    if (!text.isEmpty() && m_suggested > 0)
        text += tr(", %1 com sugestão").arg(korvo::clerkNumber(m_suggested));
    m_view->setFooterText(text);
}

bool MappingTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_countDue && m_view && watched == m_view->viewport()) {
        m_countDue = false;
        // A tab closed meanwhile (another tab, the window closing) counts
        // again when it opens.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_query->isActive())
                    korvo::guarded([this] { countUnlinked(); });
            },
            Qt::QueuedConnection);
        // The suggestions paint next, then the footer counts them.
        if (m_suggestionsShown)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_query->isActive() && !m_suggestions)
                        korvo::guarded([this] { prepareSuggestions(); });
                },
                Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// --- suggested links ---------------------------------------------------------------

void MappingTabPage::buildCommands()
{
    korvo::GridTableView *view = m_view;
    // On the grid only: in an open editor Ctrl+Z undoes typing and
    // Ctrl+Enter finishes the edit.
    m_undo = korvo::addCommand(
        view, {.name = u"undoLink"_s, .shortcuts = {QKeySequence::Undo}, .context = Qt::WidgetShortcut},
        [this] { undoLastChange(); });
    auto *menu = new QMenu(view);
    menu->setObjectName(u"suggestionMenu"_s);
    menu->addAction(m_undo);
    if (m_suggestionsShown) {
        m_acceptOne = korvo::addCommand(
            view,
            {.name = u"acceptSuggestion"_s,
             .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
             .context = Qt::WidgetShortcut},
            [this] { acceptSuggestion(); });
        m_acceptAll = korvo::addCommand(
            view,
            {.name = u"acceptAllSuggestions"_s,
             .shortcuts = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter)},
             .context = Qt::WidgetShortcut},
            [this] { acceptAllSuggestions(); });
        menu->addSeparator();
        menu->addAction(m_acceptOne);
        menu->addAction(m_acceptAll);
    }
    menu->addSeparator();
    // The window's own menu stays reachable from the grid.
    if (auto *exit = window()->findChild<QAction *>(u"Sair1"_s))
        menu->addAction(exit);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_undo->setEnabled(!m_undoSteps.isEmpty());
        if (!m_acceptOne)
            return;
        const int row = m_view->focusedRowIndex();
        m_acceptOne->setEnabled(m_suggestions && row >= 0 && row < m_query->fetchedCount()
                                && !m_suggestions->forRow(*m_query, row).isNone());
        m_acceptAll->setEnabled(m_suggestions && m_suggested != 0);
    });
    view->setPopupMenu(menu);
    retranslateSuggestionCommands();
}

void MappingTabPage::retranslateSuggestionCommands()
{
    if (m_undo)
        m_undo->setText(tr("Desfazer a última alteração de vínculo"));
    if (!m_acceptOne)
        return;
    m_acceptOne->setText(tr("Aceitar a sugestão"));
    m_acceptAll->setText(tr("Aceitar todas as sugestões da aba"));
}

void MappingTabPage::prepareSuggestions()
{
    m_suggestions = std::make_shared<RowSuggestions>(m_mapping);
    m_view->viewport()->update();
    // The footer's count after the suggestions have painted, in slices.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_suggestions && m_suggested < 0)
                korvo::guarded([this] { countSuggested(); });
        },
        Qt::QueuedConnection);
}

void MappingTabPage::countSuggested()
{
    delete m_counter;
    m_suggested = -1;
    if (!m_suggestions || !m_query->isActive())
        return;
    m_counter = new SuggestionCounter(m_mapping, m_suggestions, this);
    connect(m_counter, &SuggestionCounter::counted, this, [this](int count) {
        m_suggested = count;
        showUnlinked();
    });
    m_counter->start(m_unlinked);
}

void MappingTabPage::forgetSuggestedCount()
{
    SuggestionCounter::forget(m_mapping);
}

QVariant MappingTabPage::placeholder(int row, int role, bool code)
{
    if (!m_suggestions || row < 0 || row >= m_query->fetchedCount())
        return {};
    const suggest::Suggestion s = m_suggestions->forRow(*m_query, row);
    if (s.isNone())
        return {};
    const QString description = m_suggestions->descriptionOf(s.code);
    if (role == Qt::DisplayRole)
        return code ? s.code : description;
    if (role == Qt::ToolTipRole)
        return tr("Sugestão: %1 - %2 (pontuação %3). %4 aceita.")
            .arg(s.code, description, korvo::clerkNumber(s.score, 2),
                 m_acceptOne ? korvo::keyName(m_acceptOne->shortcut()) : QString());
    return {};
}

void MappingTabPage::acceptSuggestion()
{
    const int row = m_view->focusedRowIndex();
    if (!m_suggestions || row < 0 || row >= m_query->fetchedCount())
        return;
    const suggest::Suggestion s = m_suggestions->forRow(*m_query, row);
    if (s.isNone())
        return;
    // Typed as the user would type it: the validator looks it up, and
    // leaving the row saves it.
    if (!m_view->enterValue(row, m_view->column(m_mapping.rumenlinkColumn), s.code))
        return;
    m_view->setFocusedRowIndex(row + 1);
    if (m_query->state() == korvo::Query::State::Edit)
        m_query->post();   // the last row has no next one to move to
}

void MappingTabPage::acceptAllSuggestions()
{
    if (!m_suggestions)
        return;
    // What was typed is saved first; the tab is read again afterwards.
    std::exception_ptr failed;
    save(failed);
    if (failed)
        std::rethrow_exception(failed);
    if (m_query->updatesPending())
        throw korvo::Error(tr("Há vínculos desta aba não salvos no banco de dados. Corrija-os ou descarte-os "
                              "antes de aceitar as sugestões."));
    const QList<RowSuggestions::Pending> pending = m_suggestions->readPending();
    if (pending.isEmpty()) {
        korvo::MessageBox::information(window(), tr("Nenhuma linha desta aba tem sugestão de vínculo."));
        return;
    }
    const auto answer = korvo::MessageBox::show(
        window(), korvo::MessageBox::Icon::Question, window()->windowTitle(),
        tr("Aceitar as %1 sugestões de vínculo desta aba? Todas são gravadas juntas.")
            .arg(korvo::clerkNumber(pending.size())),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    const int skipped = writeSuggestions(pending);
    forgetSuggestedCount();
    readAgain();
    if (skipped > 0)
        korvo::MessageBox::information(
            window(), tr("%1 linhas foram vinculadas por outro usuário enquanto você decidia; o vínculo dele "
                         "foi mantido.")
                          .arg(korvo::clerkNumber(skipped)));
}

void MappingTabPage::readAgain()
{
    const int row = m_view->focusedRowIndex();
    m_query->close();
    visit();
    m_view->setFocusedRowIndex(row);
    countUnlinked();
}

int MappingTabPage::writeSuggestions(const QList<RowSuggestions::Pending> &rows)
{
    korvo::HourglassCursor hourglass;
    // One transaction: a row the database refuses takes the others back. A
    // row another clerk linked since it was read keeps that link.
    korvo::Transaction transaction(u"Data_Base"_s);
    korvo::Query stored;
    stored.setDatabaseName(u"Data_Base"_s);
    stored.setSqlText(m_mapping.lockLinkSql());
    korvo::Query update;
    update.setDatabaseName(u"Data_Base"_s);
    update.setSqlText(m_mapping.modifySql());
    int skipped = 0;
    QList<LinkChange> step;
    for (const RowSuggestions::Pending &row : rows) {
        try {
            stored.setParam(u"key"_s, row.key);
            stored.open();
            const bool linkedMeanwhile = stored.isEmpty() || !stored.value(0).isNull();
            stored.close();
            if (linkedMeanwhile) {
                ++skipped;
                continue;
            }
            update.setParam(m_mapping.linkColumn, row.link);
            update.setParam(u"old_"_s + m_mapping.keyColumn, row.key);
            update.execSql();
            step.append({row.key, QVariant(), row.link});
        } catch (korvo::Error &e) {
            SaveFailure::explain(e, tr("Nenhuma sugestão foi gravada; o banco de dados recusou um vínculo:"),
                                 u"%1: %2 - %3"_s.arg(caption(), row.shown, row.description));
            throw;
        }
    }
    transaction.commit();
    if (!step.isEmpty())
        m_undoSteps.append(step);
    return skipped;
}

// --- undo -------------------------------------------------------------------------

void MappingTabPage::undoLastChange()
{
    if (m_undoSteps.isEmpty() || !m_view)
        return;
    // What was typed is saved first: it is the newest change.
    std::exception_ptr failed;
    save(failed);
    if (failed)
        std::rethrow_exception(failed);
    if (m_undoSteps.isEmpty())
        return;
    korvo::HourglassCursor hourglass;
    const QList<LinkChange> step = m_undoSteps.takeLast();
    forgetSuggestedCount();
    int kept = 0;
    try {
        // One step lands whole or not at all, as it was written.
        korvo::Transaction transaction(u"Data_Base"_s);
        for (const LinkChange &change : step)
            kept += int(!undoChange(change));
        transaction.commit();
    } catch (korvo::Error &e) {
        m_undoSteps.append(step);   // still there to undo
        SaveFailure::explain(e, tr("A alteração não foi desfeita no banco de dados:"));
        throw;
    }
    readAgain();
    if (kept > 0)
        korvo::MessageBox::information(
            window(), tr("%1 vínculos foram alterados por outro usuário depois desta alteração; o vínculo dele "
                         "foi mantido.")
                          .arg(korvo::clerkNumber(kept)));
}

bool MappingTabPage::undoChange(const LinkChange &change)
{
    korvo::Query stored;
    stored.setDatabaseName(u"Data_Base"_s);
    stored.setSqlText(m_mapping.lockLinkSql());
    stored.setParam(u"key"_s, change.key);
    stored.open();
    if (stored.isEmpty())
        return false;   // the row is gone: nothing to take back
    // Changed since by another clerk: theirs stays.
    if (!checkedwrite::sameValue(stored.value(0), change.after))
        return false;
    stored.close();
    korvo::Query update;
    update.setDatabaseName(u"Data_Base"_s);
    update.setSqlText(m_mapping.modifySql());
    update.setParam(m_mapping.linkColumn, change.before);
    update.setParam(u"old_"_s + m_mapping.keyColumn, change.key);
    update.execSql();
    return true;
}
