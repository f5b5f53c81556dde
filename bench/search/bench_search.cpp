// The global search dialog over 100 000 suppliers: Open until the first rows
// are shown, and a "Contendo" search, each against the same statement run
// straight through the hostdb driver, reading as many rows as the dialog read.
//
//   build/default/bench/search/bench_search --benchmark_min_time=2

#include "bench/BenchHost.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "search/C_PesquisaGlobal5.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int supplierCount = 100000;

const QString callerSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" from korvo_mat.fornecedor f");
const QString searchText = QStringLiteral("santa rita");

struct Fixture : BenchHost
{
    std::unique_ptr<TF_PesquisaGlobal5> dialog;

    Fixture()
        : BenchHost(supplierCount), dialog(std::make_unique<TF_PesquisaGlobal5>())
    {
        dialog->resize(540, 438);
    }
};

// Made on first use, destroyed before the application object goes.
std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// Lets the shown dialog read and paint its first page of rows.
void letItShow()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The statement the dialog sends for a search, as text.
QString statementOf(const QString &condition)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"), korvo::sql::WhereAnchor};
    if (!condition.isEmpty())
        lines << condition;
    lines << korvo::sql::OrderByAnchor;
    return lines.join(u'\n');
}

// Runs one Open with the script in place of the user; returns rows read.
int openWith(const std::function<void()> &script)
{
    Fixture &f = fixture();
    int rowsRead = 0;
    korvo::MessageBox::setDialogRunner([&](QDialog *d) {
        d->show();
        letItShow();
        script();
        rowsRead = f.dialog->query()->fetchedCount();
        d->reject();
        return d->result();
    });
    f.dialog->Open(callerSql, 1, 2, 3, pgWordSearch);
    korvo::MessageBox::setDialogRunner({});
    return rowsRead;
}

// The same statement straight through the driver, reading rows rows.
void BM_DialogOpenFirstRowsShown(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = openWith([] {});
    state.counters["rows_read"] = rows;
}

void BM_DirectOpenSameRows(benchmark::State &state)
{
    const int rows = openWith([] {});
    for (auto _ : state)
        fixture().readBare(statementOf({}), rows, 2);
    state.counters["rows_read"] = rows;
}

void BM_DialogContendoSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    openWith([&] {
        f.dialog->Word_Search->setText(searchText);
        for (auto _ : state) {
            korvo::guarded([&] { f.dialog->B_LocalizaClick(); });
            letItShow();
        }
        rows = f.dialog->query()->fetchedCount();
    });
    state.counters["rows_read"] = rows;
}

void BM_DirectContendoSameRows(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    openWith([&] {
        f.dialog->Word_Search->setText(searchText);
        korvo::guarded([&] { f.dialog->B_LocalizaClick(); });
        letItShow();
        rows = f.dialog->query()->fetchedCount();
    });
    const QString text = statementOf(QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%SANTA RITA%' "));
    for (auto _ : state)
        fixture().readBare(text, rows, 2);
    state.counters["rows_read"] = rows;
}

} // namespace

BENCHMARK(BM_DialogOpenFirstRowsShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOpenSameRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogContendoSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectContendoSameRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { fixture(); }, [] { theFixture.reset(); });
}
