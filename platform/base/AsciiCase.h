#pragma once

#include <QString>

namespace korvo {

// Case change of the letters a-z and A-Z only; accented letters stay. For
// keywords and names the module looks for in statements and field lists,
// and for texts the host stores upper-cased that way.
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

} // namespace korvo
