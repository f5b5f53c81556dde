#pragma once

#include "rumenlink/RowSuggestions.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>

class QAction;
class SuggestionCounter;
struct MappingTab;

namespace korvo {
class GridTableView;
class Query;
class UpdateSql;
}

// One mapping tab of the parameters window, built from its row of the
// mapping table: its query Q_<Tab> with update object UPD_<Tab>, its grid
// cxGrid<Tab>DBTV (made on the first visit), the check and pick of a
// Rumenlink code, the save of a posted row and the retry of the rows the
// database refused, the check that no other clerk changed a row since it
// was read, the suggested links and the footer.
//
// A link the database refuses is not lost: its row keeps the change, marked
// as not saved, and every later post, tab change or close tries again.
class MappingTabPage : public QWidget
{
    Q_OBJECT

public:
    MappingTabPage(const MappingTab &mapping, QWidget *parent);
    ~MappingTabPage() override;

    const MappingTab &mapping() const { return m_mapping; }
    korvo::Query *query() const { return m_query; }
    korvo::GridTableView *view() const { return m_view; }   // null before the first visit
    // The tab's caption in the user's language.
    QString caption() const;

    // Suggested links shown in the empty Rumenlink cells; set before the
    // first visit.
    void setSuggestionsShown(bool shown) { m_suggestionsShown = shown; }

    // The tab comes on screen: its grid made on the first visit, its rows
    // read again, ready for typing in the code cell.
    void visit();
    // Closes the rows read, unless the database refused a change of them.
    void leave();
    void focusGrid();
    void retranslate();

    // Finishes the code being typed; false when it is refused (the message
    // has been shown and the editor stays open).
    bool finishEdit();
    // Posts the row being edited, or tries the kept changes again; a failure
    // is kept in firstError and the other tabs go on.
    void save(std::exception_ptr &firstError);
    // The rows whose change is not in the database, as the user reads them.
    QStringList unsavedRows() const;
    void discardUnsaved();

    // The validator: checks a typed or picked code and fills in the link. A
    // code that differs only in case from exactly one code is taken in its
    // stored form (value is changed to it).
    void validate(QVariant &value, QString &errorText, bool &error);
    void pick();

    int unlinkedCount() const { return m_unlinked; }
    int suggestedCount() const { return m_suggested; }
    QAction *acceptSuggestionAction() const { return m_acceptOne; }
    QAction *acceptAllSuggestionsAction() const { return m_acceptAll; }
    void acceptSuggestion();
    void acceptAllSuggestions();

    // Ctrl+Z: takes back the last link change of the tab written from this
    // window (a typed or picked code, an unlink, one accepted suggestion, or
    // a whole accept-all as one step), through the same checked write; again
    // and again, as long as the window is open. A refused undo stays undoable.
    void undoLastChange();
    QAction *undoAction() const { return m_undo; }
    int undoSteps() const { return int(m_undoSteps.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrid();
    void keepCodeCellCurrent();
    void afterPost();

    // What one pass over the kept changes did.
    struct SavedRows
    {
        QList<int> rows;        // written now
        QStringList refused;    // the refused rows reported, as the user reads them
        std::exception_ptr error;
        // The first refusal, naming every refused row reported and why.
        void rethrow() const;
    };
    // Writes the kept changes row by row, first (when >= 0) first; the
    // refusals of the other rows are reported only with reportOthers.
    SavedRows saveRows(int first, bool reportOthers);
    // One row through the check that no other clerk changed it; false when
    // the row's change was given up for the stored link.
    bool writeRow(int row);
    // One link as the database holds it, changed from before to after.
    struct LinkChange
    {
        QVariant key;
        QVariant before;
        QVariant after;
    };
    bool undoChange(const LinkChange &change);
    bool settleConflict(int row, const QVariant &stored, bool gone);
    QVariantHash storedLink(const QVariant &link) const;
    QString rowLabel(int row) const;

    void countUnlinked();
    void showUnlinked();
    void buildCommands();
    void retranslateSuggestionCommands();
    void prepareSuggestions();
    void countSuggested();
    void forgetSuggestedCount();
    QVariant placeholder(int row, int role, bool code);
    int writeSuggestions(const QList<RowSuggestions::Pending> &rows);
    // After a write of many rows: the tab read again, the cursor kept.
    void readAgain();

    const MappingTab &m_mapping;
    korvo::Query *m_query = nullptr;
    korvo::UpdateSql *m_update = nullptr;
    korvo::GridTableView *m_view = nullptr;
    bool m_suggestionsShown = true;
    int m_unlinked = -1;
    bool m_countDue = false;   // count once the grid has painted
    std::shared_ptr<RowSuggestions> m_suggestions;   // made after the first paint of a visit
    int m_suggested = -1;
    QPointer<SuggestionCounter> m_counter;   // while the footer's suggestions are counted
    QAction *m_acceptOne = nullptr;
    QAction *m_acceptAll = nullptr;
    QAction *m_undo = nullptr;
    QList<QList<LinkChange>> m_undoSteps;   // the newest last
};
