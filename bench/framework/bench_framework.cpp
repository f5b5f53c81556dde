// Re-sorting a list window by a title click, until the first rows are
// shown, against the same ORDER BY statement run straight through the
// hostdb driver reading as many rows as the window read. At 10,000 and
// 100,000 suppliers: the window's cost on top of the database's sort must
// not grow with the row count.
//
//   build/default/bench/framework/bench_framework --benchmark_min_time=2

#include "bench/BenchHost.h"
#include "framework/SqlListWindow.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QString callerSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", f.nome_fantasia \"Nome Fantasia\" "
    "from korvo_mat.fornecedor f");

// One database of the given size with a list window shown over it.
struct Fixture : BenchDatabase
{
    std::unique_ptr<korvo::Database> database = attach();
    std::unique_ptr<TF_ListaSQL> window = std::make_unique<TF_ListaSQL>();

    explicit Fixture(int rows)
        : BenchDatabase(suppliers(rows), QStringLiteral("bench-host-%1").arg(rows))
    {
        window->setStatement(callerSql);
        window->resize(800, 500);
        window->show();
        letItShow();
    }

    ~Fixture()
    {
        window.reset();
        database->detach();
    }

    // Lets the window read and paint its first page of rows.
    static void letItShow()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void clickTitle(int column)
    {
        QHeaderView *header = window->DBGrid1->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        letItShow();
    }
};

std::unique_ptr<korvo::Application> theApp;
std::map<int, std::unique_ptr<Fixture>> fixtures;

Fixture &fixture(int rows)
{
    auto &f = fixtures[rows];
    if (!f)
        f = std::make_unique<Fixture>(rows);
    return *f;
}

constexpr int sortColumn = 1;   // "Razão Social": a text sort over every row

void BM_WindowTitleClickResort(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state)
        f.clickTitle(sortColumn);
    if (!f.window->MainTable->isActive())
        state.SkipWithError("the re-sort failed");
    state.counters["rows_read"] = f.window->MainTable->fetchedCount();
}

void BM_DirectOrderBySameRows(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    f.clickTitle(sortColumn);
    const int rows = f.window->MainTable->fetchedCount();
    const QString text = f.window->MainTable->sqlText();
    for (auto _ : state)
        f.readBare(text, rows, 3);
    state.counters["rows_read"] = rows;
}

} // namespace

BENCHMARK(BM_WindowTitleClickResort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOrderBySameRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(
        argc, argv, [] { theApp = std::make_unique<korvo::Application>(); },
        [] {
            fixtures.clear();
            theApp.reset();
        });
}
