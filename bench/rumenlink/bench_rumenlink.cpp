// The parameters window over catalogues of 10 000 and 100 000 rows (made by
// the hostdb generator), three ways side by side:
//   - the window itself;
//   - Bare: the same statements run through the hostdb driver, reading as
//     many rows as the grid shows;
//   - PlainQt: what a plain Qt program does for the same job, a
//     QSqlQueryModel in a QTableView on a tab page; PlainQtRowsShown: the
//     least it can do, the rows shown read into a QStandardItemModel.
// Showing the window is timed until the first rows are painted, and again
// until the footer holds its count (counted right after that paint), and
// until it holds the count of suggested links too;
// switching is timed on a first visit to the breed tab; saving is one link
// from post to committed update.
//
//   build/default/bench/rumenlink/bench_rumenlink --benchmark_min_time=1s

#include "bench/BenchHost.h"
#include "framework/C_FiltroGlobal2.h"
#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/GridTableView.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/U_ParametrosRumenlink.h"
#include "search/C_PesquisaGlobal5.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int rowsShown = 30;   // more than the grid's visible rows

struct Fixture : BenchDatabase
{
    std::unique_ptr<korvo::Database> database;
    std::unique_ptr<TF_PesquisaGlobal5> search;

    explicit Fixture(int rows)
        : BenchDatabase(catalogues(rows), QStringLiteral("bench-%1").arg(rows))
    {
    }

    static hostdb::CreateOptions catalogues(int rows)
    {
        hostdb::CreateOptions options;
        options.demo = true;
        options.catalogueRows = rows;
        return options;
    }

    // One fixture at a time is the module's "Data_Base".
    void attach()
    {
        database = BenchDatabase::attach();
        search = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = search.get();
    }

    void detach()
    {
        F_PesquisaGlobal5 = nullptr;
        search.reset();
        database->detach();
        database.reset();
    }
};

std::unique_ptr<korvo::Application> app;
std::map<int, std::unique_ptr<Fixture>> fixtures;

Fixture &fixture(int rows)
{
    if (!app)
        app = std::make_unique<korvo::Application>();
    auto &f = fixtures[rows];
    if (!f)
        f = std::make_unique<Fixture>(rows);
    return *f;
}

const MappingTab &quality() { return mappingTabs().at(0); }
const MappingTab &breed() { return mappingTabs().at(1); }

const QString supplierSql = QStringLiteral(
    "select p.niceplanet_fornecedor ,f.razao_social nome_fornecedor from korvo_pec.parametro_ordem_compra_gado p "
    ",korvo_mat.fornecedor f where f.codigo_fornecedor(+) = p.niceplanet_fornecedor and rownum = 1");
const QString permissionsSql = QStringLiteral(
    "SELECT NVL(korvo.pkg_korvo.get_NO_INSERT,0) NO_INSERT, NVL(korvo.pkg_korvo.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korvo.pkg_korvo.get_NO_DELETE,0) NO_DELETE from DUAL");

enum class Until { RowsPainted, Counted, Suggested };

