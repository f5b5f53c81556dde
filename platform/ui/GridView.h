#pragma once

#include <QPointer>
#include <QTableView>

class QMenu;

namespace korvo {

class Query;
class QueryModel;

// What every grid of the module does with its query: it owns a model over
// it, shares the current row with it both ways, reads rows as the view
// needs them (one fill of the visible part, and on past the last row read
// when the cursor moves there), and has the module's title row (clickable,
// lit under the mouse) and indicator column. How the columns are laid out
// is the subclass's: a data grid shows every field, a table view its
// described columns.
class GridView : public QTableView
{
    Q_OBJECT

public:
    // Reads rows until the last one read is below the visible part of the
    // grid. Only a grid on screen reads: a grid on a hidden page reads when
    // it shows. A window calls it to paint a query it just opened with rows.
    void fillViewport();
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    // Binds the grid to a query (null unbinds). The grid owns its model.
    void setQuery(Query *query);
    Query *query() const;
    QueryModel *queryModel() const;

    // Field name shown in a column; empty when out of range.
    QString fieldName(int column) const;
    int fieldColumn(const QString &name) const;   // case-insensitive, -1 when absent

    // Hides or shows a column; it stays so across the model's resets.
    virtual void setColumnVisible(int column, bool visible) = 0;
    bool isColumnVisible(int column) const;

    // True when the cell's text is wider than its column shows.
    bool isCut(const QModelIndex &index) const;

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
        explicit FollowingPause(GridView *grid)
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
        QPointer<GridView> m_grid;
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
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A cell whose text the column cuts (Qt ends it with "…" at a character
    // boundary) shows the whole text as its tooltip.
    bool viewportEvent(QEvent *event) override;

    // The subclass's part of the binding, each called at its moment:
    // another query was bound (forget what belonged to the last one) ...
    virtual void queryChanged() {}
    // ... the model is about to be reset (keep what the user set) ...
    virtual void columnsAboutToReset() {}
    // ... and was reset for a (re)opened query: lay the columns out ...
    virtual void columnsReset() = 0;
    // ... rows were read on ...
    virtual void rowsRead() {}
    // ... the query closed.
    virtual void queryClosed() {}


private:
    void modelAboutToReset();
    int rowsThatFit() const;   // the last one partly
    void modelWasReset();
    void showOpenedPage();
    void followQueryRow(int row);

    QPointer<Query> m_query;
    QueryModel *m_model = nullptr;
    QPointer<QMenu> m_popup;
    bool m_syncing = false;
    bool m_followingPaused = false;
    int m_columnBeforeReset = -1;
    QString m_fieldBeforeReset;
    QList<QMetaObject::Connection> m_queryConnections;
};

} // namespace korvo
