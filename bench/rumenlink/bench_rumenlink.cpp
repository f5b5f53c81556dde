// The parameters window over a quality and a breed catalogue of 10 000 and
// 100 000 rows: showing it until the first rows are painted, switching to
// the breed tab, and saving one link, each against the same statements run
// bare through the hostdb driver (reading as many rows as the grid shows).
//
//   build/default/bench/rumenlink/bench_rumenlink --benchmark_min_time=1

#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/GridTableView.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/U_ParametrosRumenlink.h"
#include "search/C_PesquisaGlobal5.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

constexpr int rowsShown = 30;   // more than the grid's visible rows

// Fills a catalogue straight in its schema file: the generator of hostdb
// makes suppliers only.
void generate(const QString &dir, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open((dir + QStringLiteral("/korvo_pec.db")).toUtf8().constData(), &db);
    const QByteArray sql = QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO raca (id_raca, codigo_raca, descricao, id_tb_raca) "
        "SELECT i, printf('%06d', i), 'Raça ' || i, CASE WHEN i % 3 = 0 THEN NULL ELSE 1 + i % 8 END FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO qualidade_carcaca (id_qualidade_carcaca, descricao, id_tb_acabamento) "
        "SELECT i, 'Qualidade ' || i, CASE WHEN i % 4 = 0 THEN NULL ELSE 1 + i % 5 END FROM n;"
        "COMMIT;").arg(rows + 99).toUtf8();
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("cannot fill the catalogue: %s", error);
    sqlite3_close(db);
}

struct Fixture
{
    QTemporaryDir dir;
    QSqlDatabase host;
    std::unique_ptr<korvo::Database> database;
    std::unique_ptr<TF_PesquisaGlobal5> search;

    explicit Fixture(int rows)
    {
        hostdb::CreateOptions options;
        options.demo = true;
        hostdb::createDatabase(dir.path(), options);
        generate(dir.path(), rows);
        hostdb::registerDriver();
        host = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("bench-%1").arg(rows));
        host.setDatabaseName(dir.path());
        if (!host.open())
            qFatal("cannot open the bench database: %s", qPrintable(host.lastError().text()));
    }

    void attach()
    {
        database = std::make_unique<korvo::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->attach(host.driver());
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

    // The statements the window sends, run bare, reading what the grid shows.
    void bare(const QString &sql, int rows = 1)
    {
        QSqlQuery q(host);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        for (int i = 0; i < rows && q.next(); ++i)
            benchmark::DoNotOptimize(q.value(0));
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

void BM_ShowWindow(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    f.attach();
    for (auto _ : state) {
        TF_ParametrosRumenlink window;
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.done(0);
        state.ResumeTiming();
    }
    f.detach();
}

void BM_ShowWindowBare(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.bare(permissionsSql);
        f.bare(QStringLiteral("select 1 from dual"));
        f.bare(quality().selectSql, rowsShown);
        f.bare(quality().unlinkedCountSql());
        f.bare(supplierSql);
    }
}

void BM_SwitchToBreedTab(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    f.attach();
    TF_ParametrosRumenlink window;
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.PageControl1->setCurrentIndex(1);
        window.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.PageControl1->setCurrentIndex(7);
        state.ResumeTiming();
    }
    window.done(0);
    f.detach();
}

void BM_SwitchToBreedTabBare(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.bare(breed().selectSql, rowsShown);
        f.bare(breed().unlinkedCountSql());
    }
}

void BM_SaveLink(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    f.attach();
    TF_ParametrosRumenlink window;
    window.show();
    window.PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    korvo::Query *query = window.findChild<korvo::Query *>(breed().queryName());
    query->moveTo(1);
    int link = 1;
    for (auto _ : state) {
        link = link % 8 + 1;
        query->edit();
        query->setValue(QStringLiteral("ID_TB_RACA"), link);
        query->post();   // the after-post handler writes it
    }
    window.done(0);
    f.detach();
}

void BM_SaveLinkBare(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    QSqlQuery q(f.host);
    int link = 1;
    for (auto _ : state) {
        link = link % 8 + 1;
        q.prepare(breed().modifySql());
        q.bindValue(QStringLiteral(":id_tb_raca"), link);
        q.bindValue(QStringLiteral(":old_id_raca"), 2);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

} // namespace

BENCHMARK(BM_ShowWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWindowBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToBreedTab)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToBreedTabBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLink)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLinkBare)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixtures.clear();
    app.reset();
    benchmark::Shutdown();
    return 0;
}
