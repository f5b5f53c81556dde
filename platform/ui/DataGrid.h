#pragma once

#include "platform/ui/GridView.h"

#include <QSet>

namespace korvo {

// Read-only data grid bound to a Query.
//
// One column per field, titled with the field name; rows are fetched as the
// grid shows them. The grid's current row is the query's current row, both
// ways. Columns are as wide as their titles and first rows, can be resized
// and hidden; both are remembered by field name: hidden columns stay hidden
// when the query reopens until it closes, and widths stay across a reopen
// with the same fields (a search or a sort).
class DataGrid : public GridView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumnVisible(int column, bool visible) override;

protected:
    void queryChanged() override;
    void columnsAboutToReset() override;
    void columnsReset() override;
    void rowsRead() override;
    void queryClosed() override;

private:
    // Widths from the titles and the first row, or every row read.
    enum class FitTo { FirstRow, RowsRead };
    void fitColumns(FitTo rows);

    QSet<QString> m_hiddenFields;
    bool m_fitPending = false;
    // The fields the columns show, and the widths the user left them at.
    QStringList m_layoutFields;
    QStringList m_widthFields;
    QList<int> m_widths;
};

} // namespace korvo
