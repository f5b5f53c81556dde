// Reading 100,000 supplier rows: through the Qt SQL driver (forward-only
// QSqlQuery, every value as a QVariant), through Qt's own SQLite driver and
// through the SQLite C API on the same file, with the same conversions to Qt
// values; the cost of one DATE value's conversion; the translation of the
// module's kinds of statement.
//
//   build/<preset>/bench/hostdb/bench_hostdb

#include "hostdb/HostDb.h"
#include "hostdb/OracleDecimal.h"
#include "hostdb/OracleFunctions.h"
#include "hostdb/OracleNumbers.h"
#include "hostdb/Translator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int supplierRows = 100000;

const char oracleRead[] = "select codigo_fornecedor, razao_social, nome_fantasia, cnpj, cidade, uf, ativo, "
                          "data_cadastro from korvo_mat.fornecedor";
const char sqliteRead[] = "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF, ATIVO, "
                          "DATA_CADASTRO FROM FORNECEDOR";

struct Data
{
    QTemporaryDir dir;
    Data()
    {
        hostdb::CreateOptions options;
        options.writeSettings = false;
        options.scratch = true;
        hostdb::createDatabase(dir.path(), options);
        hostdb::generateSuppliers(dir.path(), supplierRows);
        hostdb::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("bench"));
        db.setDatabaseName(dir.path());
        db.open();
    }
};

Data &data()
{
    static Data d;
    return d;
}

void ReadSuppliersThroughDriver(benchmark::State &state)
{
    data();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QLatin1String(oracleRead));
        qint64 checksum = 0;
        while (q.next()) {
            checksum += q.value(0).toLongLong();
            for (int i = 1; i <= 5; ++i)
                checksum += q.value(i).toString().size();
            checksum += q.value(6).toLongLong();
            checksum += q.value(7).toDateTime().date().day();
            ++rows;
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

void ReadSuppliersThroughSqliteApi(benchmark::State &state)
{
    data();
    sqlite3 *db = nullptr;
    const QByteArray file = data().dir.filePath(QStringLiteral("korvo_mat.db")).toUtf8();
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sqliteRead, -1, &stmt, nullptr);
        qint64 checksum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            checksum += QVariant(qlonglong(sqlite3_column_int64(stmt, 0))).toLongLong();
            for (int i = 1; i <= 5; ++i) {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                checksum += QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, i))).toString().size();
            }
            checksum += QVariant(qlonglong(sqlite3_column_int64(stmt, 6))).toLongLong();
            const auto *d = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 7));
            checksum += QVariant(hostdb::fromStoredDate(d, sqlite3_column_bytes(stmt, 7))).toDateTime().date().day();
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(db);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

