#pragma once

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

namespace korvo {

class GridCellEditor;

// One column of a GridTableView: the field it shows and how it is edited.
// The object name is the column's component name.
class GridColumn : public QObject
{
    Q_OBJECT

public:
    GridColumn(const QString &name, const QString &fieldName, QObject *parent = nullptr);
    ~GridColumn() override;

    QString fieldName() const { return m_field; }

    QString caption;
    bool editable = false;
    bool visible = true;
    int width = 80;
    int minWidth = 0;       // 0: no minimum beyond the grid's own
    bool fixedWidth = false; // kept at its width when the columns are fitted

    // The editor kind of its cells (owned); null for the plain line editor.
    void setEditor(std::unique_ptr<GridCellEditor> editor);
    const GridCellEditor *editor() const { return m_editor.get(); }

    // Runs before the value reaches the field: DisplayValue may be changed,
    // Error set with ErrorText refuses the value.
    std::function<void(QVariant &DisplayValue, QString &ErrorText, bool &Error)> onValidate;
    // The editor's button, with its index.
    std::function<void(int AButtonIndex)> onButtonClick;
    // What an empty cell of a row proposes, painted in grey italics (role
    // Qt::DisplayRole) with its tooltip (Qt::ToolTipRole); a null or empty
    // value paints nothing. Asked only for the cells painted, so it may be lazy.
    std::function<QVariant(int row, int role)> placeholder;

public Q_SLOTS:
    void buttonClicked();

Q_SIGNALS:
    // After the button-click handler ran (the grid refreshes its editor).
    void buttonHandled();

private:
    QString m_field;
    std::unique_ptr<GridCellEditor> m_editor;
};

} // namespace korvo
