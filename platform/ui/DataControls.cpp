#include "platform/ui/DataControls.h"

#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorMark.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace korvo {

namespace {

QString currentText(Query *query, const QString &field)
{
    if (!query || !query->isActive() || query->row() < 0 || query->fieldIndex(field) < 0)
        return {};
    return Application::textOf(query->value(field));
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
    if (!m_typed || !m_query || m_checking)
        return !m_typed;
    const QScopedValueRollback checking(m_checking, true);
    Query *query = m_query;
    QVariant value = text().isEmpty() ? QVariant() : QVariant(text());
    if (onValidate) {
        QString errorText;
        bool error = false;
        const bool ran = guarded([&] { onValidate(value, errorText, error); });
        if (!ran || error) {
            markRefused(this, true, errorText);
            if (error)
                handleException(std::make_exception_ptr(Error(errorText)));
            return false;
        }
    }
    markRefused(this, false, QString());
    m_typed = false;
    const bool written = guarded([&] {
        if (query->state() == Query::State::Browse)
            query->edit();
        query->setValue(m_field, value);
    });
    // A text the field cannot take gives way to the stored value again, so
    // what shows beside it (a name read for it) still matches.
    refresh();
    return written;
}

void DBEdit::revert()
{
    m_typed = false;
    markRefused(this, false, QString());
    refresh();
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A dialog or menu opened over the window takes the focus for a while
    // only; the typing is checked when the user moves on, not before.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (writeBack()) {
        Q_EMIT exited();
        return;
    }
    // A refused text keeps the box, as a refused cell keeps its editor.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_typed)
            setFocus(Qt::OtherFocusReason);
    });
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_typed) {
        revert();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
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
    m_full = currentText(m_query, m_field);
    fit();
}

void DBText::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void DBText::fit()
{
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}

} // namespace korvo
