// The listing of 1,000, 10,000 and 100,000 suppliers over a statement (a
// forward-only data set) rendered to PDF: pages per second and the growth of
// the peak resident memory during one rendering, side by side with
//  - a plain Qt program: a forward-only QSqlQuery and QPainter on a
//    QPdfWriter drawing the same cells, holding nothing;
//  - the listing of a grid's data set (its rows stay in the data set's
//    cache, as the grid on screen holds them), and
//  - reading the same rows into that cache alone.
//
// And the print preview of the listing of a grid's data set (as a list
// window previews it): the time until its first page is laid out and can be
// shown (BM_PreviewFirstPage), laying out every page (BM_PreviewAllPages),
// and Qt's own preview widget laying out every page before it shows any, as
// the preview did before (BM_QtPreviewWidget).
//
//   build/default/bench/report/bench_report
//
// Peak memory: one more run in a forked child, whose peak (VmHWM, reset
// through /proc/self/clear_refs) minus its resident size before the run is
// the counter peak_growth_KiB.

#include "bench/BenchHost.h"
#include "framework/U_Listagem5.h"
#include "hostdb/HostDb.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int supplierCount = 100000;

QString statement(int rows)
{
    return QStringLiteral(
               "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", f.cidade \"Cidade\", "
               "f.uf \"UF\", f.data_cadastro \"Cadastro\" from korvo_mat.fornecedor f where rownum <= %1")
        .arg(rows);
}

const QList<ColunaListagem> columns{{QStringLiteral("Código"), 60, QStringLiteral("Código")},
                                    {QStringLiteral("Razão Social"), 250, QStringLiteral("Razão Social")},
                                    {QStringLiteral("Cidade"), 150, QStringLiteral("Cidade")},
                                    {QStringLiteral("UF"), 30, QStringLiteral("UF")},
                                    {QStringLiteral("Cadastro"), 130, QStringLiteral("Cadastro")}};

struct Fixture : BenchHost
{
    Fixture() : BenchHost(supplierCount) {}

    QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

long long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Runs work once in a forked child, its free heap handed back and its peak
// resident size reset; returns the growth of the peak over the resident
// size before the work.
template<typename Work>
long long peakGrowthKb(Work work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        // What the parent freed goes back to the system first, so the work
        // cannot hide in memory already resident.
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long long before = statusKb("VmRSS");
        work();
        const long long growth = statusKb("VmHWM") - before;
        const ssize_t written = ::write(channel[1], &growth, sizeof growth);
        _exit(written == sizeof growth ? 0 : 1);
    }
    ::close(channel[1]);
    long long growth = -1;
    if (child < 0 || ::read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return growth;
}

// Reads every row into the data set, as the report does, a chunk at a time.
void readAll(korvo::Query &query)
{
    while (query.canFetchMore())
        query.fetchMore(64);
}

int renderListing(int rows, bool forwardOnly)
{
    korvo::Query query;
    query.setSqlText(statement(rows));
    query.setUniDirectional(forwardOnly);
    query.open();
    TF_Listagem5 report;
    report.CriaRelatorio(&query, columns, TipoGradeListagem::DataGrid);
    report.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
    return report.saveAsPdf(fixture().pdf());
}

// The same cells drawn straight with QPainter: header, rows, footer text.
int renderPlain(int rows)
{
    QPdfWriter writer(fixture().pdf());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    const qreal scale = writer.logicalDpiY() / 96.0;
    painter.scale(scale, scale);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10 * 96.0 / writer.logicalDpiY());
    painter.setFont(font);
    QSqlQuery query(fixture().host);
    query.setForwardOnly(true);
    query.exec(statement(rows));
    const int perPage = int((1047 - 66 - 20 - 33) / 17);
    int pages = 1, onPage = 0;
    while (query.next()) {
        if (onPage == perPage) {
            painter.drawText(QRectF(0, 1047 - 29, 718, 17), QStringLiteral(" KORVO - Sistemas Corporativos"));
            writer.newPage();
            ++pages;
            onPage = 0;
        }
        qreal left = 1;
        for (int c = 0; c < columns.size(); ++c) {
            painter.drawText(QRectF(left, 86 + onPage * 17, columns.at(c).width, 17), Qt::AlignLeft,
                             query.value(c).toString());
            left += columns.at(c).width + 10;
        }
        ++onPage;
    }
    painter.drawText(QRectF(0, 1047 - 29, 718, 17), QStringLiteral(" KORVO - Sistemas Corporativos"));
    return pages;
}

