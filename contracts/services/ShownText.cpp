/*
 * Prepares contract text for quoting in messages by cutting it first and escaping it second, so
 * escapes can make the result longer than shownLength.
 */
#include "contracts/services/ShownText.h"

namespace contracts {

QString shown(QStringView text)
{
    bool cut = text.size() > shownLength;
    if (cut) {
        // With a high surrogate as the 200th code unit, 199 are kept.
        qsizetype keep = shownLength;
        // Never half a surrogate pair.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text = text.first(keep);
    }
    QString out;
    out.reserve(text.size() + (cut ? 1 : 0));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            out += QStringLiteral("\\0");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (cut)
        out += QChar(0x2026);   // …
    return out;
}

} // namespace contracts