void processUntilCounted(TF_ParametrosRumenlink &window, int tab)
{
    while (window.unlinkedCount(tab) < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void showWindow(benchmark::State &state, Until until)
{
    Fixture &f = fixture(int(state.range(0)));
    f.attach();
    for (auto _ : state) {
        auto window = std::make_unique<TF_ParametrosRumenlink>();
        window->show();
        if (until == Until::Counted) {
            processUntilCounted(*window, 0);   // painted on the way
        } else if (until == Until::Suggested) {
            while (window->suggestedCount(0) < 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        } else {
            window->repaint();
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        if (window->findChild<korvo::GridTableView *>()->model()->rowCount() < rowsShown)
            state.SkipWithError("the first rows were not read");
        // What the window holds of the catalogue: the same at every size.
        state.counters["rows_held"] = window->findChild<korvo::Query *>(quality().queryName())->fetchedCount();
        window->done(0);
        window.reset();
        state.ResumeTiming();
    }
    f.detach();
}

void BM_ShowWindow(benchmark::State &state) { showWindow(state, Until::RowsPainted); }
void BM_ShowWindowCounted(benchmark::State &state) { showWindow(state, Until::Counted); }
// Until the suggestions are painted and the footer has counted them too.
void BM_ShowWindowSuggested(benchmark::State &state) { showWindow(state, Until::Suggested); }

void showBare(benchmark::State &state, Until until)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.readBare(TF_FiltroGlobal2::criteriaSql());
        f.readBare(permissionsSql);
        f.readBare(QStringLiteral("select 1 from dual"));
        f.readBare(quality().selectSql, rowsShown);
        f.readBare(supplierSql);
        if (until == Until::Counted)
            f.readBare(quality().unlinkedCountSql());
    }
}

void BM_ShowWindowBare(benchmark::State &state) { showBare(state, Until::RowsPainted); }
void BM_ShowWindowBareCounted(benchmark::State &state) { showBare(state, Until::Counted); }

// A dialog of eight tabs with a table view on the first two.
struct PlainWindow
{
    QDialog dialog;
    QTabWidget *tabs = new QTabWidget(&dialog);
    QTableView *views[2] = {new QTableView, new QTableView};
    QSqlQueryModel models[2];
    QStandardItemModel items[2];

    PlainWindow()
    {
        dialog.resize(1008, 561);
        (new QVBoxLayout(&dialog))->addWidget(tabs);
        for (int i = 0; i < 8; ++i)
            tabs->addTab(i < 2 ? static_cast<QWidget *>(views[i]) : new QWidget, QStringLiteral("Tab %1").arg(i));
    }

    void open(int tab, const QString &sql, const QSqlDatabase &db)
    {
        models[tab].setQuery(sql, db);
        views[tab]->setModel(&models[tab]);
    }

    // The least a Qt program can do: the rows shown read forward-only into
    // an item model.
    void openShown(int tab, const QString &sql, const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        const int columns = q.record().count();
        items[tab].setColumnCount(columns);
        for (int r = 0; r < rowsShown && q.next(); ++r) {
            QList<QStandardItem *> row;
            for (int c = 0; c < columns; ++c)
                row << new QStandardItem(q.value(c).toString());
            items[tab].appendRow(row);
        }
        views[tab]->setModel(&items[tab]);
    }
};

enum class Plain { QueryModel, RowsShown };

void showPlain(benchmark::State &state, Plain plain)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        auto window = std::make_unique<PlainWindow>();
        f.readBare(TF_FiltroGlobal2::criteriaSql());
        f.readBare(permissionsSql);
        f.readBare(QStringLiteral("select 1 from dual"));
        if (plain == Plain::QueryModel)
            window->open(0, quality().selectSql, f.host);
        else
            window->openShown(0, quality().selectSql, f.host);
        f.readBare(supplierSql);
        window->dialog.show();
        window->dialog.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_ShowPlainQt(benchmark::State &state) { showPlain(state, Plain::QueryModel); }
void BM_ShowPlainQtRowsShown(benchmark::State &state) { showPlain(state, Plain::RowsShown); }

void switchToBreed(benchmark::State &state, Until until)
{
    Fixture &f = fixture(int(state.range(0)));
    f.attach();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TF_ParametrosRumenlink>();
        window->show();
        window->repaint();
        processUntilCounted(*window, 0);
        state.ResumeTiming();
        window->PageControl1->setCurrentIndex(1);
        if (until == Until::Counted)
            processUntilCounted(*window, 1);   // painted on the way
        else
            window->PageControl1->repaint();   // on screen already: paints before it returns
        state.PauseTiming();
        // The breed grid by its name: the window's children are its pages'
        // now, in no order a check may count on.
        auto *breedGrid = window->findChild<korvo::GridTableView *>(QStringLiteral("cxGridRacaDBTV"));
        const bool read = breedGrid && breedGrid->model()->rowCount() >= 20;
        window->done(0);
        window.reset();
        if (!read) {
            state.SkipWithError("the breed tab's first rows were not read");
            break;   // the timer stays paused: nothing more is measured
        }
        state.ResumeTiming();
    }
    f.detach();
}

void BM_SwitchToBreedTab(benchmark::State &state) { switchToBreed(state, Until::RowsPainted); }
void BM_SwitchToBreedTabCounted(benchmark::State &state) { switchToBreed(state, Until::Counted); }

void switchBare(benchmark::State &state, Until until)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.readBare(breed().selectSql, rowsShown);
        if (until == Until::Counted)
            f.readBare(breed().unlinkedCountSql());
    }
}

void BM_SwitchToBreedTabBare(benchmark::State &state) { switchBare(state, Until::RowsPainted); }
void BM_SwitchToBreedTabBareCounted(benchmark::State &state) { switchBare(state, Until::Counted); }

void switchPlain(benchmark::State &state, Plain plain)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<PlainWindow>();
        window->open(0, quality().selectSql, f.host);
        window->dialog.show();
        window->dialog.repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->tabs->setCurrentIndex(1);
        if (plain == Plain::QueryModel)
            window->open(1, breed().selectSql, f.host);
        else
            window->openShown(1, breed().selectSql, f.host);
        window->tabs->repaint();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_SwitchPlainQt(benchmark::State &state) { switchPlain(state, Plain::QueryModel); }
void BM_SwitchPlainQtRowsShown(benchmark::State &state) { switchPlain(state, Plain::RowsShown); }

// Links a breed row and unlinks it again in turn, so the footer's count
// changes on every save.
void BM_SaveLink(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    f.attach();
    TF_ParametrosRumenlink window;
    window.show();
    window.PageControl1->setCurrentIndex(1);
    processUntilCounted(window, 1);
    korvo::Query *query = window.findChild<korvo::Query *>(breed().queryName());
    query->moveTo(1);
    bool link = false;
    for (auto _ : state) {
        link = !link;
        query->edit();
        query->setValue(breed().linkColumn.toUpper(), link ? QVariant(3) : QVariant());
        query->post();   // the after-post handler writes it
    }
    window.done(0);
    f.detach();
}

void BM_SaveLinkBare(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    QSqlQuery q(f.host);
    bool link = false;
    for (auto _ : state) {
        link = !link;
        q.prepare(breed().modifySql());
        q.bindValue(QStringLiteral(":id_tb_raca"), link ? QVariant(3) : QVariant());
        q.bindValue(QStringLiteral(":old_id_raca"), 2);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

} // namespace

BENCHMARK(BM_ShowWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWindowBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPlainQt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPlainQtRowsShown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWindowCounted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWindowSuggested)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWindowBareCounted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToBreedTab)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToBreedTabBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchPlainQt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchPlainQtRowsShown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToBreedTabCounted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToBreedTabBareCounted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLink)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLinkBare)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {}, [] {
        fixtures.clear();
        app.reset();
    });
}
