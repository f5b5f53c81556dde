#pragma once

// What the widget benchmarks share: a hostdb database of generated suppliers
// playing the host with "Data_Base" attached to it, and a main() that runs
// offscreen unless told otherwise.

#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

struct BenchHost
{
    QTemporaryDir dir;
    QSqlDatabase host;
    std::unique_ptr<korvo::Application> app;
    std::unique_ptr<korvo::Database> database;

    explicit BenchHost(int suppliers)
    {
        hostdb::CreateOptions options;
        options.extraSuppliers = suppliers;
        hostdb::createDatabase(dir.path(), options);
        hostdb::registerDriver();
        host = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("bench-host"));
        host.setDatabaseName(dir.path());
        if (!host.open())
            qFatal("cannot open the bench database: %s", qPrintable(host.lastError().text()));
        app = std::make_unique<korvo::Application>();
        database = std::make_unique<korvo::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->attach(host.driver());
    }

    ~BenchHost()
    {
        database->detach();
        database.reset();
        app.reset();
        host.close();
    }
};

// The fixture is made before the runs and released after them, before the
// application object goes.
inline int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &makeFixture,
                               const std::function<void()> &releaseFixture)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    makeFixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseFixture();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-host"));
    return 0;
}
