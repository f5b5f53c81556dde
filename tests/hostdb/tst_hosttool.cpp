// korvo-hostdb as a user runs it: create a demo database, query it, and
// fail clearly on a bad directory or a failing statement.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

ToolRun tool(const QStringList &args)
{
    return runTool(QStringLiteral(KORVO_HOSTDB_TOOL), args, 120000);
}

} // namespace

class tst_HostTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void demoDatabaseAnswersTheCurrentCompany();
    void printsColumnsAndRows();
    void failures_data();
    void failures();
    void generatedSuppliers();
    void generatedCatalogueRows_data();
    void generatedCatalogueRows();

private:
    QTemporaryDir m_dir;
    QString m_db;
    ToolRun m_create;
};

void tst_HostTool::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(KORVO_HOSTDB_TOOL)));
    m_db = m_dir.filePath(s("demo"));
    m_create = tool({s("create"), m_db, s("--demo")});
    QCOMPARE(m_create.status, 0);
}

void tst_HostTool::demoDatabaseAnswersTheCurrentCompany()
{
    const ToolRun r = tool({s("sql"), m_db, s("select korvo.pkg_korvo.get_empresa empresa from dual")});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0).trimmed(), s("EMPRESA"));
    QCOMPARE(lines.value(2).trimmed(), s("1"));
    // The generated credentials went to the settings file, not to the screen.
    const QMap<QString, QString> settings = hostdb::readSettings(hostdb::settingsFile(m_db));
    QVERIFY(!settings.value(s("PASSWORD")).isEmpty());
    QVERIFY(!m_create.out.contains(settings.value(s("PASSWORD"))));
    QVERIFY(!m_create.out.contains(settings.value(s("ROLE PASSWORD"))));
    QCOMPARE(QFile::permissions(hostdb::settingsFile(m_db))
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

void tst_HostTool::printsColumnsAndRows()
{
    const ToolRun r = tool({s("sql"), m_db,
                        s("SELECT tr.codigo AS \"Código\", tr.descricao AS \"Descrição\" FROM korvo_pec.tb_raca tr "
                          "WHERE tr.codigo IN ('ANG', 'NEL') ORDER BY tr.codigo ASC")});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    QVERIFY(lines.value(0).startsWith(s("Código")));
    QVERIFY(lines.value(0).contains(s("Descrição")));
    QVERIFY(lines.value(2).startsWith(s("ANG")));
    QVERIFY(lines.value(2).contains(s("Angus")));
    QVERIFY(lines.value(3).startsWith(s("NEL")));
    QVERIFY(r.out.contains(s("(2 rows)")));

    const ToolRun update = tool({s("sql"), m_db, s("update korvo_pec.raca set id_tb_raca = 4 where id_raca = 4")});
    QCOMPARE(update.status, 0);
    QVERIFY(update.out.contains(s("1 row(s) changed")));

    // A table made by one run is there for the next (each run is a new
    // session), and DDL changes no rows.
    const ToolRun create = tool({s("sql"), m_db, s("create table tool_made (a number(3))")});
    QCOMPARE(create.status, 0);
    QVERIFY2(create.out.contains(s("done")), qPrintable(create.out));
    const ToolRun insert = tool({s("sql"), m_db, s("insert into tool_made values (7)")});
    QCOMPARE(insert.status, 0);
    const ToolRun read = tool({s("sql"), m_db, s("select a from tool_made")});
    QVERIFY2(read.out.contains(s("(1 row)")), qPrintable(read.out + read.err));
}

void tst_HostTool::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("no arguments") << QStringList() << 2 << s("usage:");
    QTest::newRow("unknown command") << QStringList{s("drop")} << 2 << s("usage:");
    QTest::newRow("sql without a statement") << QStringList{s("sql"), s("@DB@")} << 2 << s("usage:");
    QTest::newRow("missing directory") << QStringList{s("sql"), s("@DIR@/nao-existe"), s("select 1 from dual")} << 1
                                       << s("holds no host database");
    QTest::newRow("unknown table") << QStringList{s("sql"), s("@DB@"), s("select * from korvo_pec.nada")} << 1
                                   << s("ORA-00942: table or view does not exist");
    QTest::newRow("bad syntax") << QStringList{s("sql"), s("@DB@"), s("selec 1 from dual")} << 1
                                << s("ORA-00900: invalid SQL statement");
    QTest::newRow("create over a file") << QStringList{s("create"), s("@DB@/korvo.db")} << 1 << s("is not a directory");
    QTest::newRow("demo data twice") << QStringList{s("create"), s("@DB@"), s("--demo")} << 1
                                     << s("already holds catalogue rows");
    QTest::newRow("bad row count") << QStringList{s("create"), s("@DIR@/x"), s("--rows"), s("muitas")} << 2 << s("--rows");
    QTest::newRow("bad catalogue row count")
        << QStringList{s("create"), s("@DIR@/x"), s("--catalogue-rows"), s("-5")} << 2 << s("--catalogue-rows");
}

