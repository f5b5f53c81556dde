#pragma once

#include <QIcon>
#include <QSize>

class QToolButton;
class QWidget;

namespace korvo {

// How a flat ("speed") button looks: raised only under the mouse, and
// leaving the focus where it was unless its window says otherwise.
struct SpeedButtonLook
{
    Qt::ToolButtonStyle caption = Qt::ToolButtonTextBesideIcon;
    bool navyBold = false;               // the caption bold, in navy
    QSize iconSize = {};                 // invalid: the style's
    QSize minimumSize = {};              // invalid: none
    QSize fixedSize = {};                // valid: exactly this size
    Qt::FocusPolicy focus = Qt::NoFocus;   // speed buttons never take the focus
};

// The framework windows' command buttons: the glyph above a bold navy
// caption, at least 65 x 26.
inline constexpr SpeedButtonLook commandButtonLook{.caption = Qt::ToolButtonTextUnderIcon,
                                                  .navyBold = true,
                                                  .iconSize = QSize(16, 16),
                                                  .minimumSize = QSize(65, 26)};

// Every flat button of the module is made here: a child of parent named
// name, showing glyph in the given look. Its caption, hint and handler are
// the caller's.
QToolButton *speedButton(QWidget *parent, const QString &name, const QIcon &glyph = {},
                         const SpeedButtonLook &look = {});

} // namespace korvo
