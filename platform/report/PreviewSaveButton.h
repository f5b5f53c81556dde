#pragma once

#include <QString>

class QAction;
class QPrintPreviewDialog;

namespace korvo {

class Report;

// The print preview's save button: it asks for a file name (a PDF, the
// report's title by default) and writes the report there. Qt's preview
// dialog only prints.
//
// The file dialog runs through MessageBox::execDialog, so tests answer it.
// A file that cannot be written ends in the report's own error.
QAction *addPreviewSaveButton(QPrintPreviewDialog &dialog, Report &report);

// The name the save dialog offers: the title, without characters a file
// name cannot hold, with ".pdf".
QString defaultPdfName(const QString &title);

} // namespace korvo
