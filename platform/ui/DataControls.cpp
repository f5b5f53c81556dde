#include "platform/ui/DataControls.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"

namespace korvo {

namespace {

QString currentText(Query *query, const QString &field)
{
    if (!query || !query->isActive() || query->row() < 0 || query->fieldIndex(field) < 0)
        return {};
    return query->value(field).toString();
}

} // namespace

void followCurrentRow(Query *query, QObject *receiver, std::function<void()> refresh)
{
    QObject::connect(query, &Query::opened, receiver, refresh);
    QObject::connect(query, &Query::closed, receiver, refresh);
    QObject::connect(query, &Query::rowsReset, receiver, refresh);
    QObject::connect(query, &Query::currentRowChanged, receiver, refresh);
    QObject::connect(query, &Query::rowInserted, receiver, refresh);
    QObject::connect(query, &Query::stateChanged, receiver, refresh);
    QObject::connect(query, &Query::rowChanged, receiver, refresh);
    QObject::connect(query, &Query::rowsChanged, receiver, refresh);
}

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

void DBEdit::setField(Query *query, const QString &fieldName)
{
    m_query = query;
    m_field = fieldName;
    followCurrentRow(query, this, [this] { refresh(); });
    refresh();
}

void DBEdit::refresh()
{
    if (!m_typed)
        setText(currentText(m_query, m_field));
}

bool DBEdit::writeBack()
{
    if (!m_typed || !m_query)
        return true;
    Query *query = m_query;
    const QString text = this->text();
    m_typed = false;
    const bool written = guarded([&] {
        if (query->state() == Query::State::Browse)
            query->edit();
        query->setValue(m_field, text.isEmpty() ? QVariant() : QVariant(text));
    });
    // A text the field cannot take gives way to the stored value again, so
    // what shows beside it (a name read for it) still matches.
    if (!written)
        refresh();
    return written;
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (writeBack())
        Q_EMIT exited();
}

DBText::DBText(QWidget *parent)
    : QLabel(parent)
{
}

void DBText::setField(Query *query, const QString &fieldName)
{
    m_query = query;
    m_field = fieldName;
    followCurrentRow(query, this, [this] { refresh(); });
    refresh();
}

void DBText::refresh()
{
    setText(currentText(m_query, m_field));
}

} // namespace korvo
