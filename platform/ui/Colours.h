#pragma once

#include <QColor>

class QWidget;

namespace korvo {

// The module's few colours, named once.
namespace colours {
// Captions of the tool bars' buttons, names shown beside a code, the error
// window's text.
inline constexpr QColor navy{0x00, 0x00, 0x80};
// A selected row of the grids (the original's "Windows Standard" sheet).
inline constexpr QColor selection{0x0A, 0x24, 0x6A};
} // namespace colours

// A widget that paints its own white background (the strips at the top of
// the windows, the filter's panel, the error window).
void paintWhite(QWidget *widget);

} // namespace korvo
