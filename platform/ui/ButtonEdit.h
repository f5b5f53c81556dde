#pragma once

#include "platform/ui/GridCellEditor.h"

#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>

class QAction;

namespace korvo {

// A line editor with one button at its right. The click key presses the
// button; the clear key empties the text.
class ButtonLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ButtonLineEdit(const QIcon &icon, QWidget *parent = nullptr);

    QAction *button() const { return m_button; }
    void setClickKey(int key) { m_clickKey = key; }
    void setClearKey(int key) { m_clearKey = key; }

Q_SIGNALS:
    void buttonClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_button;
    int m_clickKey = Qt::Key_F3;
    int m_clearKey = Qt::Key_Delete;
};

// Editor kind of a column whose cells are edited as a ButtonLineEdit; its
// button runs the column's button-click handler.
class ButtonEditKind : public GridCellEditor
{
public:
    explicit ButtonEditKind(QIcon icon = {}) : m_icon(std::move(icon)) {}

    QWidget *create(QWidget *parent, GridColumn *column) const override;
    void setValue(QWidget *editor, const QVariant &value) const override;
    QVariant value(const QWidget *editor) const override;

    // The picture the button shows when none is given: a small magnifier.
    static QIcon defaultIcon();

private:
    QIcon m_icon;
};

} // namespace korvo
