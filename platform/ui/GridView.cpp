#include "platform/ui/GridView.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/GridHeaders.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace korvo {

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
    auto *titles = new TitleHeader(this);
    setHorizontalHeader(titles);
    setVerticalHeader(new IndicatorHeader(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(titles, &QHeaderView::sectionClicked, this, &GridView::titleClicked);
}

GridView::~GridView() = default;

void GridView::setQuery(Query *query)
{
    for (const auto &c : std::as_const(m_queryConnections))
        disconnect(c);
    m_queryConnections.clear();
    queryChanged();

    QueryModel *old = m_model;
    m_query = query;
    m_model = query ? new QueryModel(query, this) : nullptr;
    setModel(m_model);
    delete old;

    if (!m_model)
        return;
    m_queryConnections << connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
                                  &GridView::modelAboutToReset);
    m_queryConnections << connect(m_model, &QAbstractItemModel::modelReset, this,
                                  &GridView::modelWasReset);
    m_queryConnections << connect(query, &Query::closed, this, &GridView::queryClosed);
    // A shown grid has its page (read with the reset) laid out as the query
    // opens, so the first paint after a reopen (a search, a sort) shows it
    // and is the only one.
    m_queryConnections << connect(query, &Query::opened, this, &GridView::showOpenedPage);
    m_queryConnections << connect(query, &Query::currentRowChanged, this,
                                  &GridView::followQueryRow);
    // The query may have read further than the model announced (navigation);
    // the row follows once the model knows it.
    m_queryConnections << connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        rowsRead();
        if (m_query && m_query->isActive() && currentRow() != m_query->row())
            followQueryRow(m_query->row());
    });
    modelWasReset();
}

Query *GridView::query() const
{
    return m_query;
}

QueryModel *GridView::queryModel() const
{
    return m_model;
}

QString GridView::fieldName(int column) const
{
    // The query's own fields: the model may not have caught up with a reopen.
    if (!m_query || !m_query->isActive() || column < 0 || column >= m_query->fieldCount())
        return {};
    return m_query->fieldName(column);
}

int GridView::fieldColumn(const QString &name) const
{
    if (!m_query || !m_query->isActive())
        return -1;
    for (int c = 0; c < m_query->fieldCount(); ++c) {
        if (fieldName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool GridView::isColumnVisible(int column) const
{
    return column >= 0 && m_model && column < m_model->columnCount() && !isColumnHidden(column);
}

int GridView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void GridView::setPopupMenu(QMenu *menu)
{
    m_popup = menu;
}

QMenu *GridView::popupMenu() const
{
    return m_popup;
}

int GridView::hotTitle() const
{
    return static_cast<TitleHeader *>(horizontalHeader())->hotSection();
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT gridDoubleClicked();
}

void GridView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popup) {
        QTableView::contextMenuEvent(event);
        return;
    }
    m_popup->exec(event->globalPos());
    event->accept();
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    if (m_syncing || !m_query || !m_query->isActive() || !current.isValid())
        return;
    if (current.row() == m_query->row())
        return;
    m_syncing = true;
    guarded([&] { m_query->moveTo(current.row()); });
    m_syncing = false;
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Rows not read yet are still rows: moving past the last one read reads
    // on, Ctrl+End reads to the end.
    if (m_model && m_model->canFetchMore({})) {
        const int row = currentRow();
        const int rows = m_model->rowCount();
        const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()));
        if ((action == MoveDown && row >= rows - 1) || (action == MovePageDown && row + page >= rows - 1)
            || (action == MoveNext && row >= rows - 1)) {
            m_model->fetchMore({});
        } else if (action == MoveEnd && (modifiers & Qt::ControlModifier)) {
            while (m_model->canFetchMore({}))
                m_model->fetchMore({});
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    fillViewport();
}

bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty() && isCut(index)) {
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

bool GridView::isCut(const QModelIndex &index) const
{
    QAbstractItemDelegate *delegate = itemDelegateForIndex(index);
    if (!delegate)
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return delegate->sizeHint(option, index).width() > option.rect.width();
}

void GridView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_model)
        m_model->retitle();
    QTableView::changeEvent(event);
}

void GridView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fillViewport();
}

// The view's own check asks whether the last row's first column is on
// screen; with that column hidden (a ROWID) the answer is always no. The
// rows' positions do not depend on the columns.
void GridView::fillViewport()
{
    if (!m_model || !isVisible())
        return;
    while (m_model->canFetchMore({})) {
        const int rows = m_model->rowCount();
        if (rows > 0 && rowViewportPosition(rows - 1) >= viewport()->height())
            return;
        m_model->fetchMore({});
        if (m_model->rowCount() == rows)
            return;
    }
}

void GridView::showOpenedPage()
{
    if (!isVisible())
        return;
    fillViewport();
    // The rows read ask the view for a layout in the next turn, and the
    // title row for its stretch of the last column; each ends in a repaint,
    // which after the first paint paints the page (or the titles) twice.
    // Done now, the first paint is the only one.
    executeDelayedItemsLayout();
    static_cast<TitleHeader *>(horizontalHeader())->stretchNow();
}

void GridView::setFollowingPaused(bool paused)
{
    m_followingPaused = paused;
    if (!paused && m_query && m_query->isActive())
        followQueryRow(m_query->row());
}

void GridView::followQueryRow(int row)
{
    if (m_syncing || m_followingPaused || !m_model)
        return;
    if (row < 0 || row >= m_model->rowCount()) {
        verticalHeader()->viewport()->update();
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : qMax(0, m_columnBeforeReset);
    while (column < m_model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void GridView::modelAboutToReset()
{
    // A reopen (a search, a sort) keeps the cursor in its column when the
    // field there stays.
    const int column = currentIndex().column();
    m_fieldBeforeReset = column >= 0 ? fieldName(column) : QString();
    m_columnBeforeReset = column;
    // A grid on screen gets the rows it shows with the reset; a hidden one
    // reads them when it shows.
    m_model->setRowsAtReset(isVisible() ? rowsThatFit() + 1 : 0);
    columnsAboutToReset();
}

int GridView::rowsThatFit() const
{
    return viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()) + 1;
}

void GridView::modelWasReset()
{
    if (!m_model)
        return;
    columnsReset();
    if (m_columnBeforeReset >= 0 && fieldName(m_columnBeforeReset) != m_fieldBeforeReset)
        m_columnBeforeReset = -1;
    if (m_query && m_query->isActive() && m_query->row() >= 0)
        followQueryRow(m_query->row());
    m_columnBeforeReset = -1;
    // A grid (re)opened while its page was hidden has read a single row;
    // the view's geometry settles in the next turn of the event loop.
    QMetaObject::invokeMethod(this, &GridView::fillViewport, Qt::QueuedConnection);
}

} // namespace korvo
