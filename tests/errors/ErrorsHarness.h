#pragma once

// What the error-window tests share: a hostdb database playing the host,
// "Data_Base" attached to it, and the boxes that open recorded instead of
// waiting for a person: the error box's memo text for each run of it,
// plain boxes in MessageBox's history.

#include "errors/U_Erro.h"
#include "hostdb/testing/TempHostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>

class ErrorsHarness
{
public:
    explicit ErrorsHarness(hostdb::TempHostDb::Data data = hostdb::TempHostDb::Data::Small)
        : host(data)
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(host.driver());
        korvo::MessageBox::clearHistory();
        korvo::MessageBox::setAnswerer([](const korvo::MessageBox::Shown &) { return QMessageBox::Ok; });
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

    ~ErrorsHarness()
    {
        korvo::MessageBox::setDialogRunner({});
        korvo::MessageBox::setAnswerer({});
        database.detach();
    }

    // The statements the host saw whose text holds part.
    QList<hostdb::ObservedStatement> statementsWith(const QString &part) const
    {
        QList<hostdb::ObservedStatement> found;
        for (const hostdb::ObservedStatement &s : host.statements())
            if (s.text.contains(part, Qt::CaseInsensitive))
                found << s;
        return found;
    }

    hostdb::TempHostDb host;
    korvo::Database database;
    korvo::Application app;
    QStringList boxTexts;   // memo of each error box run, CR LF lines
    QStringList windows;    // other modal windows run
    std::function<void(QDialog *)> onDialog;
};
