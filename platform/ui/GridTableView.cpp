#include "platform/ui/GridTableView.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/GridCellEditor.h"
#include "platform/ui/Colours.h"
#include "platform/ui/ErrorMark.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QToolTip>

namespace korvo {

// Opens each column's own editor kind, runs the validator on the way to the
// field and keeps the editor when the focus goes elsewhere.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(GridTableView *view)
        : QStyledItemDelegate(view), m_view(view) {}

    QPointer<QWidget> open;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        GridColumn *column = m_view->columnAt(index.column());
        QWidget *editor = column && column->editor() ? column->editor()->create(parent, column)
                                                     : QStyledItemDelegate::createEditor(parent, option, index);
        if (column)
            connect(column, &GridColumn::buttonHandled, editor, [this] { m_view->refreshEditor(); });
        const_cast<GridDelegate *>(this)->open = editor;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        GridColumn *column = m_view->columnAt(index.column());
        if (column && column->editor())
            column->editor()->setValue(editor, index.data(Qt::EditRole));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        m_view->validateAndSet(editor, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &given, const QModelIndex &index) const override
    {
        // The current cell of an editable column stands out of its selected
        // row: light, framed in the selection's colour, so the clerk sees
        // where typing goes.
        QStyleOptionViewItem option = given;
        const bool current = index == m_view->currentIndex() && m_view->columnAt(index.column())
            && m_view->columnAt(index.column())->editable;
        if (current) {
            option.state &= ~QStyle::State_Selected;
            painter->fillRect(option.rect, Qt::white);
        }
        const QString placeholder = placeholderOf(index, Qt::DisplayRole);
        if (placeholder.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
        } else {
            QStyleOptionViewItem shown = option;
            initStyleOption(&shown, index);
            shown.text = placeholder;
            shown.font.setItalic(true);
            const QColor grey(Qt::darkGray);
            shown.palette.setColor(QPalette::Text, grey);
            shown.palette.setColor(QPalette::HighlightedText, grey.lighter(150));
            const QWidget *widget = option.widget;
            QStyle *style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
        }
        if (current) {
            painter->save();
            painter->setPen(QPen(colours::selection, 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
        QStyle::StandardPixmap mark;
        if (index == m_view->errorCell()) {
            mark = QStyle::SP_MessageBoxCritical;
        } else if (m_view->query() && m_view->columnAt(index.column())
                   && m_view->columnAt(index.column())->editable
                   && m_view->query()->rowUpdateStatus(index.row()) != Query::UpdateStatus::Unmodified) {
            // A change kept in the cache that the database has not taken yet.
            mark = QStyle::SP_MessageBoxWarning;
        } else {
            return;
        }
        const int side = qMin(option.rect.height() - 2, 14);
        const QRect at(option.rect.right() - side - 2, option.rect.top() + (option.rect.height() - side) / 2,
                       side, side);
        standardIcon(mark).paint(painter, at);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        const QString tip = event->type() == QEvent::ToolTip ? placeholderOf(index, Qt::ToolTipRole) : QString();
        if (tip.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), tip, view->viewport());
        return true;
    }

    // The column's proposal for an empty cell; empty when the cell has a value.
    QString placeholderOf(const QModelIndex &index, int role) const
    {
        const GridColumn *column = m_view->columnAt(index.column());
        if (!column || !column->placeholder || !index.data(Qt::DisplayRole).toString().isEmpty())
            return {};
        QString text;
        guarded([&] { text = column->placeholder(index.row(), role).toString(); });
        return text;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (event->type() == QEvent::KeyPress && editor && m_view->onEditKeyDown) {
            auto *press = static_cast<QKeyEvent *>(event);
            int key = press->key();
            GridTableView &view = *m_view;
            guarded([&] {
                view.onEditKeyDown(view, view.columnAt(view.currentIndex().column()), editor, key,
                                   press->modifiers());
            });
            if (key == 0)
                return true;
        }
        // An edit in progress is kept while another widget has the focus.
        if (event->type() == QEvent::FocusOut)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    GridTableView *m_view;
};

GridTableView::GridTableView(QWidget *parent)
    : GridView(parent), m_delegate(new GridDelegate(this)), m_footer(new GridFooter(this, this))
{
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(8);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->hide();
    setStyleSheetColours(GridStyleSheet::windowsStandard());
}

GridTableView::~GridTableView() = default;

GridColumn *GridTableView::addColumn(const QString &name, const QString &fieldName, const QString &caption)
{
    auto *column = new GridColumn(name, fieldName, this);
    column->caption = caption;
    m_columns << column;
    columnsReset();
    return column;
}

GridColumn *GridTableView::column(const QString &name) const
{
    for (GridColumn *c : m_columns)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

GridColumn *GridTableView::columnAt(int modelColumn) const
{
    const QString field = fieldName(modelColumn);
    if (field.isEmpty())
        return nullptr;
    for (GridColumn *c : m_columns)
        if (c->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

int GridTableView::modelColumn(const GridColumn *column) const
{
    return column ? fieldColumn(column->fieldName()) : -1;
}

void GridTableView::setColumnsFitted(bool fitted)
{
    m_fitted = fitted;
    applyColumnWidths();
}

void GridTableView::setStyleSheetColours(const GridStyleSheet &sheet)
{
    m_sheet = sheet;
    sheet.applyTo(this);
    QPalette footer = m_footer->palette();
    footer.setColor(QPalette::Window, sheet.footer);
    footer.setColor(QPalette::WindowText, sheet.footerText);
    m_footer->setPalette(footer);
    m_footer->setFont(sheet.font);
}

void GridTableView::columnsReset()
{
    QueryModel *model = queryModel();
    if (!model)
        return;
    QStringList editable;
    for (GridColumn *c : std::as_const(m_columns)) {
        model->setFieldCaption(c->fieldName(), c->caption);
        if (c->editable)
            editable << c->fieldName();
    }
    model->setEditableFields(editable);
    applyColumnWidths();
}

void GridTableView::setColumnVisible(int column, bool visible)
{
    if (GridColumn *described = columnAt(column)) {
        described->visible = visible;
        applyColumnWidths();
    }
}

void GridTableView::applyColumnWidths()
{
    QueryModel *model = queryModel();
    if (!model || model->columnCount() == 0)
        return;
    QHeaderView *header = horizontalHeader();
    QList<int> shown;   // model columns in the order of the described columns
    QList<int> placed;  // the same with the hidden described ones, for the order
    for (GridColumn *c : std::as_const(m_columns)) {
        const int at = modelColumn(c);
        if (at < 0)
            continue;
        placed << at;
        if (c->visible)
            shown << at;
    }
    for (int c = 0; c < model->columnCount(); ++c)
        setColumnHidden(c, !shown.contains(c));
    for (int visual = 0; visual < placed.size(); ++visual) {
        const int from = header->visualIndex(placed.at(visual));
        if (from != visual)
            header->moveSection(from, visual);
    }

    int fixed = 0;
    int flexible = 0;
    for (int c : std::as_const(shown)) {
        const GridColumn *column = columnAt(c);
        if (!m_fitted || column->fixedWidth)
            fixed += qMax(column->width, column->minWidth);
        else
            flexible += column->width;
    }
    const int room = qMax(0, viewport()->width() - fixed);
    for (int c : std::as_const(shown)) {
        const GridColumn *column = columnAt(c);
        int width = qMax(column->width, column->minWidth);
        if (m_fitted && !column->fixedWidth && flexible > 0)
            width = qMax(qMax(column->minWidth, 20), room * column->width / flexible);
        header->resizeSection(c, width);
    }
}

int GridTableView::focusedRowIndex() const
{
    return currentRow();
}

void GridTableView::setFocusedRowIndex(int row)
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    while (row >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    row = qBound(0, row, m->rowCount() - 1);
    if (m->rowCount() == 0 || !leaveEditFor(row))
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : modelColumn(m_columns.value(0));
    setCurrentIndex(m->index(row, qMax(0, column)));
}

QWidget *GridTableView::activeEditor() const
{
    return state() == EditingState ? m_delegate->open.data() : nullptr;
}

bool GridTableView::finishEdit()
{
    QWidget *editor = activeEditor();
    if (!editor)
        return true;
    m_refused = false;
    commitData(editor);
    if (m_refused) {
        m_refused = false;
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool GridTableView::enterValue(int row, GridColumn *column, const QVariant &value)
{
    QAbstractItemModel *m = model();
    const QModelIndex at = m ? m->index(row, modelColumn(column)) : QModelIndex();
    if (!at.isValid() || !column->editable || !leaveEditFor(row))
        return false;
    setCurrentIndex(at);
    if (!edit(at, AllEditTriggers, nullptr))
        return false;
    QWidget *editor = activeEditor();
    if (!editor)
        return false;
    if (column->editor())
        column->editor()->setValue(editor, value);
    else
        editor->metaObject()->userProperty().write(editor, value);
    return finishEdit();
}

bool GridTableView::leaveEditFor(int row)
{
    return row == currentRow() || finishEdit();
}

void GridTableView::refreshEditor()
{
    if (QWidget *editor = activeEditor())
        m_delegate->setEditorData(editor, currentIndex());
    viewport()->update();
}

bool GridTableView::validateAndSet(QWidget *editor, const QModelIndex &index)
{
    GridColumn *column = columnAt(index.column());
    QVariant value = column && column->editor()
        ? column->editor()->value(editor)
        : editor->metaObject()->userProperty().read(editor);
    if (column && column->onValidate) {
        QString errorText;
        bool error = false;
        const bool ran = guarded([&] { column->onValidate(value, errorText, error); });
        if (!ran || error) {
            m_refused = true;
            m_errorCell = index;
            markRefused(qobject_cast<QLineEdit *>(editor), true, errorText);
            viewport()->update();
            if (error) {
                const QString text = errorText;
                handleException(std::make_exception_ptr(Error(text)));
            }
            return false;
        }
    }
    m_errorCell = QPersistentModelIndex();
    markRefused(qobject_cast<QLineEdit *>(editor), false, QString());
    model()->setData(index, value, Qt::EditRole);
    viewport()->update();
    return true;
}

void GridTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_refused) {
        // The refused value stays in the open editor; the row does not move.
        m_refused = false;
        editor->setFocus();
        return;
    }
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_errorCell = QPersistentModelIndex();
    // Tab and Enter in the editor move along the row in Qt; here they finish
    // the edit and nothing else unless the edit-key hook decided.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    GridView::closeEditor(editor, hint);
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current.row() != previous.row()) {
        finishEdit();
        m_errorCell = QPersistentModelIndex();
        // The row is posted before the cursor moves, so a failing save is
        // reported for the row that was left and the move still happens.
        if (Query *q = query(); q && q->isActive()
            && (q->state() == Query::State::Edit || q->state() == Query::State::Insert))
            guarded([q] { q->post(); });
    }
    GridView::currentChanged(current, previous);
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    GridColumn *column = columnAt(currentIndex().column());
    if (state() != EditingState && column && column->editable && currentIndex().isValid()) {
        if (event->key() == Qt::Key_F3 && column->editor()) {
            // The click key works on the focused cell without opening it.
            event->accept();
            column->buttonClicked();
            return;
        }
        if (event->key() == Qt::Key_Delete && edit(currentIndex(), EditKeyPressed, event)) {
            if (QWidget *editor = activeEditor())
                QApplication::sendEvent(editor, event);
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!finishEdit()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    GridView::keyPressEvent(event);
}

void GridTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.row() != currentRow() && !finishEdit()) {
        event->accept();
        return;
    }
    GridView::mousePressEvent(event);
}

void GridTableView::setFooterText(const QString &text)
{
    if (text == m_footer->lineText())
        return;
    m_footer->setLineText(text);
    showFooter(m_footerKept || !m_footer->isEmpty());
}

void GridTableView::setFooterKept(bool kept)
{
    m_footerKept = kept;
    showFooter(kept || !m_footer->isEmpty());
}

void GridTableView::showFooter(bool shown)
{
    // The rows give room to the line only when it comes or goes: a new text
    // must not lay the whole grid out again.
    if (m_footer->isHidden() == shown) {
        m_footer->setHidden(!shown);
        updateGeometries();
    }
}

QString GridTableView::footerText() const
{
    return m_footer->lineText();
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    GridView::resizeEvent(event);
    applyColumnWidths();
}

void GridTableView::updateGeometries()
{
    GridView::updateGeometries();
    placeFooter();
}

void GridTableView::placeFooter()
{
    const QMargins margins = viewportMargins();
    const int height = m_footer->isHidden() ? 0 : fontMetrics().height() + 8;
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (height == 0)
        return;
    const QRect view = viewport()->geometry();
    m_footer->setGeometry(frameWidth(), view.bottom() + 1, width() - 2 * frameWidth(), height);
    m_footer->raise();
}

} // namespace korvo
