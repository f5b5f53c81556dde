#include "platform/i18n/ClerkLocale.h"

#include "platform/i18n/LanguageDispatcher.h"

#include <QKeySequence>

namespace korvo {

QLocale clerkLocale()
{
    const LanguageDispatcher *dispatcher = LanguageDispatcher::main();
    return LanguageDispatcher::locale(dispatcher ? dispatcher->activeLanguage() : 1);
}

QString clerkNumber(qlonglong count)
{
    return clerkLocale().toString(count);
}

QString clerkNumber(double value, int decimals)
{
    return clerkLocale().toString(value, 'f', decimals);
}

QString keyName(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

} // namespace korvo
