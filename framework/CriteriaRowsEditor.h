#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace korvo {
class Query;
}

namespace korvo::filter {

// One panel of the criteria editor: the controls of one criteria row, in tab
// order connector, field, operator, first value, second value.
class CriteriaRowPanel : public QFrame
{
    Q_OBJECT

public:
    explicit CriteriaRowPanel(QWidget *parent = nullptr);

    QComboBox *DBComboBox3;   // CONECTOR
    QComboBox *DBComboBox1;   // CAMPO
    QComboBox *DBComboBox2;   // OPERADOR
    QLineEdit *DBEdit1;       // VALOR1
    QLineEdit *DBEdit2;       // VALOR2

    void setFieldNames(const QStringList &names);
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    // The field list's width in a row that wide: the designed 192, less
    // what the row lacks for every control to fit beside the others.
    static int fieldListWidthFor(int rowWidth);
    // Where the field list starts in a row.
    static int fieldListLeft();
    // The operator list's width: as designed, or its widest word's in the
    // user's language (the connector list's too, which fieldListLeft counts).
    static int operatorListWidth();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool m_current = false;
};

// A repeating-panel editor over the criteria table: one panel per row, each
// control bound to its row's column. What the user changes goes into the
// row (moving to another row posts the one left); what the table changes
// shows in the panels. The current panel is the table's current row.
class CriteriaRowsEditor : public QScrollArea
{
    Q_OBJECT

public:
    // The columns the panel controls edit, in the table's column order.
    static const QStringList &columns();

    explicit CriteriaRowsEditor(QWidget *parent = nullptr);

    void setQuery(korvo::Query *query);
    korvo::Query *query() const;

    // The items of every panel's field list.
    void setFieldNames(const QStringList &names);

    int panelCount() const { return int(m_panels.size()); }
    CriteriaRowPanel *panel(int row) const;
    CriteriaRowPanel *currentPanel() const;

    // Writes a column of a row as its control would.
    void write(int row, const QString &column, const QString &text);

    // Rows visible without scrolling.
    static constexpr int visibleRows = 8;
    // The width the rows have: the view's, beside the scroll bar.
    int rowWidth() const;

Q_SIGNALS:
    // The rows were laid out to a new width (headings follow them).
    void rowWidthChanged(int width);
    // The user picked another operator in the current row.
    void operatorChanged();
    // The user clicked or entered a value edit of the current row.
    void value1Entered();
    void value2Entered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void refresh(int row);
    void showCurrent(int row);
    int rowOf(QObject *control) const;
    CriteriaRowPanel *addPanel();

    QPointer<korvo::Query> m_query;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<CriteriaRowPanel *> m_panels;
    QStringList m_fieldNames;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace korvo::filter
