#include "platform/ui/DataGrid.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace korvo {

namespace {

// Title row: clickable sections that light up under the mouse.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setMouseTracking(true);
        viewport()->setAttribute(Qt::WA_Hover);
        setSectionResizeMode(QHeaderView::Interactive);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    int hot = -1;

protected:
    bool viewportEvent(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            setHot(logicalIndexAt(static_cast<QHoverEvent *>(event)->position().toPoint()));
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            setHot(-1);
            break;
        default:
            break;
        }
        return QHeaderView::viewportEvent(event);
    }

    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (logicalIndex != hot)
            return;
        painter->save();
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlpha(40);
        painter->fillRect(rect.adjusted(0, 0, -1, -1), tint);
        painter->setPen(palette().color(QPalette::Highlight));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    void setHot(int section)
    {
        if (section == hot)
            return;
        const int old = hot;
        hot = section;
        if (old >= 0)
            updateSection(old);
        if (hot >= 0)
            updateSection(hot);
    }
};

// Indicator column: a narrow strip left of the rows with an arrow on the
// current row.
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QTableView *view)
        : QHeaderView(Qt::Vertical, view), m_view(view)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }

    // Fixed width; the base class would measure the text of every row's
    // section on each layout, which costs more than reading the rows.
    QSize sizeHint() const override
    {
        return QSize(14, defaultSectionSize());
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().color(QPalette::Button));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid() && current.row() == logicalIndex) {
            const int h = qMin(rect.height() - 6, 8);
            const QPointF c = QRectF(rect).center();
            QPainterPath arrow;
            arrow.moveTo(c.x() - h / 4.0, c.y() - h / 2.0);
            arrow.lineTo(c.x() + h / 4.0 + 1, c.y());
            arrow.lineTo(c.x() - h / 4.0, c.y() + h / 2.0);
            arrow.closeSubpath();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(arrow, palette().color(QPalette::ButtonText));
        }
        painter->restore();
    }

private:
    QTableView *m_view;
};

constexpr int MinColumnWidth = 40;
constexpr int MaxFittedWidth = 320;

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    auto *titles = new TitleHeader(this);
    setHorizontalHeader(titles);
    setVerticalHeader(new IndicatorHeader(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setMinimumSectionSize(MinColumnWidth / 2);
    horizontalHeader()->setStretchLastSection(true);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(titles, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
}

DataGrid::~DataGrid() = default;

void DataGrid::setQuery(Query *query)
{
    for (const auto &c : std::as_const(m_queryConnections))
        disconnect(c);
    m_queryConnections.clear();
    m_hiddenFields.clear();
    m_widthFields.clear();
    m_widths.clear();

    QueryModel *old = m_model;
    m_query = query;
    m_model = query ? new QueryModel(query, this) : nullptr;
    setModel(m_model);
    delete old;

    if (!m_model)
        return;
    m_queryConnections << connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
                                  &DataGrid::rememberWidths);
    m_queryConnections << connect(m_model, &QAbstractItemModel::modelReset, this,
                                  &DataGrid::modelWasReset);
    m_queryConnections << connect(query, &Query::closed, this,
                                  [this] { m_hiddenFields.clear(); });
    m_queryConnections << connect(query, &Query::currentRowChanged, this,
                                  &DataGrid::followQueryRow);
    // The query may have read further than the model announced (navigation);
    // the row follows once the model knows it.
    m_queryConnections << connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_fitPending) {
            // Widths from the first page of rows, not from the single row
            // read at open.
            m_fitPending = false;
            fitColumns();
        }
        if (m_query && m_query->isActive() && currentRow() != m_query->row())
            followQueryRow(m_query->row());
    });
    modelWasReset();
}

Query *DataGrid::query() const
{
    return m_query;
}

QueryModel *DataGrid::queryModel() const
{
    return m_model;
}

QString DataGrid::fieldName(int column) const
{
    // The query's own fields: the model may not have caught up with a reopen.
    if (!m_query || !m_query->isActive() || column < 0 || column >= m_query->fieldCount())
        return {};
    return m_query->fieldName(column);
}

