#pragma once

#include <QLocale>
#include <QString>

class QKeySequence;

namespace korvo {

// How the user's language writes numbers, dates and key names in texts:
// Brazilian Portuguese (the language when no dispatcher is set), Spanish of
// Spain, English of the United States. The process's own default locale is
// the host's and is left alone.
QLocale clerkLocale();

// A count or a score in the user's language: "33.335", "0,77" in
// Portuguese; decimals as given (a count has none).
QString clerkNumber(qlonglong count);
QString clerkNumber(double value, int decimals);

// A key as Qt writes it in the user's language ("Ctrl+Enter",
// "Control+Enter" in Spanish), the same form the menus show beside their
// items: write a key in a tooltip or message through this, never by hand.
QString keyName(const QKeySequence &key);

} // namespace korvo
