#include "framework/KeyPreview.h"

#include "platform/ui/DataGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korvo::framework {

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
}

KeyPreview::~KeyPreview()
{
    setActive(false);
}

void KeyPreview::setActive(bool active)
{
    if (active == m_active || !qApp)
        return;
    m_active = active;
    // Keys go to the focused control first; only the application sees them
    // before it does.
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // The first delivery only: the focused control, or the window itself
    // when no control has the focus; the same key propagating to parents is
    // not seen again.
    if (widget->window() != m_window || widget != activeControl(m_window))
        return false;
    return m_handler(static_cast<QKeyEvent *>(event));
}

bool isEnterCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

QWidget *activeControl(QWidget *window)
{
    QWidget *focus = window->focusWidget();
    return focus && focus->window() == window ? focus : window;
}

bool isMemo(const QWidget *control)
{
    return qobject_cast<const QTextEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control);
}

bool isDataGrid(const QWidget *control)
{
    return qobject_cast<const korvo::DataGrid *>(control);
}

bool isInGridSite(const QWidget *control)
{
    if (isDataGrid(control))
        return false;
    for (const QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    }
    return false;
}

bool enterRule(QWidget *window, const QKeyEvent *key, EnterKeepers keepers,
               const std::function<void()> &focusNext)
{
    if (!isEnterCharacter(key))
        return false;
    QWidget *control = activeControl(window);
    if (isDataGrid(control)) {
        selectNextColumn(static_cast<korvo::DataGrid *>(control));
        return false;
    }
    if (keepers == EnterKeepers::MemoAndGridSite && (isMemo(control) || isInGridSite(control)))
        return false;
    focusNext();
    return true;
}

void selectNextColumn(korvo::DataGrid *grid)
{
    QAbstractItemModel *model = grid->model();
    const QModelIndex current = grid->currentIndex();
    if (!model || !current.isValid())
        return;
    const int columns = model->columnCount();
    int column = current.column();
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid->isColumnHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(current.row(), column));
}

} // namespace korvo::framework