int DataGrid::fieldColumn(const QString &name) const
{
    if (!m_query || !m_query->isActive())
        return -1;
    for (int c = 0; c < m_query->fieldCount(); ++c) {
        if (fieldName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    const QString name = fieldName(column);
    if (name.isNull())
        return;
    if (visible)
        m_hiddenFields.remove(name);
    else
        m_hiddenFields.insert(name);
    setColumnHidden(column, !visible);
}

bool DataGrid::isColumnVisible(int column) const
{
    return column >= 0 && m_model && column < m_model->columnCount() && !isColumnHidden(column);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setPopupMenu(QMenu *menu)
{
    m_popup = menu;
}

QMenu *DataGrid::popupMenu() const
{
    return m_popup;
}

int DataGrid::hotTitle() const
{
    return static_cast<TitleHeader *>(horizontalHeader())->hot;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT gridDoubleClicked();
}

void DataGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popup) {
        QTableView::contextMenuEvent(event);
        return;
    }
    m_popup->exec(event->globalPos());
    event->accept();
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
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

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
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

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    fetchWhileLastRowShows();
}

// The view's own check asks whether the last row's first column is on
// screen; with that column hidden (a ROWID) the answer is always no and the
// grid would list only the rows read so far. Ask with a visible column.
void DataGrid::fetchWhileLastRowShows()
{
    if (!m_model || !m_model->canFetchMore({}))
        return;
    const int rows = m_model->rowCount();
    if (rows == 0) {
        m_model->fetchMore({});
        return;
    }
    const QHeaderView *titles = horizontalHeader();
    int column = -1;
    for (int visual = 0; visual < titles->count() && column < 0; ++visual) {
        const int logical = titles->logicalIndex(visual);
        if (!isColumnHidden(logical))
            column = logical;
    }
    if (column < 0)
        return;
    const QRect last = visualRect(m_model->index(rows - 1, column));
    if (last.isValid() && viewport()->rect().intersects(last))
        m_model->fetchMore({});
}

void DataGrid::setFollowingPaused(bool paused)
{
    m_followingPaused = paused;
    if (!paused && m_query && m_query->isActive())
        followQueryRow(m_query->row());
}

void DataGrid::followQueryRow(int row)
{
    if (m_syncing || m_followingPaused || !m_model)
        return;
    if (row < 0 || row >= m_model->rowCount()) {
        verticalHeader()->viewport()->update();
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < m_model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void DataGrid::modelWasReset()
{
    if (!m_model)
        return;
    QStringList fields;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        fields << fieldName(c);
        setColumnHidden(c, m_hiddenFields.contains(fields.last()));
    }
    if (!fields.isEmpty() && fields == m_widthFields) {
        for (int c = 0; c < fields.size(); ++c)
            horizontalHeader()->resizeSection(c, m_widths.at(c));
        m_fitPending = false;
    } else if (!fields.isEmpty()) {
        fitColumns();
        m_fitPending = m_model->rowCount() > 0 && m_model->canFetchMore({});
    }
    if (m_query && m_query->isActive() && m_query->row() >= 0)
        followQueryRow(m_query->row());
    columnsReset();
}

void DataGrid::rememberWidths()
{
    if (!m_model || m_model->columnCount() == 0)
        return;   // a closed query: keep what the open one had
    m_widthFields.clear();
    m_widths.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_widthFields << m_model->headerData(c, Qt::Horizontal).toString();
        m_widths << horizontalHeader()->sectionSize(c);
    }
}

void DataGrid::fitColumns()
{
    // Each column as wide as its title and the rows read so far, within
    // limits; the user resizes from there.
    QHeaderView *titles = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int width = qMax(titles->sectionSizeHint(c), sizeHintForColumn(c));
        titles->resizeSection(c, qBound(MinColumnWidth, width, MaxFittedWidth));
    }
}

} // namespace korvo
