// The multi-select search dialog over 100 000 suppliers: Open until the
// first rows are shown, and "Selecionar Todos" over 1 000 to 100 000 rows,
// each against the same statement straight through the hostdb driver,
// reading as many rows.
//
//   build/default/bench/search/bench_multiselect --benchmark_min_time=1

#include "bench/BenchHost.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "search/C_PesquisaGlobal5Report.h"

#include <QToolButton>

namespace {

const QString openSql = QStringLiteral(
    "select 0 SEL, f.codigo_fornecedor, f.razao_social, f.ativo from korvo_mat.fornecedor f");

QString firstRows(int rows)
{
    return QStringLiteral("select 0 SEL, f.codigo_fornecedor, f.razao_social from korvo_mat.fornecedor f "
                          "where rownum <= %1")
        .arg(rows);
}

struct Fixture : BenchHost
{
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;

    Fixture()
        : BenchHost(100000), dialog(std::make_unique<TF_PesquisaGlobal5Report>())
    {
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// One multi-selection Open over sql with the script in place of the user;
// gives the statement the dialog sent last and the rows it read.
std::pair<QString, int> openWith(const QString &sql, const std::function<void()> &script)
{
    Fixture &f = fixture();
    std::pair<QString, int> seen;
    korvo::MessageBox::setDialogRunner([&](QDialog *d) {
        d->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        script();
        seen = {f.dialog->Query->sqlText(), f.dialog->Query->fetchedCount()};
        d->reject();
        return d->result();
    });
    f.dialog->parametrosPesquisa.Sql = sql;
    f.dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f.dialog->Open();
    korvo::MessageBox::setDialogRunner({});
    return seen;
}

void BM_MultiOpenFirstRowsShown(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = openWith(openSql, [] {}).second;
    state.counters["rows_read"] = rows;
}

void BM_DirectOpenSameRows(benchmark::State &state)
{
    const auto [statement, rows] = openWith(openSql, [] {});
    for (auto _ : state)
        fixture().readBare(statement, rows, 3);
    state.counters["rows_read"] = rows;
}

// Only the click is timed: the dialog opens outside the clock.
void BM_SelectAll(benchmark::State &state)
{
    const QString sql = firstRows(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        openWith(sql, [&] {
            state.ResumeTiming();
            fixture().dialog->b_SelecionarTodos->click();
            state.PauseTiming();
        });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DirectReadSameRows(benchmark::State &state)
{
    const QString sql = firstRows(int(state.range(0)));
    const auto [statement, rows] = openWith(sql, [] {});
    for (auto _ : state)
        fixture().readBare(statement, int(state.range(0)), 3);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_MultiOpenFirstRowsShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOpenSameRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectReadSameRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { fixture(); }, [] { theFixture.reset(); });
}