QSqlDatabase qtSqlite()
{
    data();
    if (!QSqlDatabase::contains(QStringLiteral("qt"))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt"));
        db.setDatabaseName(data().dir.filePath(QStringLiteral("korvo_mat.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    return QSqlDatabase::database(QStringLiteral("qt"));
}

// What a plain Qt program does: Qt's own SQLite driver on the same file,
// the date text converted the same way.
void ReadSuppliersThroughQtSqlite(benchmark::State &state)
{
    QSqlDatabase db = qtSqlite();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QLatin1String(sqliteRead));
        qint64 checksum = 0;
        while (q.next()) {
            checksum += q.value(0).toLongLong();
            for (int i = 1; i <= 5; ++i)
                checksum += q.value(i).toString().size();
            checksum += q.value(6).toLongLong();
            const QByteArray d = q.value(7).toString().toLatin1();
            checksum += QVariant(hostdb::fromStoredDate(d.constData(), int(d.size()))).toDateTime().date().day();
            ++rows;
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// One DATE value, from its stored text to a QDateTime, over the suppliers'
// own dates.
void ConvertStoredDate(benchmark::State &state)
{
    data();
    sqlite3 *db = nullptr;
    const QByteArray file = data().dir.filePath(QStringLiteral("korvo_mat.db")).toUtf8();
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT DATA_CADASTRO FROM FORNECEDOR", -1, &stmt, nullptr);
    QList<QByteArray> dates;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        dates << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    qint64 values = 0;
    for (auto _ : state) {
        qint64 checksum = 0;
        for (const QByteArray &d : dates)
            checksum += hostdb::fromStoredDate(d.constData(), int(d.size())).date().day();
        values += dates.size();
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(values);
}

// Arithmetic on every row, decimal here, binary in Qt's SQLite driver: what
// Oracle's numbers cost over the engine's doubles.
void ComputeThroughDriver(benchmark::State &state)
{
    data();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select codigo_fornecedor / 8 + 0.25, codigo_fornecedor * 3 from korvo_mat.fornecedor"));
        double checksum = 0;
        while (q.next())
            checksum += q.value(0).toDouble() + q.value(1).toDouble();
        benchmark::DoNotOptimize(checksum);
    }
}

void ComputeThroughQtSqlite(benchmark::State &state)
{
    QSqlDatabase db = qtSqlite();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT CODIGO_FORNECEDOR / 8.0 + 0.25, CODIGO_FORNECEDOR * 3 FROM FORNECEDOR"));
        double checksum = 0;
        while (q.next())
            checksum += q.value(0).toDouble() + q.value(1).toDouble();
        benchmark::DoNotOptimize(checksum);
    }
}

// One non-integral number through the decimal: from the stored double,
// to Oracle's digits, back to the double the engine stores.
void ConvertDecimal(benchmark::State &state)
{
    QList<double> values;
    for (int i = 0; i < 4096; ++i)
        values << (i * 37 % 100000) / 100.0 + 0.01;
    qint64 count = 0;
    for (auto _ : state) {
        double checksum = 0;
        for (double v : values) {
            hostdb::OracleDecimal d = hostdb::OracleDecimal::fromDouble(v);
            d.normalize();
            checksum += d.toDouble();
        }
        count += values.size();
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(count);
}

// For reference: stepping and touching the raw column data, no Qt values.
void ReadSuppliersRawSqlite(benchmark::State &state)
{
    data();
    sqlite3 *db = nullptr;
    const QByteArray file = data().dir.filePath(QStringLiteral("korvo_mat.db")).toUtf8();
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sqliteRead, -1, &stmt, nullptr);
        qint64 checksum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            checksum += sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 6);
            for (int i = 1; i <= 5; ++i) {
                sqlite3_column_text(stmt, i);
                checksum += sqlite3_column_bytes(stmt, i);
            }
            sqlite3_column_text(stmt, 7);
            checksum += sqlite3_column_bytes(stmt, 7);
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(db);
}

} // namespace

// Saving one link (one UPDATE, committed) on the engine itself: the
// statement as the translator sends it, with the column rule on the value
// written, against the same statement without it.
void saveLink(benchmark::State &state, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open((data().dir.path() + QStringLiteral("/korvo_pec.db")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    hostdb::registerNumberFunctions(db, [](void *) { return QStringLiteral("DD/MM/YYYY"); }, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    qint64 link = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(stmt, 1, ++link % 5 + 1);
        sqlite3_bind_int64(stmt, 2, 3);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void SaveLinkWithColumnRule(benchmark::State &state)
{
    saveLink(state, "UPDATE RACA SET ID_TB_RACA=HOSTDB_PUT(?1,'NUMBER',38,0,0,'\"KORVO_PEC\".\"RACA\".\"ID_TB_RACA\"') "
                    "WHERE ID_RACA=?2");
}

// The key bound as the translator now writes it against a number column:
// through TO_NUMBER, so a bound text that is no number is ORA-01722.
void SaveLinkWithConvertedKey(benchmark::State &state)
{
    saveLink(state, "UPDATE RACA SET ID_TB_RACA=HOSTDB_PUT(?1,'NUMBER',38,0,0,'\"KORVO_PEC\".\"RACA\".\"ID_TB_RACA\"') "
                    "WHERE ID_RACA=TO_NUMBER(?2)");
}

void SaveLinkWithoutColumnRule(benchmark::State &state)
{
    saveLink(state, "UPDATE RACA SET ID_TB_RACA=?1 WHERE ID_RACA=?2");
}

// The translation of statements of the module's kinds, each made anew (the
// session keeps a translation per text; this is its first use).
void TranslateStatements(benchmark::State &state)
{
    static const char *const statements[] = {
        "select r.id_raca, r.codigo_raca, r.descricao, t.codigo, t.descricao descricao_tb from korvo_pec.raca r, "
        "korvo_pec.tb_raca t where t.id_tb_raca(+) = r.id_tb_raca and r.ativo = 'S' order by r.descricao",
        "select count(*) from korvo_mat.fornecedor where upper(razao_social) like upper(:filtro) || '%' and rownum <= 50",
        "select codigo_empresa, nvl(prazo_pagamento_dias, 0) prazo, niceplanet_fornecedor from "
        "korvo_pec.parametro_ordem_compra_gado where codigo_empresa = korvo.pkg_korvo.get_empresa",
        "select id_tb_raca, count(*) n, max(descricao) from korvo_pec.raca group by id_tb_raca having count(*) > 0 "
        "order by n desc, id_tb_raca",
        "select distinct uf from korvo_fis.empresa where cidade is not null order by uf",
        "insert into korvo_pec.raca (id_raca, codigo_raca, descricao, id_tb_raca) values (:id, :codigo, :descricao, :link)",
        "update korvo_pec.raca set id_tb_raca = :link, descricao = :descricao where id_raca = :id",
        "BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"};
    for (auto _ : state) {
        for (const char *sql : statements)
            benchmark::DoNotOptimize(hostdb::translate(QString::fromLatin1(sql)));
    }
    state.counters["statements"] = benchmark::Counter(double(state.iterations()) * std::size(statements),
                                                      benchmark::Counter::kIsRate);
}

BENCHMARK(TranslateStatements)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveLinkWithColumnRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveLinkWithConvertedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveLinkWithoutColumnRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadSuppliersThroughDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSuppliersThroughQtSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSuppliersThroughSqliteApi)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertStoredDate)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSuppliersRawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeThroughDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeThroughQtSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertDecimal)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
