#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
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
    removeTranslators();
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

QStringList LanguageDispatcher::catalogues(int language)
{
    QString suffix;
    switch (language) {
    case 2: suffix = QStringLiteral("_es.qm"); break;
    case 3: suffix = QStringLiteral("_en.qm"); break;
    default: return {};
    }
    const QDir dir(QStringLiteral(":/i18n"));
    QStringList files;
    const QStringList names = dir.entryList({u'*' + suffix}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        files << dir.filePath(name);
    return files;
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

void LanguageDispatcher::removeTranslators()
{
    for (const auto &translator : m_translators) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator.get());
    }
    m_translators.clear();
}

void LanguageDispatcher::install()
{
    removeTranslators();
    const QStringList files = catalogues(m_language);
    m_loaded = m_language == 1;
    if (files.isEmpty() || !QCoreApplication::instance())
        return;
    bool all = true;
    for (const QString &file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(file)) {
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(std::move(translator));
        } else {
            all = false;
        }
    }
    m_loaded = all;
}

} // namespace korvo
