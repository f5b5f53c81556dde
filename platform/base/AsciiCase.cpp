#include "platform/base/AsciiCase.h"

namespace korvo {

namespace {

QString shiftLetters(const QString &text, char16_t from, char16_t to, int shift)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= from && u <= to)
            c = QChar(char16_t(u + shift));
    }
    return out;
}

} // namespace

QString asciiUpper(const QString &text)
{
    return shiftLetters(text, u'a', u'z', int(u'A') - int(u'a'));
}

QString asciiLower(const QString &text)
{
    return shiftLetters(text, u'A', u'Z', int(u'a') - int(u'A'));
}

} // namespace korvo
