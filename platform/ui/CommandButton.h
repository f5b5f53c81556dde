#pragma once

class QAbstractButton;
class QAction;

namespace korvo {

// Which of its command's texts a button shows.
enum class ButtonCaption {
    Text,       // the command's caption, as its menu item shows it
    IconText    // its icon text: the button words it otherwise ("&OK" for the menu's "OK")
};

// Makes button one more route to command: a click triggers it, and the
// button follows the command's enabled state and caption. Hiding the button
// hides the command: its menu item goes and its shortcut no longer fires.
void performs(QAbstractButton *button, QAction *command, ButtonCaption caption = ButtonCaption::Text);

} // namespace korvo
