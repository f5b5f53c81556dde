// What the row cache and the named binds cost over a bare forward-only
// QSqlQuery, on an SQLite file of 100 000 rows; and what the statement trace
// costs when it is on (its entries dropped), beside the same read with the
// trace off.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlTrace.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int rowCount = 100000;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<korvo::Database> db;

    Fixture()
    {
        db = std::make_unique<korvo::Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setDriverName(QStringLiteral("QSQLITE"));
        db->setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("bench.db"))});
        QSqlDatabase c = db->connection();
        QSqlQuery q(c);
        q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, codigo TEXT, descricao TEXT, link INTEGER)"));
        c.transaction();
        q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < rowCount; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("C%1").arg(i));
            q.addBindValue(QStringLiteral("Descrição %1").arg(i));
            q.addBindValue(i % 3 ? QVariant(i) : QVariant());
            q.exec();
        }
        c.commit();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

const QString statement = QStringLiteral("SELECT id, codigo, descricao, link FROM t WHERE id >= :lo ORDER BY id");

void BM_BareQSqlQueryAllRows(benchmark::State &state)
{
    QSqlDatabase c = fixture().db->connection();
    for (auto _ : state) {
        QSqlQuery q(c);
        q.setForwardOnly(true);
        q.prepare(statement);
        q.bindValue(QStringLiteral(":lo"), 0);
        q.exec();
        int n = 0;
        while (q.next()) {
            for (int i = 0; i < 4; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_QueryAllRows(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        korvo::Query q;
        q.setSqlText(statement);
        q.setParam(QStringLiteral("lo"), 0);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// The same read and a one-row statement with the trace on; entries go to a
// handler that drops them, so only the trace's own work is measured.
void dropEntry(QtMsgType, const QMessageLogContext &, const QString &) {}

template<typename Work>
void traced(benchmark::State &state, Work work)
{
    fixture();
    QLoggingCategory::setFilterRules(QStringLiteral("korvo.sql.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(dropEntry);
    for (auto _ : state)
        work();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

void BM_QueryAllRowsTraced(benchmark::State &state)
{
    traced(state, [] {
        korvo::Query q;
        q.setSqlText(statement);
        q.setParam(QStringLiteral("lo"), 0);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    });
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// One short statement (an update of one row by its key), trace off and on.
void updateOneRow()
{
    korvo::Query q;
    q.setSqlText(QStringLiteral("UPDATE t SET link = :link WHERE id = :id"));
    q.setParam(QStringLiteral("link"), 7);
    q.setParam(QStringLiteral("id"), 4242);
    q.execSql();
}

void BM_UpdateOneRow(benchmark::State &state)
{
    fixture();
    for (auto _ : state)
        updateOneRow();
}

void BM_UpdateOneRowTraced(benchmark::State &state)
{
    traced(state, updateOneRow);
}

void BM_QueryOpenFirstRow(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        korvo::Query q;
        q.setSqlText(statement);
        q.setParam(QStringLiteral("lo"), 0);
        q.open();
        benchmark::DoNotOptimize(q.value(1));
    }
}

void BM_QueryFirstBatch(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        korvo::Query q;
        q.setSqlText(statement);
        q.setParam(QStringLiteral("lo"), 0);
        q.open();
        benchmark::DoNotOptimize(q.fetchMore(256));
    }
}

} // namespace

BENCHMARK(BM_BareQSqlQueryAllRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryAllRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryAllRowsTraced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOneRowTraced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryOpenFirstRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryFirstBatch)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().db.reset();
    return 0;
}
