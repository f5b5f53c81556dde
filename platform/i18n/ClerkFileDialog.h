#pragma once

class QFileDialog;

namespace korvo {

// Qt's own file dialog in the user's language where no catalogue can help:
// Qt writes an entry's modification date in the system's locale ("17 Dec
// 2026" on a machine left in English); the details view shows it as the
// user's language writes dates instead. Qt's texts that its catalogue lacks
// come from the module's own (translations/qtgaps_*.ts).
void speakClerksLanguage(QFileDialog &dialog);

} // namespace korvo
