#pragma once

#include <QPointer>
#include <QSet>
#include <QTableView>

class QMenu;

namespace korvo {

class Query;
class QueryModel;

// Read-only data grid bound to a Query.
//
// One column per field, titled with the field name; rows are fetched as the
// grid shows them. The grid's current row is the query's current row, both
// ways. Titles are clickable and light up under the mouse; a narrow indicator
// column marks the current row; columns can be resized and hidden by field
// name (hidden columns stay hidden when the query reopens until it closes).
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Binds the grid to a query (null unbinds). The grid owns its model.
    void setQuery(Query *query);
    Query *query() const;
    QueryModel *queryModel() const;

    // Field name shown in a column; empty when out of range.
    QString fieldName(int column) const;
    int fieldColumn(const QString &name) const;   // case-insensitive, -1 when absent

    // Hides or shows a column. Remembered by field name while the query
    // stays open, so the model's resets do not bring it back.
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;

    // Current row of the grid (and of the query), -1 when empty.
    int currentRow() const;

    // While paused the grid does not follow the query's cursor (a loop over
    // every row); resuming puts the grid on the query's row once.
    void setFollowingPaused(bool paused);
    bool followingPaused() const { return m_followingPaused; }

    // Pauses following for a scope and then restores what was.
    class FollowingPause
    {
    public:
        explicit FollowingPause(DataGrid *grid)
            : m_grid(grid), m_was(grid->followingPaused())
        {
            grid->setFollowingPaused(true);
        }
        ~FollowingPause()
        {
            if (m_grid)
                m_grid->setFollowingPaused(m_was);
        }
        Q_DISABLE_COPY_MOVE(FollowingPause)

    private:
        QPointer<DataGrid> m_grid;
        bool m_was;
    };

    // Context menu shown on a right click in the grid.
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const;

    // Section under the mouse in the title row, -1 when none.
    int hotTitle() const;

Q_SIGNALS:
    void titleClicked(int column);
    void gridDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

    // Widths from the titles and the rows read; a grid with a layout of its
    // own replaces it.
    virtual void fitColumns();
    // After the columns were set up again for a (re)opened query.
    virtual void columnsReset() {}

private:
    void modelWasReset();
    void followQueryRow(int row);
    void rememberWidths();
    void fetchWhileLastRowShows();

    QPointer<Query> m_query;
    QueryModel *m_model = nullptr;
    QPointer<QMenu> m_popup;
    QSet<QString> m_hiddenFields;
    bool m_syncing = false;
    bool m_followingPaused = false;
    bool m_fitPending = false;
    // Column widths by field, kept across a reopen with the same fields (a
    // search or a sort): the user's widths stay and nothing is measured.
    QStringList m_widthFields;
    QList<int> m_widths;
    QList<QMetaObject::Connection> m_queryConnections;
};

} // namespace korvo
