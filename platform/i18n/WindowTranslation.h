#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korvo {

// The per-window translation component: retranslates its window's captions
// and hints whenever the language dispatcher switches the language (Qt's
// LanguageChange), and once when it is made.
//
//   m_translation = new WindowTranslation(this, [this] { retranslateUi(); });
class WindowTranslation : public QObject
{
    Q_OBJECT

public:
    WindowTranslation(QWidget *window, std::function<void()> retranslate);

    void retranslate();
    int retranslations() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_retranslate;
    int m_count = 0;
};

} // namespace korvo
