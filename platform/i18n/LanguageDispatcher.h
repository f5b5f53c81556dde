#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QTranslator;

namespace korvo {

// The module's language dispatcher: 1 Portuguese (the source language of
// every text), 2 Spanish, 3 English.
//
// Setting the active language installs the module's Qt translator for it
// (none for Portuguese); Qt then sends LanguageChange to every window, and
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

    // The compiled catalogue of a language (":/i18n/rumenlink_es.qm"...),
    // empty for Portuguese.
    static QString catalogue(int language);
    // True when the active language's catalogue is installed (always true
    // for Portuguese).
    bool catalogueLoaded() const;

    // The dispatcher windows link to: the data module's, while it lives.
    static LanguageDispatcher *main();
    void makeMain();

Q_SIGNALS:
    void activeLanguageChanged(int language);

private:
    void install();

    int m_language = 1;
    std::unique_ptr<QTranslator> m_translator;
    bool m_loaded = true;
};

} // namespace korvo
