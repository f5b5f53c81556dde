#include "platform/report/PreviewSaveButton.h"

#include "platform/i18n/ClerkFileDialog.h"
#include "platform/report/Report.h"
#include "platform/ui/Command.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardIcons.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>

namespace korvo {

namespace {

void saveReport(QDialog &dialog, Report &report)
{
    QFileDialog files(&dialog, QCoreApplication::translate("PreviewSaveButton", "Salvar relatório"));
    files.setObjectName(QStringLiteral("SaveReportDialog"));
    speakClerksLanguage(files);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    files.setNameFilters({QCoreApplication::translate("PreviewSaveButton", "Documento PDF (*.pdf)")});
    files.setDefaultSuffix(QStringLiteral("pdf"));
    files.selectFile(defaultPdfName(report.documentTitle()));
    if (MessageBox::execDialog(&files) != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    report.saveAsPdf(files.selectedFiles().constFirst());
}

} // namespace

QString defaultPdfName(const QString &title)
{
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|]+"));
    QString name = title;
    name.replace(unfit, QStringLiteral(" "));
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("relatorio") : name) + QStringLiteral(".pdf");
}

QAction *addPreviewSaveButton(QDialog &dialog, Report &report, std::function<void()> beforeSaving)
{
    // Beside the print button, which ends the preview's tool bar.
    auto *bar = dialog.findChild<QToolBar *>();
    QAction *save = addCommand(bar ? static_cast<QWidget *>(bar) : &dialog,
                               {.name = QStringLiteral("SaveReport"),
                                .text = QCoreApplication::translate("PreviewSaveButton", "Salvar"),
                                .shortcuts = {QKeySequence(QKeySequence::Save)}},
                               [&dialog, &report, beforeSaving] {
                                   if (beforeSaving)
                                       beforeSaving();
                                   saveReport(dialog, report);
                               });
    save->setIcon(standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(QCoreApplication::translate("PreviewSaveButton", "Salvar o relatório em um arquivo PDF"));
    return save;
}

} // namespace korvo
