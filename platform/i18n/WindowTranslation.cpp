#include "platform/i18n/WindowTranslation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace korvo {

WindowTranslation::WindowTranslation(QWidget *window, std::function<void()> retranslate)
    : QObject(window), m_retranslate(std::move(retranslate))
{
    window->installEventFilter(this);
    this->retranslate();
}

void WindowTranslation::retranslate()
{
    ++m_count;
    for (const Tracked &text : std::as_const(m_tracked))
        apply(text);
    if (m_retranslate)
        m_retranslate();
}

void WindowTranslation::track(QObject *object, const char *property, const char *context, const QString &source)
{
    m_tracked.append({object, property, context, source.toUtf8()});
    apply(m_tracked.constLast());
}

void WindowTranslation::apply(const Tracked &text)
{
    if (text.object)
        text.object->setProperty(text.property.constData(),
                                 QCoreApplication::translate(text.context.constData(), text.source.constData()));
}

bool WindowTranslation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

} // namespace korvo
