#pragma once

#include <QString>

#include <functional>

class QAction;
class QDialog;

namespace korvo {

class Report;

// The print preview's save button: it asks for a file name (a PDF, the
// report's document title by default) and writes the report there. It goes
// at the end of the preview's tool bar.
//
// The file dialog runs through MessageBox::execDialog, so tests answer it.
// A file that cannot be written ends in the report's own error.
// beforeSaving runs first (the preview finishes laying out its pages, which
// read the same data set).
QAction *addPreviewSaveButton(QDialog &dialog, Report &report, std::function<void()> beforeSaving = {});

// The name the save dialog offers: the title, without characters a file
// name cannot hold, with ".pdf".
QString defaultPdfName(const QString &title);

} // namespace korvo
