#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace korvo {

namespace {
QPointer<LanguageDispatcher> s_main;
}

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
}

LanguageDispatcher::~LanguageDispatcher()
{
    if (m_translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
}

QStringList LanguageDispatcher::langNames()
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

int LanguageDispatcher::activeLanguage() const
{
    return m_language;
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > NumOfLanguages)
        language = 1;
    const bool changed = language != m_language;
    m_language = language;
    install();
    if (changed)
        Q_EMIT activeLanguageChanged(m_language);
}

QString LanguageDispatcher::language() const
{
    return langNames().at(m_language - 1);
}

QString LanguageDispatcher::catalogue(int language)
{
    switch (language) {
    case 2: return QStringLiteral(":/i18n/rumenlink_es.qm");
    case 3: return QStringLiteral(":/i18n/rumenlink_en.qm");
    default: return {};
    }
}

bool LanguageDispatcher::catalogueLoaded() const
{
    return m_loaded;
}

LanguageDispatcher *LanguageDispatcher::main()
{
    return s_main.data();
}

void LanguageDispatcher::makeMain()
{
    s_main = this;
}

void LanguageDispatcher::install()
{
    if (m_translator) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    const QString file = catalogue(m_language);
    m_loaded = file.isEmpty();
    if (file.isEmpty() || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(file)) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
        m_loaded = true;
    }
}

} // namespace korvo
