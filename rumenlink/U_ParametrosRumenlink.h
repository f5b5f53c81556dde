#pragma once

#include "framework/C_EntryGrid5.h"

#include <QDateTime>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class MappingTabPage;
class MonitoringTab;
class QLabel;
class QTabWidget;
class QToolButton;

namespace korvo {
class DBEdit;
class DBText;
class Query;
class UpdateSql;
class WindowTranslation;
}

// The Rumenlink integration parameters window: seven tabs that link each
// row of a host catalogue to a Rumenlink code, and the supplier used for
// environmental monitoring.
//
// Lifecycle: Ex_F_ParametrosRumenlink creates one per call, owned by the
// application object, and calls Exibe. Shown modally, it is destroyed
// before Exibe returns; shown modeless, it frees itself once closed.
// Every close (close box, exit button, Alt+F4) runs FormClose first; when
// that fails or the user keeps unsaved links, the window stays open. Of the
// base's commands only exit shows; cxGridTV is the grid of the tab on
// screen. A tab's queries exist with the window, its grid from the tab's
// first visit on.
//
// The window keeps the page control and the show, tab-change and close
// flow; each mapping tab is a MappingTabPage (its grid, the save and retry of
// its rows, the check against another clerk's change, its suggestions), the
// supplier is the MonitoringTab. The handler names stay as thin calls.
class TF_ParametrosRumenlink : public TF_EntryGrid5
{
    Q_OBJECT

public:
    explicit TF_ParametrosRumenlink(QWidget *parent = nullptr);
    ~TF_ParametrosRumenlink() override;

    // Modal: checks the server clock against the local one (more than three
    // hours apart: a warning instead of the window), shows the window
    // modally, and destroys it (this object is gone when it returns).
    // Modeless: shows the window and returns at once.
    void Exibe(bool Modal);

    // The local clock Exibe compares with; tests set a fixed one.
    using Clock = std::function<QDateTime()>;
    static void setLocalClock(Clock clock);
    static QDateTime localNow();

    // True when two clocks differ by more than 0.125 day (3 h); exactly
    // 0.125 day apart is still close enough.
    static bool clocksTooFarApart(const QDateTime &server, const QDateTime &local);

    static QString clockWarning();
    // Shown when a supplier is chosen while there are no parameters to hold it.
    static QString missingParametersMessage();

    // Handlers. FormShow runs the base's show first, FormClose the base's
    // close last.
    void FormShow() override;
    void FormClose() override;
    void PageControl1Change();
    void bFornecedorClick();
    void DbeditFornecedorExit();
    void DbeditFornecedorKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void Q_FornecedorAfterPost();

    // The validators: check a typed or picked code and fill in the link.
    void ValidaQualidade(const QVariant &Valor, QString &ErrorText, bool &Error);
    void ValidaRaca(const QVariant &Valor, QString &ErrorText, bool &Error);
    void ValidaTipificacao(const QVariant &Valor, QString &ErrorText, bool &Error);
    void ValidaIdade(const QVariant &Valor, QString &ErrorText, bool &Error);
    void ValidaEspecie(const QVariant &Valor, QString &ErrorText, bool &Error);
    void ValidaDestino(const QVariant &Valor, QString &ErrorText, bool &Error);
    void ValidaMotivoEntradaDIF(const QVariant &Valor, QString &ErrorText, bool &Error);

    int formShowCount() const { return m_shows; }
    int formCloseCount() const { return m_closes; }

    // Rows of a mapping tab (0-6) that have no link, as the footer says.
    int unlinkedCount(int tab) const;
    // Rows of a mapping tab with no link and a suggestion (-1 until counted).
    int suggestedCount(int tab) const;

    // Suggested links: shown in grey in the empty Rumenlink cells, and
    // accepted one row (Ctrl+Enter) or the whole tab (Ctrl+Shift+Enter) at
    // a time. On unless the module's settings turn them off; set before
    // the window is shown.
    bool suggestionsShown() const { return m_suggestionsShown; }
    void setSuggestionsShown(bool shown) { m_suggestionsShown = shown; }
    // Types the focused row's suggestion into its Rumenlink cell and saves
    // the row, as if the user had typed it.
    void acceptSuggestion();
    // Asks, then writes every suggestion of the tab on screen in one
    // transaction: all land or none.
    void acceptAllSuggestions();
    QAction *acceptSuggestionAction(int tab) const;
    QAction *acceptAllSuggestionsAction(int tab) const;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tbMonitoramentoAmbiental = nullptr;
    QWidget *pnlMonitoramento = nullptr;
    QLabel *lblFornecedor = nullptr;
    korvo::DBEdit *DbeditFornecedor = nullptr;
    QToolButton *bFornecedor = nullptr;
    korvo::DBText *DBText1 = nullptr;
    korvo::Query *Q_Fornecedor = nullptr;
    korvo::UpdateSql *UpdateSQLFornecedor = nullptr;
public Q_SLOTS:
    // A close asked for while the window is still being shown (its show
    // lets pending events run) waits until the show is over.
    void done(int result) override;

protected:
    // Esc closes this window (through FormClose), as it always has.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslateUi();
    MappingTabPage *page(int tab) const;
    MappingTabPage *currentPage() const;
    // A tab change away from a code the validator refuses: back to that
    // tab, the message shown there, and true.
    bool keepsRefusedEdit(int previous, int current);
    void focusCurrentTab();
    QStringList unsavedRows() const;

    QList<MappingTabPage *> m_pages;
    MonitoringTab *m_monitoring = nullptr;
    korvo::WindowTranslation *m_translation = nullptr;
    int m_shownTab = -1;   // the tab whose rows are on screen
    bool m_showing = false;
    bool m_suggestionsShown = true;
    int m_shows = 0;
    int m_closes = 0;
};

// The window of the last Ex_F_ParametrosRumenlink call; cleared when that
// window is destroyed.
extern QPointer<TF_ParametrosRumenlink> F_ParametrosRumenlink;
