#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace korvo {

class Query;

// An edit box bound to one field of a query's current row. The text typed
// reaches the field when the box loses the focus (the query is put in edit
// state for it); then exited() is sent.
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setField(Query *query, const QString &fieldName);
    Query *query() const { return m_query; }
    QString fieldName() const { return m_field; }

    // Writes a pending text into the field now; false when that failed.
    bool writeBack();

Q_SIGNALS:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();

    QPointer<Query> m_query;
    QString m_field;
    bool m_typed = false;
};

// A label showing one field of a query's current row.
class DBText : public QLabel
{
    Q_OBJECT

public:
    explicit DBText(QWidget *parent = nullptr);
    void setField(Query *query, const QString &fieldName);

private:
    void refresh();

    QPointer<Query> m_query;
    QString m_field;
};

// Connects a query's changes of its current row to a refresh.
void followCurrentRow(Query *query, QObject *receiver, std::function<void()> refresh);

} // namespace korvo
