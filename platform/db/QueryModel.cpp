#include "platform/db/QueryModel.h"

#include "platform/i18n/FieldCaption.h"

#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/db/FieldConversion.h"
#include "platform/db/Query.h"

namespace korvo {

QueryModel::QueryModel(Query *query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{
    if (!query)
        return;
    // The query tells what changed; the model keeps its own counts so views
    // see every change announced in order.
    connect(query, &Query::aboutToResetRows, this, [this] {
        ++m_busy;
        beginResetModel();
    });
    connect(query, &Query::rowsReset, this, [this] {
        readRowsAtReset();
        m_rows = m_query ? m_query->fetchedCount() : 0;
        m_columns = m_query ? m_query->fieldCount() : 0;
        endResetModel();
        --m_busy;
    });
    connect(query, &Query::rowsFetched, this, [this](int, int last) {
        // Rows read while the query reopens come with the reset.
        if (m_busy > 0 || last < m_rows)
            return;
        ++m_busy;
        beginInsertRows({}, m_rows, last);
        m_rows = last + 1;
        endInsertRows();
        --m_busy;
    });
    connect(query, &Query::aboutToInsertRow, this, [this](int row) {
        ++m_busy;
        beginInsertRows({}, row, row);
    });
    connect(query, &Query::rowInserted, this, [this](int) {
        ++m_rows;
        endInsertRows();
        --m_busy;
    });
    connect(query, &Query::aboutToRemoveRow, this, [this](int row) {
        ++m_busy;
        beginRemoveRows({}, row, row);
    });
    connect(query, &Query::rowRemoved, this, [this](int) {
        --m_rows;
        endRemoveRows();
        --m_busy;
    });
    connect(query, &Query::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows && m_columns > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1));
    });
    connect(query, &Query::rowsChanged, this, [this](int first, int last) {
        last = qMin(last, m_rows - 1);
        if (first >= 0 && first <= last && m_columns > 0)
            Q_EMIT dataChanged(index(first, 0), index(last, m_columns - 1));
    });
    connect(query, &QObject::destroyed, this, &QueryModel::resetFromQuery);
    m_rows = query->fetchedCount();
    m_columns = query->fieldCount();
}

bool QueryModel::isInside(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && !index.parent().isValid()
        && index.row() < m_rows && index.column() < m_columns;
}

Query *QueryModel::query() const { return m_query; }

void QueryModel::setEditableFields(const QStringList &fieldNames)
{
    m_editable = fieldNames;
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {});
}

void QueryModel::setFieldCaption(const QString &fieldName, const QString &caption)
{
    m_captions.insert(fieldName.toUpper(), caption);
    if (m_columns > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void QueryModel::retitle()
{
    if (m_columns > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!m_query || !isInside(index))
        return {};
    switch (role) {
    case Qt::EditRole:
        return m_query->rowValue(index.row(), index.column());
    case Qt::DisplayRole:
        // Every grid shows values as the module writes them (and as its
        // listings print them): dates as dd/mm/yyyy, numbers without an
        // exponent.
        return Application::textOf(m_query->rowValue(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        if (isNumericType(m_query->rowValue(index.row(), index.column()).metaType()))
            // As an int, which views read as the alignment: the flags type
            // would be registered with Qt from this library, and a host that
            // unloads the module and loads it again would find Qt's type
            // registry pointing into the copy that is gone.
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_query)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns)
            return {};
        // A field without a caption of its own is titled by its name in the
        // user's language; the name itself is what statements still use.
        const QString name = m_query->fieldName(section);
        const auto caption = m_captions.constFind(name.toUpper());
        return caption != m_captions.constEnd() ? *caption : fieldCaption(name);
    }
    return section + 1;
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    if (!m_query || !isInside(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (m_editable.contains(m_query->fieldName(index.column()), Qt::CaseInsensitive))
        result |= Qt::ItemIsEditable;
    return result;
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Query *query = m_query;
    // Called from the view's editor: no exception may cross the event loop.
    return guarded([&] {
        if (!query->moveTo(index.row()))
            throw SilentAbort();
        query->edit();
        query->setValue(query->fieldName(index.column()), value);
    });
}

bool QueryModel::canFetchMore(const QModelIndex &parent) const
{
    // Not while a change is being announced: whoever listens then would see
    // rows inserted in the middle of it.
    return m_busy == 0 && !parent.isValid() && m_query && m_query->canFetchMore();
}

void QueryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Query *query = m_query;
    guarded([&] { query->fetchMore(batchSize); });
}

void QueryModel::setRowsAtReset(int rows)
{
    m_rowsAtReset = rows;
}

void QueryModel::readRowsAtReset()
{
    Query *query = m_query;
    if (!query || !query->isActive() || query->isUniDirectional() || !query->canFetchMore())
        return;
    // Rows read here come with the reset (the views are not told of them
    // one by one while it is under way), in the view's batches, as the
    // view would read them after it.
    guarded([&] {
        while (query->fetchedCount() < m_rowsAtReset && query->canFetchMore())
            query->fetchMore(batchSize);
    });
}

bool QueryModel::postPending()
{
    if (!m_query)
        return true;
    Query *query = m_query;
    // A save its after-post handler makes counts as the post's.
    return guarded([&] { raiseFromHandlers([&] { query->post(); }); });
}

void QueryModel::resetFromQuery()
{
    beginResetModel();
    m_rows = m_query ? m_query->fetchedCount() : 0;
    m_columns = m_query ? m_query->fieldCount() : 0;
    endResetModel();
}

} // namespace korvo
