#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QTableView;

namespace korvo {

// The footer row under a grid: a summary line from its left edge, and one
// summary text per column, drawn centred under its column and following
// the column's width and the view's horizontal scrolling.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    void setLineText(const QString &text);
    QString lineText() const { return m_line; }

    void setText(int column, const QString &text);
    QString text(int column) const;
    bool isEmpty() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QTableView> m_view;
    QString m_line;
    QHash<int, QString> m_texts;
};

} // namespace korvo
