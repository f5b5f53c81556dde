#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QList>
#include <QString>

class QTableView;

namespace korvo {

// One column of a data-bound table view: the field it shows, its caption and
// width (0: it takes the rest of the view).
struct CaptionedColumn
{
    QString name;
    QString field;
    QString caption;
    int width = 0;
};

// A query model seen through captions: listed fields get their caption with
// a centred header, and the fields the columns do not list are hidden by
// apply(). Values show as the query model writes them.
class CaptionedColumns : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit CaptionedColumns(QList<CaptionedColumn> columns, QObject *parent = nullptr);

    const QList<CaptionedColumn> &columns() const { return m_columns; }
    // Renames a field's column (a language change).
    void setCaption(const QString &field, const QString &caption);
    // The source column of a field, -1 when the source has none.
    int sourceColumn(const QString &field) const;

    // Shows the source through this model in view: the columns' widths, the
    // unlisted fields hidden (again after every reset of the source).
    void apply(QTableView *view);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const CaptionedColumn *columnAt(int section) const;
    void layOut(QTableView *view);

    QList<CaptionedColumn> m_columns;
};

} // namespace korvo
