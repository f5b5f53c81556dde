#pragma once

// What the widget benchmarks share: a hostdb database playing the host with
// "Data_Base" attached to it, and a main() that runs offscreen unless told
// otherwise.

#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// A hostdb database made for a benchmark, open under a connection name of
// its own (several sizes can stand side by side).
struct BenchDatabase
{
    QTemporaryDir dir;
    QSqlDatabase host;

    BenchDatabase(const hostdb::CreateOptions &options, const QString &connection)
    {
        hostdb::createDatabase(dir.path(), options);
        hostdb::registerDriver();
        host = QSqlDatabase::addDatabase(hostdb::driverName(), connection);
        host.setDatabaseName(dir.path());
        if (!host.open())
            qFatal("cannot open the bench database: %s", qPrintable(host.lastError().text()));
    }

    ~BenchDatabase()
    {
        const QString name = host.connectionName();
        host.close();
        host = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // "Data_Base", as the module finds the host's connection.
    std::unique_ptr<korvo::Database> attach() const
    {
        auto database = std::make_unique<korvo::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->attach(host.driver());
        return database;
    }

    // A statement run straight through the driver, reading rows rows of
    // columns fields: what the code under test reads, without that code.
    void readBare(const QString &sql, int rows = 1, int columns = 1) const
    {
        QSqlQuery q(host);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            qFatal("direct statement failed: %s", qPrintable(q.lastError().text()));
        for (int read = 0; read < rows && q.next(); ++read) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
        }
    }

    static hostdb::CreateOptions suppliers(int count)
    {
        hostdb::CreateOptions options;
        options.extraSuppliers = count;
        return options;
    }
};

// Generated suppliers, the module's application object and "Data_Base".
struct BenchHost : BenchDatabase
{
    std::unique_ptr<korvo::Application> app = std::make_unique<korvo::Application>();
    std::unique_ptr<korvo::Database> database = attach();

    explicit BenchHost(int suppliers)
        : BenchDatabase(BenchDatabase::suppliers(suppliers), QStringLiteral("bench-host"))
    {
    }

    ~BenchHost()
    {
        database->detach();
        database.reset();
        app.reset();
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
    return 0;
}
