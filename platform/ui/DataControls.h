#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace korvo {

class Query;

// An edit box bound to one field of a query's current row. The text typed
// reaches the field when the box loses the focus to another control of its
// window (the query is put in edit state for it); then exited() is sent.
// Esc puts the field's value back while there is typing to undo; only an
// Esc with nothing to undo reaches the window.
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setField(Query *query, const QString &fieldName);
    Query *query() const { return m_query; }
    QString fieldName() const { return m_field; }

    // Checks typed text before it reaches the field (value null for an empty
    // box; the check may change it). With error set the text stays in the
    // box, marked, the field keeps its value, and errorText goes to the
    // exception hook.
    std::function<void(QVariant &value, QString &errorText, bool &error)> onValidate;

    // Writes a pending text into the field now; false when it was refused.
    bool writeBack();
    // Typing that has not reached the field yet.
    bool hasTyping() const { return m_typed; }
    // Drops the typing: the box shows the field's value again.
    void revert();

Q_SIGNALS:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    QPointer<Query> m_query;
    QString m_field;
    bool m_typed = false;
    bool m_checking = false;
};

// A label showing one field of a query's current row. A text wider than
// the label ends in "…" at a character boundary and shows whole in its
// tooltip.
class DBText : public QLabel
{
    Q_OBJECT

public:
    explicit DBText(QWidget *parent = nullptr);
    void setField(Query *query, const QString &fieldName);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fit();

    QPointer<Query> m_query;
    QString m_field;
    QString m_full;
};

// Connects a query's changes of its current row to a refresh.
void followCurrentRow(Query *query, QObject *receiver, std::function<void()> refresh);

} // namespace korvo
