#include "platform/ui/GridColumn.h"

#include "platform/app/Guard.h"
#include "platform/ui/GridCellEditor.h"

namespace korvo {

GridColumn::GridColumn(const QString &name, const QString &fieldName, QObject *parent)
    : QObject(parent), m_field(fieldName)
{
    setObjectName(name);
}

GridColumn::~GridColumn() = default;

void GridColumn::setEditor(std::unique_ptr<GridCellEditor> editor)
{
    m_editor = std::move(editor);
}

void GridColumn::buttonClicked()
{
    // A handler that stopped (a cancelled pick ends in a silent abort)
    // changed nothing: the open editor keeps what is being typed.
    if (onButtonClick && !guarded([this] { onButtonClick(0); }))
        return;
    Q_EMIT buttonHandled();
}

} // namespace korvo
