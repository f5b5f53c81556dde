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
    if (onButtonClick)
        guarded([this] { onButtonClick(0); });
    Q_EMIT buttonHandled();
}

} // namespace korvo
