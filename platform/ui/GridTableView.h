#pragma once

#include "platform/ui/GridView.h"
#include "platform/ui/GridStyleSheet.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

namespace korvo {

class GridColumn;
class GridDelegate;
class GridFooter;

// An editable grid table view over a Query, with described columns.
//
// Only the described columns show, in the order they were added, titled by
// their captions. A cell's value goes through its column's validator before
// it reaches the field: a refused value raises the error with its text,
// marks the cell with an error icon and keeps the editor open, so the row
// does not move. Leaving a row posts it. An edit in progress survives the
// grid losing the focus. Rows are never inserted or deleted here.
class GridTableView : public GridView
{
    Q_OBJECT

public:
    explicit GridTableView(QWidget *parent = nullptr);
    ~GridTableView() override;

    // Adds a column (the view owns it). Fields without a column are hidden.
    GridColumn *addColumn(const QString &name, const QString &fieldName, const QString &caption);
    QList<GridColumn *> columns() const { return m_columns; }
    GridColumn *column(const QString &name) const;
    GridColumn *columnAt(int modelColumn) const;
    int modelColumn(const GridColumn *column) const;   // -1 when its field is not read

    // A banded view lays its columns out in bands; the listing report reads
    // the flag to choose its layout.
    bool isBanded() const { return m_banded; }
    void setBanded(bool banded) { m_banded = banded; }

    // The columns with a fixed width keep it; the rest share what is left.
    void setColumnsFitted(bool fitted);
    bool columnsFitted() const { return m_fitted; }
    // Re-lays the columns out after their widths changed.
    void applyColumnWidths();
    // Takes the columns' captions, editability and widths again.
    void updateColumns() { columnsReset(); }
    // Shows or hides a described column (its visible flag).
    void setColumnVisible(int column, bool visible) override;

    void setStyleSheetColours(const GridStyleSheet &sheet);
    GridStyleSheet styleSheetColours() const { return m_sheet; }

    // The edit-key hook: every key of a cell editor passes here first; set
    // Key to 0 to take it.
    std::function<void(GridTableView &Sender, GridColumn *AItem, QWidget *AEdit, int &Key,
                       Qt::KeyboardModifiers Shift)>
        onEditKeyDown;

    // Focused row in the view's order (-1 when empty). Moving it finishes
    // the cell edit first; a refused value keeps the focus where it is.
    int focusedRowIndex() const;
    void setFocusedRowIndex(int row);

    // Hands the open editor's value to its field (through the validator).
    // False when the value was refused; the editor then stays open.
    bool finishEdit();
    QWidget *activeEditor() const;
    // Types value into a cell as a user would: the cell becomes current, its
    // editor opens with the value, and the edit finishes (through the
    // validator). False when the cell cannot be edited or the value was
    // refused (the editor then stays open with it).
    bool enterValue(int row, GridColumn *column, const QVariant &value);
    // The cell marked by the last refused value, invalid when none.
    QModelIndex errorCell() const { return m_errorCell; }

    // The footer row under the rows (summaries): a line of text, or texts
    // under the columns (footer()->setText). Hidden while empty unless kept.
    void setFooterText(const QString &text);
    QString footerText() const;
    GridFooter *footer() const { return m_footer; }
    // Keeps the row's room while its text is still to come, so the rows do
    // not move (and paint again) when it arrives; a grid whose footer is
    // always shown keeps it for good.
    void setFooterKept(bool kept);

protected:
    void columnsReset() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    friend class GridDelegate;
    bool validateAndSet(QWidget *editor, const QModelIndex &index);
    // Shows a refusal on the open editor itself, or takes it off.
    bool leaveEditFor(int row);
    void refreshEditor();
    void placeFooter();
    void showFooter(bool shown);

    QList<GridColumn *> m_columns;
    GridDelegate *m_delegate;
    GridStyleSheet m_sheet;
    GridFooter *m_footer;
    QPersistentModelIndex m_errorCell;
    bool m_refused = false;
    bool m_footerKept = false;
    bool m_fitted = true;
    bool m_banded = false;
};

} // namespace korvo
