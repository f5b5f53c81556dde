#pragma once

#include <QIcon>
#include <QStyle>

namespace korvo {

// The application style's standard icon, decoded once: the style reads its
// picture files again on every call, which costs more than building the
// window that shows them.
QIcon standardIcon(QStyle::StandardPixmap which);

} // namespace korvo
