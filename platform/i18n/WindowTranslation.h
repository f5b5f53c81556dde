#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace korvo {

// The per-window translation component: retranslates its window's captions
// and hints whenever the language dispatcher switches the language (Qt's
// LanguageChange), and once when it is made.
//
//   m_translation = new WindowTranslation(this, [this] { retranslateUi(); });
//
// A window whose texts are set where its controls are made can instead
// hand each text over once, with the property it goes to:
//
//   m_translation->track(button, "text", "SearchDialog", u"&Cancela"_s);
class WindowTranslation : public QObject
{
    Q_OBJECT

public:
    WindowTranslation(QWidget *window, std::function<void()> retranslate);

    void retranslate();
    int retranslations() const { return m_count; }

    // Sets a text property of object to source translated in context, now
    // and on every language change.
    void track(QObject *object, const char *property, const char *context, const QString &source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tracked
    {
        QPointer<QObject> object;
        QByteArray property;
        QByteArray context;
        QByteArray source;
    };
    static void apply(const Tracked &text);

    std::function<void()> m_retranslate;
    QList<Tracked> m_tracked;
    int m_count = 0;
};

} // namespace korvo
