// The global search dialog over 10 000 and 100 000 suppliers: Open until the
// first rows are shown, and a "Contendo" search, each against the same
// statement run straight through the hostdb driver, reading as many rows as
// the dialog read. The search is also measured against a plain Qt program:
// the same statement in a QSqlQueryModel shown in a QTableView of the
// dialog's grid size, until it is painted.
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
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

const QString callerSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" from korvo_mat.fornecedor f");
const QString searchText = QStringLiteral("santa rita");

// One database of the given size, "Data_Base" attached to it (the last
// one made is the one the dialog reads: the sizes run one after the other).
struct Fixture : BenchDatabase
{
    std::unique_ptr<korvo::Database> database = attach();
    std::unique_ptr<TF_PesquisaGlobal5> dialog = std::make_unique<TF_PesquisaGlobal5>();

    explicit Fixture(int suppliers)
        : BenchDatabase(BenchDatabase::suppliers(suppliers), QStringLiteral("bench-host-%1").arg(suppliers))
    {
        dialog->resize(540, 438);
    }

    ~Fixture()
    {
        dialog.reset();
        database->detach();
    }
};

std::unique_ptr<korvo::Application> theApp;
std::map<int, std::unique_ptr<Fixture>> fixtures;
int currentSize = 0;

Fixture &fixture(int suppliers = currentSize)
{
    currentSize = suppliers;
    auto &f = fixtures[suppliers];
    if (!f)
        f = std::make_unique<Fixture>(suppliers);
    return *f;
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

const QString contendoCondition = QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%SANTA RITA%' ");

// Runs the search once in the open dialog and lets it paint.
void search(Fixture &f)
{
    korvo::guarded([&] { f.dialog->B_LocalizaClick(); });
    letItShow();
}

void BM_DialogOpenFirstRowsShown(benchmark::State &state)
{
    fixture(int(state.range(0)));
    int rows = 0;
    for (auto _ : state)
        rows = openWith([] {});
    state.counters["rows_read"] = rows;
}

// The same statement straight through the driver, reading as many rows.
void BM_DirectOpenSameRows(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const int rows = openWith([] {});
    for (auto _ : state)
        f.readBare(statementOf({}), rows, 2);
    state.counters["rows_read"] = rows;
}

void BM_DialogContendoSearch(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    int rows = 0;
    openWith([&] {
        f.dialog->Word_Search->setText(searchText);
        for (auto _ : state)
            search(f);
        rows = f.dialog->query()->fetchedCount();
    });
    state.counters["rows_read"] = rows;
}

void BM_DirectContendoSameRows(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    int rows = 0;
    openWith([&] {
        f.dialog->Word_Search->setText(searchText);
        search(f);
        rows = f.dialog->query()->fetchedCount();
    });
    const QString text = statementOf(contendoCondition);
    for (auto _ : state)
        f.readBare(text, rows, 2);
    state.counters["rows_read"] = rows;
}

// The plain Qt program: the same statement in a QSqlQueryModel, shown in a
// QTableView as large as the dialog's grid, until it is painted. The model
// asks for a scrollable result, which the driver reads whole.
void BM_PlainQtContendoSameStatement(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    QSize gridSize;
    openWith([&] { gridSize = f.dialog->grid()->size(); });
    QSqlQueryModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(gridSize);
    view.show();
    const QString text = statementOf(contendoCondition);
    for (auto _ : state) {
        model.setQuery(text, f.host);
        letItShow();
    }
    if (model.lastError().isValid())
        state.SkipWithError("the statement failed");
    state.counters["rows_read"] = model.rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    // Every measure at one size before the next size's database is made.
    for (const int suppliers : {10000, 100000}) {
        for (const auto &[name, measure] : {std::pair{"BM_DialogOpenFirstRowsShown", &BM_DialogOpenFirstRowsShown},
                                            {"BM_DirectOpenSameRows", &BM_DirectOpenSameRows},
                                            {"BM_DialogContendoSearch", &BM_DialogContendoSearch},
                                            {"BM_DirectContendoSameRows", &BM_DirectContendoSameRows},
                                            {"BM_PlainQtContendoSameStatement", &BM_PlainQtContendoSameStatement}})
            benchmark::RegisterBenchmark(name, measure)->Arg(suppliers)->Unit(benchmark::kMillisecond);
    }
    return runWidgetBenchmarks(
        argc, argv, [] { theApp = std::make_unique<korvo::Application>(); },
        [] {
            fixtures.clear();
            theApp.reset();
        });
}
