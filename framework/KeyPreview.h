#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace korvo {
class DataGrid;
}

namespace korvo::framework {

// Key preview: the window sees every key typed in its controls before the
// control does, and may swallow it. Off until setActive(true).
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    // handler returns true to swallow the key.
    using Handler = std::function<bool(QKeyEvent *)>;

    KeyPreview(QWidget *window, Handler handler);
    ~KeyPreview() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
    bool m_active = false;
};

// The Enter character (code 13): Return or Enter, alone or with Shift.
bool isEnterCharacter(const QKeyEvent *event);

// The control of the window that has the focus, the window itself when none.
QWidget *activeControl(QWidget *window);

// A memo: any multi-line text control, rich text included.
bool isMemo(const QWidget *control);

// A plain data grid (not the table view built on it).
bool isDataGrid(const QWidget *control);

// A control inside an item view's site (the view's viewport or a cell
// editor), or an item view that is not a data grid: such a grid handles
// Enter itself.
bool isInGridSite(const QWidget *control);

// Which controls keep Enter for themselves besides a data grid.
enum class EnterKeepers {
    None,             // every other control passes the focus on
    MemoAndGridSite   // memos and item views that handle Enter themselves too
};

// The Enter rule of the base windows: a data grid moves to its next column
// (the key goes on); a keeper gets the key untouched; any other control
// passes the focus to the next one (focusNext) and the key is swallowed.
// Returns true when swallowed; keys other than Enter are left alone.
bool enterRule(QWidget *window, const QKeyEvent *key, EnterKeepers keepers,
               const std::function<void()> &focusNext);

// Moves the grid's selected column one to the right, from the last shown
// column back to the first; the row stays.
void selectNextColumn(korvo::DataGrid *grid);

} // namespace korvo::framework
