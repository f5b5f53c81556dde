#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <iterator>

namespace korvo {

namespace {
QPointer<LanguageDispatcher> s_main;

// Qt's own texts the module's catalogues rename, listed so that lupdate
// keeps them: menus show the Enter key as users know it, not "Return".
[[maybe_unused]] constexpr const char *renamedQtTexts[] = {QT_TRANSLATE_NOOP("QShortcut", "Return")};

// The languages, by the host's number from 1. A site adds one with a row
// here (and NumOfLanguages) and its catalogues, translations/<area>_<code>.ts
// for every area (the Spanish ones are the model).
struct Language
{
    const char *name;
    const char *code;          // the catalogues' suffix
    const char *qtCatalogue;   // Qt's own; none for English, Qt's source language
    QLocale::Language language;
    QLocale::Territory territory;
};

constexpr Language languages[] = {
    // The host's users are Brazilian.
    {"Portuguese", "pt", "qtbase_pt_BR", QLocale::Portuguese, QLocale::Brazil},
    {"Spanish", "es", "qtbase_es", QLocale::Spanish, QLocale::Spain},
    {"English", "en", nullptr, QLocale::English, QLocale::UnitedStates},
};
static_assert(std::size(languages) == LanguageDispatcher::NumOfLanguages);

const Language &languageOf(int number)
{
    return languages[number >= 1 && number <= LanguageDispatcher::NumOfLanguages ? number - 1 : 0];
}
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
    QStringList names;
    for (const Language &language : languages)
        names << QLatin1String(language.name);
    return names;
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

QLocale LanguageDispatcher::locale(int language)
{
    const Language &l = languageOf(language);
    return QLocale(l.language, l.territory);
}

QStringList LanguageDispatcher::catalogues(int language)
{
    const QString suffix = u'_' + QLatin1String(languageOf(language).code) + QStringLiteral(".qm");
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

QString LanguageDispatcher::qtCatalogue(int language)
{
    const char *catalogue = languageOf(language).qtCatalogue;
    return catalogue ? QLatin1String(catalogue) : QString();
}

QString LanguageDispatcher::qtTranslationsPath()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool LanguageDispatcher::qtCatalogueLoaded() const
{
    return m_qtLoaded;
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

bool LanguageDispatcher::installCatalogue(const QString &file, const QString &directory)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, directory))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
    return true;
}

void LanguageDispatcher::install()
{
    removeTranslators();
    const QString qt = qtCatalogue(m_language);
    const QStringList files = catalogues(m_language);
    m_qtLoaded = qt.isEmpty();
    m_loaded = files.isEmpty();
    if (!QCoreApplication::instance())
        return;
    // Qt searches the translator installed last first: the module's
    // catalogues go after Qt's, so the module's wording wins.
    if (!qt.isEmpty())
        m_qtLoaded = installCatalogue(qt, qtTranslationsPath());
    bool all = true;
    for (const QString &file : files)
        all = installCatalogue(file, {}) && all;
    m_loaded = all;
}

} // namespace korvo
