#pragma once

#include <QVariant>

class QWidget;

namespace korvo {

class GridColumn;

// The kind of editor a grid column opens in its cells. A column without one
// edits with the plain line editor of Qt; other kinds (a button edit, a check
// box) plug in here without the grid knowing them.
class GridCellEditor
{
public:
    virtual ~GridCellEditor() = default;

    virtual QWidget *create(QWidget *parent, GridColumn *column) const = 0;
    virtual void setValue(QWidget *editor, const QVariant &value) const = 0;
    virtual QVariant value(const QWidget *editor) const = 0;
};

} // namespace korvo
