#pragma once

// The module on a hostdb database as the host runs it: "Data_Base" attached
// to it, the exception hook recording what it is handed, and message boxes
// recorded and answered OK instead of shown. The window harnesses build on it.

#include "hostdb/testing/TempHostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

struct ModuleHarness
{
    explicit ModuleHarness(hostdb::TempHostDb::Data data = hostdb::TempHostDb::Data::Small)
        : host(data)
    {
        korvo::MessageBox::installAsErrorBox();
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(host.driver());
        app.setExceptionHook([this](std::exception_ptr error) { errors << korvo::Application::messageOf(error); });
        korvo::MessageBox::clearHistory();
        korvo::MessageBox::setAnswerer([](const korvo::MessageBox::Shown &) { return QMessageBox::Ok; });
    }

    ~ModuleHarness()
    {
        korvo::MessageBox::setDialogRunner({});
        korvo::MessageBox::setAnswerer({});
        database.detach();
    }

    ModuleHarness(const ModuleHarness &) = delete;
    ModuleHarness &operator=(const ModuleHarness &) = delete;

    // The statements the host saw whose text holds part, in order.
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
    QStringList errors;   // the messages of what reached the exception hook
};