template<typename Render>
void measureRendering(benchmark::State &state, Render render)
{
    const int rows = int(state.range(0));
    int pages = 0;
    long long growth = 0;
    for (auto _ : state)
        pages = render(rows);
    growth = peakGrowthKb([&] { render(rows); });
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_growth_KiB"] = double(growth);
}

void BM_ListingPdf(benchmark::State &state)
{
    measureRendering(state, [](int rows) { return renderListing(rows, true); });
}

void BM_ListingPdfOfGrid(benchmark::State &state)
{
    measureRendering(state, [](int rows) { return renderListing(rows, false); });
}

void BM_PlainQtPdf(benchmark::State &state)
{
    measureRendering(state, renderPlain);
}

void BM_ReadRowsOnly(benchmark::State &state)
{
    const int rows = int(state.range(0));
    long long growth = 0;
    const auto read = [rows] {
        korvo::Query query;
        query.setSqlText(statement(rows));
        query.open();
        readAll(query);
        benchmark::DoNotOptimize(query.fetchedCount());
    };
    for (auto _ : state)
        read();
    growth = peakGrowthKb(read);
    state.counters["peak_growth_KiB"] = double(growth);
}

// The listing of a grid's data set of rows, ready to preview.
struct PreviewedListing
{
    explicit PreviewedListing(int rows)
    {
        query.setSqlText(statement(rows));
        query.open();
        report.CriaRelatorio(&query, columns, TipoGradeListagem::DataGrid);
        report.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
    }
    korvo::Query query;
    TF_Listagem5 report;
};

void BM_PreviewFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto listing = std::make_unique<PreviewedListing>(int(state.range(0)));
        state.ResumeTiming();
        {
            korvo::ReportPreview preview(listing->report);
            benchmark::DoNotOptimize(preview.pageCount());
        }
        state.PauseTiming();
        listing.reset();
        state.ResumeTiming();
    }
}

int previewAll(int rows)
{
    PreviewedListing listing(rows);
    korvo::ReportPreview preview(listing.report);
    preview.layOut(-1);
    return preview.pageCount();
}

int qtPreviewAll(int rows)
{
    PreviewedListing listing(rows);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(listing.report.pageLayout());
    QPrintPreviewWidget widget(&printer);
    QObject::connect(&widget, &QPrintPreviewWidget::paintRequested, &widget,
                     [&](QPrinter *target) { listing.report.render(*target); });
    widget.updatePreview();
    return widget.pageCount();
}

void BM_PreviewAllPages(benchmark::State &state)
{
    measureRendering(state, previewAll);
}

void BM_QtPreviewWidget(benchmark::State &state)
{
    measureRendering(state, qtPreviewAll);
}

} // namespace

BENCHMARK(BM_PreviewFirstPage)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewAllPages)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtPreviewWidget)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The listing and the plain program one after the other at each size, so
// that their figures are taken under the same load.
BENCHMARK(BM_ListingPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainQtPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListingPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainQtPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListingPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainQtPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingPdfOfGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadRowsOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // One small rendering of each first: loading the fonts and the PDF
    // engine is paid by neither side.
    return runWidgetBenchmarks(argc, argv, [] {
        fixture();
        renderListing(50, true);
        renderPlain(50);
    }, [] { theFixture.reset(); });
}
