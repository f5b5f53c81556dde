#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

namespace korvo {

class Query;

// Table model over a Query: one column per field, rows fetched as the view
// scrolls (canFetchMore/fetchMore). A value shows as Application::textOf
// writes it, numbers right-aligned; the edit role gives the value itself.
// Editing a cell puts the query in Edit state on that row and sets the
// field; moving to another row posts it.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryModel(Query *query, QObject *parent = nullptr);

    Query *query() const;
    void setEditableFields(const QStringList &fieldNames);  // none by default
    // Title of a field's column; the field name when none is set.
    void setFieldCaption(const QString &fieldName, const QString &caption);
    // Tells the views that the titles changed (a language switch: fields
    // without a caption of their own are titled in the user's language).
    void retitle();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Rows read per fetchMore() call of the view.
    static constexpr int batchSize = 256;

    // Rows an open query reads (in batches) before the views hear of its
    // reset: the page a grid on screen shows (0, the default: the one row
    // the open read). Told of one row and then of the rest, a grid lays its rows out
    // twice (a scroll bar that goes and comes back) and paints them twice.
    void setRowsAtReset(int rows);

    // Posts the row being edited, for the grid when its current row changes.
    // A failure goes to the exception hook and gives false; the row then
    // stays as the query left it.
    bool postPending();

private:
    void resetFromQuery();
    void readRowsAtReset();
    bool isInside(const QModelIndex &index) const;

    QPointer<Query> m_query;
    QStringList m_editable;
    QHash<QString, QString> m_captions;   // by upper-cased field name
    int m_rows = 0;      // rows announced to views
    int m_columns = 0;
    int m_busy = 0;      // inside a change the views are being told of
    int m_rowsAtReset = 0;
};

} // namespace korvo
