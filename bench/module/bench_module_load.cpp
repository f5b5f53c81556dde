// Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/default/bench/module/bench_module_load

#include "hostdb/testing/TempHostDb.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

namespace {

using DBSyncFn = void (*)(int, void *, int);
using ExFn = void (*)(int, unsigned char);
using LibExitFn = void (*)();

hostdb::TempHostDb *host = nullptr;

void addSessionRows()
{
    host->exec(QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                              "values ('*BDE*LANGUAGE', '2', 1)"));
    host->exec(QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                              "values ('*BDE*DEFAULT COMPANY', '1', 2)"));
}

// dlopen (the load hook: contracts, windows, data module) until DBSync can
// be called; the unload is not timed.
void BM_LoadUntilFirstExport(benchmark::State &state)
{
    for (auto _ : state) {
        void *module = dlopen(KORVO_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(module, "DBSync"));
        benchmark::DoNotOptimize(dbSync);
        state.PauseTiming();
        if (!module || !dbSync) {
            state.SkipWithError("cannot load the module");
            break;
        }
        reinterpret_cast<LibExitFn>(dlsym(module, "LibExit"))();
        dlclose(module);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadUntilFirstExport)->Unit(benchmark::kMillisecond);

// DBSync alone on a loaded module: the hand-off read and deleted.
void BM_DBSync(benchmark::State &state)
{
    void *module = dlopen(KORVO_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        state.SkipWithError("cannot load the module");
        return;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(module, "DBSync"));
    for (auto _ : state) {
        state.PauseTiming();
        addSessionRows();
        state.ResumeTiming();
        dbSync(0, host->driver(), 0);
    }
    reinterpret_cast<LibExitFn>(dlsym(module, "LibExit"))();
    dlclose(module);
}
BENCHMARK(BM_DBSync)->Unit(benchmark::kMillisecond);

// A whole host session: load, DBSync, the modeless window, LibExit, unload.
void BM_WholeSession(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        addSessionRows();
        state.ResumeTiming();
        void *module = dlopen(KORVO_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            state.SkipWithError("cannot load the module");
            break;
        }
        reinterpret_cast<DBSyncFn>(dlsym(module, "DBSync"))(0, host->driver(), 0);
        reinterpret_cast<ExFn>(dlsym(module, "Ex_F_ParametrosRumenlink"))(0, 0);
        QCoreApplication::processEvents();
        reinterpret_cast<LibExitFn>(dlsym(module, "LibExit"))();
        dlclose(module);
    }
}
BENCHMARK(BM_WholeSession)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    hostdb::TempHostDb database(hostdb::TempHostDb::Data::Small);
    host = &database;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host = nullptr;
    return 0;
}
