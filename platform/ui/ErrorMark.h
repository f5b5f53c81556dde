#pragma once

class QLineEdit;
class QString;

namespace korvo {

// Marks an edit box whose text was refused: the error icon at its start,
// the reason as the icon's tooltip. Unmarked again with refused false.
void markRefused(QLineEdit *edit, bool refused, const QString &why);

} // namespace korvo
