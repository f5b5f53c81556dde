#include "platform/i18n/WindowTranslation.h"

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
    if (m_retranslate)
        m_retranslate();
}

bool WindowTranslation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

} // namespace korvo
