#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace korvo {

// The module's language dispatcher: 1 Portuguese (the source language of
// every text), 2 Spanish, 3 English.
//
// Setting the active language installs the module's Qt translators for it,
// one per catalogue of the module's areas (none for Portuguese); Qt then sends LanguageChange to every window, and
// each window's WindowTranslation retranslates it. The translator is the
// module's own and goes with the dispatcher.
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

    // The compiled catalogues of a language (":/i18n/<area>_es.qm"...),
    // none for Portuguese.
    static QStringList catalogues(int language);
    // True when every catalogue of the active language is installed (always
    // true for Portuguese).
    bool catalogueLoaded() const;

    // The dispatcher windows link to: the data module's, while it lives.
    static LanguageDispatcher *main();
    void makeMain();

Q_SIGNALS:
    void activeLanguageChanged(int language);

private:
    void install();
    void removeTranslators();

    int m_language = 1;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    bool m_loaded = true;
};

} // namespace korvo
