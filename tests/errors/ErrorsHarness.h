#pragma once

// What the error-window tests share: the module on a hostdb database
// (ModuleHarness) with nothing caught before the error window, and the boxes
// that open recorded instead of waiting for a person: the error box's memo
// text for each run of it, plain boxes in MessageBox's history.

#include "errors/U_Erro.h"
#include "tests/ModuleHarness.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>

class ErrorsHarness : public ModuleHarness
{
public:
    explicit ErrorsHarness(hostdb::TempHostDb::Data data = hostdb::TempHostDb::Data::Small)
        : ModuleHarness(data)
    {
        // What escapes goes where it goes without the module: the plain box.
        app.clearExceptionHook();
        korvo::MessageBox::setDialogRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<TF_Erro *>(dialog))
                boxTexts << box->memoText();
            else
                windows << dialog->objectName();
            if (onDialog)
                onDialog(dialog);   // it ends the dialog itself
            else
                dialog->accept();
            return dialog->result();
        });
        host.clearStatements();
    }

    QStringList boxTexts;   // memo of each error box run, CR LF lines
    QStringList windows;    // other modal windows run
    std::function<void(QDialog *)> onDialog;
};
