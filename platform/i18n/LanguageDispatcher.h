#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace korvo {

// The module's language dispatcher: 1 Portuguese (the source language of
// every text), 2 Spanish, 3 English.
//
// Setting the active language installs Qt's own translations for it (the
// standard buttons, the print preview, the file dialogs: Brazilian
// Portuguese and Spanish from the system's Qt translations) and then the
// module's catalogues, one per area, so the module's texts win where both
// speak. Qt then sends LanguageChange to every window, and each window's
// WindowTranslation retranslates it. The translators are the module's own
// and go with the dispatcher.
class LanguageDispatcher : public QObject
{
    Q_OBJECT

public:
    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    static constexpr int NumOfLanguages = 3;
    static QStringList langNames();       // "Portuguese", "Spanish", "English"

    int activeLanguage() const;
    // A number outside 1..3 selects 1, the source language every window has.
    void setActiveLanguage(int language);
    QString language() const;             // name of the active language
    // How a language writes numbers and dates (pt_BR, es_ES, en_US).
    static QLocale locale(int language);

    // The compiled catalogues of a language (":/i18n/<area>_es.qm"...);
    // Portuguese, the source language, has only those that rename Qt's own
    // texts (the key names of shortcuts) or fill what Qt's catalogue lacks.
    static QStringList catalogues(int language);
    // True when every catalogue of the active language is installed.
    bool catalogueLoaded() const;

    // Qt's own catalogue of a language ("qtbase_pt_BR"...), empty for
    // English, Qt's source language; and the folder it is read from.
    static QString qtCatalogue(int language);
    static QString qtTranslationsPath();
    // True when Qt's catalogue of the active language is installed (always
    // true for English).
    bool qtCatalogueLoaded() const;

    // The dispatcher windows link to: the data module's, while it lives.
    static LanguageDispatcher *main();
    void makeMain();

Q_SIGNALS:
    void activeLanguageChanged(int language);

private:
    void install();
    bool installCatalogue(const QString &file, const QString &directory);
    void removeTranslators();

    int m_language = 1;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    bool m_loaded = true;
    bool m_qtLoaded = true;
};

} // namespace korvo
