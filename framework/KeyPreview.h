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

// Moves the grid's selected column one to the right, from the last shown
// column back to the first; the row stays.
void selectNextColumn(korvo::DataGrid *grid);

} // namespace korvo::framework