void tst_HostTool::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    for (QString &a : args)
        a.replace(s("@DB@"), m_db).replace(s("@DIR@"), m_dir.path());
    const QByteArray settingsBefore = [this] {
        QFile f(hostdb::settingsFile(m_db));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const ToolRun r = tool(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A failure leaves the demo database's login as it was.
    QFile f(hostdb::settingsFile(m_db));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), settingsBefore);
    const QMap<QString, QString> settings = hostdb::readSettings(hostdb::settingsFile(m_db));
    hostdb::registerDriver();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), s("check"));
        db.setDatabaseName(m_db);
        db.setUserName(settings.value(s("USER NAME")));
        db.setPassword(settings.value(s("PASSWORD")));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY(q.exec(s("SET ROLE KORVO_USER IDENTIFIED BY ") + settings.value(s("ROLE PASSWORD"))));
    }
    QSqlDatabase::removeDatabase(s("check"));
}

void tst_HostTool::generatedSuppliers()
{
    const QString db = m_dir.filePath(s("rows"));
    QCOMPARE(tool({s("create"), db, s("--rows"), s("40")}).status, 0);
    const ToolRun r = tool({s("sql"), db, s("select count(*) n, count(distinct razao_social) d, count(distinct cnpj) c from korvo_mat.fornecedor")});
    QCOMPARE(r.status, 0);
    const QStringList cells = r.out.split(QLatin1Char('\n')).value(2).split(QLatin1Char('|'));
    QCOMPARE(cells.size(), 3);
    for (const QString &cell : cells)
        QCOMPARE(cell.trimmed(), s("40"));
}

void tst_HostTool::generatedCatalogueRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<bool>("hasActive");
    QTest::newRow("qualidade") << s("qualidade_carcaca") << s("descricao") << s("id_tb_acabamento")
                               << s("tb_acabamento") << false;
    QTest::newRow("raca") << s("raca") << s("descricao") << s("id_tb_raca") << s("tb_raca") << false;
    QTest::newRow("tipificacao") << s("tipificacao_carcaca") << s("descricao") << s("id_tb_conformacao")
                                 << s("tb_conformacao") << true;
    QTest::newRow("idade") << s("idade") << s("descricao") << s("id_tb_maturidade") << s("tb_maturidade") << false;
    QTest::newRow("especie") << s("especie_gado") << s("descricao") << s("id_tb_categoria") << s("tb_categoria")
                             << true;
    QTest::newRow("destino") << s("tipificacao_gado") << s("descricao") << s("id_tb_destino") << s("tb_destino")
                             << true;
    QTest::newRow("motivo") << s("motivo_entrada_dif") << s("descricao_motivo_entrada_dif") << s("id_tb_motivo")
                            << s("tb_motivo") << false;
}

// Thirty rows after the demo's in each catalogue: a third unlinked, every
// link to a code that exists, one in ten inactive where rows can be.
void tst_HostTool::generatedCatalogueRows()
{
    QFETCH(QString, table);
    QFETCH(QString, description);
    QFETCH(QString, link);
    QFETCH(QString, trace);
    QFETCH(bool, hasActive);
    const QString db = m_dir.filePath(s("catalogues"));
    if (!QFile::exists(hostdb::settingsFile(db)))
        QCOMPARE(tool({s("create"), db, s("--demo"), s("--catalogue-rows"), s("30")}).status, 0);
    const ToolRun r = tool({s("sql"), db,
                        QStringLiteral("SELECT COUNT(*), COUNT(c.%2), "
                                       "SUM(CASE WHEN c.%2 IS NOT NULL AND t.%2 IS NULL THEN 1 ELSE 0 END), %4 "
                                       "FROM korvo_pec.%1 c LEFT JOIN korvo_pec.%3 t ON t.%2 = c.%2 "
                                       "WHERE c.%5 LIKE 'Gerado %'")
                            .arg(table, link, trace,
                                 hasActive ? s("SUM(CASE WHEN c.ativo = 0 THEN 1 ELSE 0 END)") : s("3"),
                                 description)});
    QCOMPARE(r.status, 0);
    QStringList cells = r.out.split(QLatin1Char('\n')).value(2).split(QLatin1Char('|'));
    for (QString &cell : cells)
        cell = cell.trimmed();
    QCOMPARE(cells, (QStringList{s("30"), s("20"), s("0"), s("3")}));
}

QTEST_GUILESS_MAIN(tst_HostTool)
#include "tst_hosttool.moc"
