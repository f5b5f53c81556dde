#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QTableView;

namespace korvo {

// The footer row under a table view: one summary text per column, drawn
// under its column and following the column's width and the view's
// horizontal scrolling. Place it right below the view.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    void setText(int column, const QString &text);
    QString text(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QTableView> m_view;
    QHash<int, QString> m_texts;
};

} // namespace korvo
