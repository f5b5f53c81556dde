#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace korvo {

namespace {
QPointer<LanguageDispatcher> s_main;

// Qt's own texts the module's catalogues rename, listed so that lupdate
// keeps them: menus show the Enter key as users know it, not "Return".
[[maybe_unused]] constexpr const char *renamedQtTexts[] = {QT_TRANSLATE_NOOP("QShortcut", "Return")};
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
    default: suffix = QStringLiteral("_pt.qm"); break;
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

QString LanguageDispatcher::qtCatalogue(int language)
{
    switch (language) {
    case 2: return QStringLiteral("qtbase_es");
    case 3: return {};
    default: return QStringLiteral("qtbase_pt_BR");   // the host's users are Brazilian
    }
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
