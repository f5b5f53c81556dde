#pragma once

#include <QString>
#include <QStringView>

namespace contracts {

// Longest stretch of a contract file that a message quotes whole.
inline constexpr qsizetype shownLength = 200;

// A piece of a contract file as a message quotes it: cut after shownLength
// characters with "…", so a runaway token cannot bury the message, and
// control characters escaped (\0, \t, \xHH), so a NUL cannot end the
// message where it is read as a C string.
QString shown(QStringView text);

} // namespace contracts
