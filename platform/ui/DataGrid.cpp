#include "platform/ui/DataGrid.h"

#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/GridTextDelegate.h"

#include <QHeaderView>

namespace korvo {

namespace {

constexpr int MinColumnWidth = 40;
constexpr int MaxFittedWidth = 320;

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : GridView(parent)
{
    horizontalHeader()->setMinimumSectionSize(MinColumnWidth / 2);
    horizontalHeader()->setStretchLastSection(true);
    setItemDelegate(new GridTextDelegate(this));
}

DataGrid::~DataGrid() = default;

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

void DataGrid::queryChanged()
{
    m_hiddenFields.clear();
    m_layoutFields.clear();
    m_widthFields.clear();
    m_widths.clear();
}

void DataGrid::queryClosed()
{
    m_hiddenFields.clear();
}

void DataGrid::columnsAboutToReset()
{
    // The query may already hold its new fields: the widths belong to the
    // fields the columns showed.
    if (m_layoutFields.isEmpty())
        return;   // a closed query: keep what the open one had
    m_widthFields = m_layoutFields;
    m_widths.clear();
    for (int c = 0; c < m_layoutFields.size(); ++c)
        m_widths << horizontalHeader()->sectionSize(c);
}

void DataGrid::columnsReset()
{
    QueryModel *model = queryModel();
    m_layoutFields.clear();
    for (int c = 0; c < model->columnCount(); ++c) {
        m_layoutFields << fieldName(c);
        setColumnHidden(c, m_hiddenFields.contains(m_layoutFields.last()));
    }
    if (m_layoutFields.isEmpty())
        return;
    if (m_layoutFields == m_widthFields) {
        for (int c = 0; c < m_widths.size(); ++c)
            horizontalHeader()->resizeSection(c, m_widths.at(c));
        m_fitPending = false;
    } else {
        fitColumns(FitTo::FirstRow);
        m_fitPending = model->rowCount() > 0 && model->canFetchMore({});
    }
}

void DataGrid::rowsRead()
{
    // Widths from the first page of rows, not from the single row read at
    // open.
    if (m_fitPending) {
        m_fitPending = false;
        fitColumns(FitTo::RowsRead);
    }
}

void DataGrid::fitColumns(FitTo rows)
{
    // Each column as wide as its title and the rows measured, within
    // limits; the user resizes from there. A (re)opened query is measured
    // by its first row, whatever page came with it, so the columns do not
    // change with how much the grid shows.
    QHeaderView *titles = horizontalHeader();
    QueryModel *model = queryModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        int content = 0;
        if (rows == FitTo::RowsRead)
            content = sizeHintForColumn(c);
        else if (model->rowCount() > 0)
            content = sizeHintForIndex(model->index(0, c)).width() + (showGrid() ? 1 : 0);
        const int width = qMax(titles->sectionSizeHint(c), content);
        titles->resizeSection(c, qBound(MinColumnWidth, width, MaxFittedWidth));
    }
}

} // namespace korvo
