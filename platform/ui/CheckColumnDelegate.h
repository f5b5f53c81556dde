#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace korvo {

// A check-box column of a grid over a query: the cell shows a check box,
// ticked when its value reads as the ticked value ("1" by default); a click
// on the cell or Space toggles it through the toggle callback, which writes
// the field (edit, set, post) however its owner keeps the data. No editor
// opens.
class CheckColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using Toggle = std::function<void(int row)>;

    CheckColumnDelegate(Toggle toggle, QObject *parent = nullptr);

    QString tickedValue = QStringLiteral("1");
    QString untickedValue = QStringLiteral("0");

    bool isTicked(const QVariant &value) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    Toggle m_toggle;
};

} // namespace korvo
