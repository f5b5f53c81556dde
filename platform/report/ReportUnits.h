#pragma once

#include <QtGlobal>

// Report units: the screen pixel of the original report designer, 96 to the
// inch. Every band and printable is laid out in these units; the renderer
// scales the painter from them to the device, so positions stay what the
// layout says on paper, in the preview and in a PDF alike.
//
// An A4 page with 10 mm margins is 718 units across in portrait and 1047
// in landscape.
namespace korvo::reportunits {

inline constexpr qreal perInch = 96.0;

inline constexpr qreal fromMm(qreal mm)
{
    return mm * perInch / 25.4;
}

inline constexpr qreal toMm(qreal units)
{
    return units * 25.4 / perInch;
}

} // namespace korvo::reportunits
