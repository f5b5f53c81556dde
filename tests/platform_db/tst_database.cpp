#include "SqliteFixture.h"

#include "platform/base/Errors.h"
#include "platform/db/AttachedDriver.h"
#include "platform/db/UpdateSql.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QTest>

#ifdef KORVO_HAVE_HOSTDB
#include "hostdb/testing/TempHostDb.h"
#endif

using korvo::Database;
using korvo::DatabaseError;
using korvo::Query;

namespace {

// The host's own open connection, standing in for the handle it lends us.
struct HostConnection
{
    QString name = QStringLiteral("host.%1").arg(quintptr(this));
    QSqlDatabase db;

    HostConnection()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));   // one session only
        if (!db.open())
            qFatal("cannot open the host's connection");
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE only_here (v INTEGER)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO only_here VALUES (41), (42)"));
    }
    ~HostConnection()
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    int count() const
    {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM only_here")) && q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aliasIgnoresCase_data();
    void aliasIgnoresCase();
    void aliasGoesWithTheObject();
    void paramsAndWhenTheyAreRefused();
    void ownLoginRunsAfterConnectOnce();
    void failedLoginCarriesTheDatabaseText();
    void failingAfterConnectLeavesTheConnectionOpen();
    void closeClosesEveryQuery();
    void attachSharesTheHostSession();
    void letGoNeverClosesTheHost_data();
    void letGoNeverClosesTheHost();
    void attachRefusesNoHandle();
    void attachToHostDb();
    void cachedLinkWrittenOnHostDb();
};

void TestDatabase::aliasIgnoresCase_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("as registered") << "Data_Base" << true;
    QTest::newRow("lower") << "data_base" << true;
    QTest::newRow("upper") << "DATA_BASE" << true;
    QTest::newRow("other") << "Data_Base2" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDatabase::aliasIgnoresCase()
{
    QFETCH(QString, asked);
    QFETCH(bool, found);
    SqliteFixture fx(2);
    QCOMPARE(Database::find(asked) == fx.database.get(), found);
    Query q;
    q.setDatabaseName(asked);
    q.setSqlText(QStringLiteral("SELECT COUNT(*) FROM raca"));
    if (found) {
        q.open();
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.database(), fx.database.get());
    } else {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
    }
}

void TestDatabase::aliasGoesWithTheObject()
{
    {
        Database db;
        db.setDatabaseName(QStringLiteral("Temp_Base"));
        QCOMPARE(Database::find(QStringLiteral("temp_base")), &db);
    }
    QCOMPARE(Database::find(QStringLiteral("temp_base")), nullptr);
}

void TestDatabase::paramsAndWhenTheyAreRefused()
{
    HostConnection host;
    Database db;
    db.setDatabaseName(QStringLiteral("P_Base"));
    const QStringList lines{QStringLiteral("LANGUAGE=2"), QStringLiteral("DEFAULT COMPANY=5"),
                            QStringLiteral("EMPTY=")};
    db.setParams(lines);
    QCOMPARE(db.params(), lines);
    QCOMPARE(db.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("5"));
    QCOMPARE(db.param(QStringLiteral("default company")), QStringLiteral("5"));   // names in any case
    QCOMPARE(db.param(QStringLiteral("MISSING")), QString());

    db.attach(host.db.driver());
    QVERIFY(db.isAttached());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.setParams({}));
    QCOMPARE(db.params(), lines);
    db.detach();
    db.setParams({});
    QVERIFY(db.params().isEmpty());

    SqliteFixture fx(1);   // own login
    QVERIFY(fx.database->isConnected());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, fx.database->setParams({}));
    fx.database->close();
    fx.database->setParams({QStringLiteral("SERVER NAME=") + fx.path()});
}

void TestDatabase::ownLoginRunsAfterConnectOnce()
{
    QTemporaryDir dir;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setDriverName(QStringLiteral("QSQLITE"));
    db.setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("own.db")),
                  QStringLiteral("USER NAME=someone"), QStringLiteral("PASSWORD=secret")});
    QStringList seen;
    db.afterConnect = [&](Database &sender) {
        seen << sender.param(QStringLiteral("USER NAME"));
        Query q;
        q.setSqlText(QStringLiteral("CREATE TABLE IF NOT EXISTS log (v TEXT)"));
        q.execSql();   // the connection is usable inside the handler
    };
    QVERIFY(!db.isConnected());
    Query q;
    q.setSqlText(QStringLiteral("SELECT COUNT(*) FROM log"));
    q.open();   // logs in on first use
    QVERIFY(db.isConnected());
    QVERIFY(!db.isAttached());
    QCOMPARE(seen, QStringList{QStringLiteral("someone")});
    QCOMPARE(db.connection().userName(), QStringLiteral("someone"));
    QCOMPARE(db.connection().databaseName(), dir.filePath(QStringLiteral("own.db")));
    Query again;
    again.setSqlText(QStringLiteral("SELECT 1"));
    again.open();
    db.open();
    QCOMPARE(seen.size(), 1);
}

void TestDatabase::failedLoginCarriesTheDatabaseText()
{
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setDriverName(QStringLiteral("QSQLITE"));
    db.setParams({QStringLiteral("SERVER NAME=/nonexistent/dir/x.db")});
    bool ran = false;
    db.afterConnect = [&](Database &) { ran = true; };
    try {
        db.open();
        QFAIL("login to an impossible file succeeded");
    } catch (const DatabaseError &error) {
        QVERIFY(!error.message().isEmpty());
    }
    QVERIFY(!ran);
    QVERIFY(!db.isConnected());

    Database unknownDriver;
    unknownDriver.setDatabaseName(QStringLiteral("Other"));
    unknownDriver.setDriverName(QStringLiteral("NO_SUCH_DRIVER"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, unknownDriver.open());
}

void TestDatabase::failingAfterConnectLeavesTheConnectionOpen()
{
    QTemporaryDir dir;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setDriverName(QStringLiteral("QSQLITE"));
    db.setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("own.db"))});
    int calls = 0;
    db.afterConnect = [&](Database &) {
        ++calls;
        Query q;
        q.setSqlText(QStringLiteral("SET ROLE KORVO_USER"));   // not SQLite: refused
        q.execSql();
    };
    Query q;
    q.setSqlText(QStringLiteral("SELECT 1"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
    QVERIFY(!q.isActive());
    QVERIFY(db.isConnected());
    q.open();   // the connection is there: no second login
    QCOMPARE(calls, 1);
}

void TestDatabase::closeClosesEveryQuery()
{
    SqliteFixture fx(3);
    Query a;
    Query b;
    Query never;
    a.setSqlText(QStringLiteral("SELECT * FROM raca"));
    b.setSqlText(QStringLiteral("SELECT id_raca FROM raca"));
    never.setSqlText(QStringLiteral("SELECT 1"));
    a.open();
    b.open();
    QSignalSpy closedA(&a, &Query::closed);
    fx.database->close();
    QVERIFY(!a.isActive());
    QVERIFY(!b.isActive());
    QCOMPARE(closedA.count(), 1);
    QVERIFY(!fx.database->isConnected());
    // Opening again logs in again.
    b.open();
    QVERIFY(fx.database->isConnected());
    QCOMPARE(b.recordCount(), 3);
}

void TestDatabase::attachSharesTheHostSession()
{
    HostConnection host;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setDriverName(QStringLiteral("QSQLITE"));
    bool connected = false;
    db.afterConnect = [&](Database &) { connected = true; };
    db.attach(host.db.driver());
    QVERIFY(db.isAttached());
    QVERIFY(db.isConnected());
    QCOMPARE(db.handle(), host.db.driver());
    QVERIFY(qobject_cast<korvo::AttachedDriver *>(db.connection().driver()));

    // An in-memory SQLite database exists in one session only: seeing its
    // table proves the statements run on the host's session.
    Query q;
    q.setSqlText(QStringLiteral("SELECT v FROM only_here WHERE v > :v ORDER BY v"));
    q.setParam(QStringLiteral("v"), 41);
    q.open();
    QCOMPARE(q.value(0).toInt(), 42);
    Query insert;
    insert.setSqlText(QStringLiteral("INSERT INTO only_here VALUES (:v)"));
    insert.setParam(QStringLiteral("v"), 43);
    insert.execSql();
    QCOMPARE(host.count(), 3);
    QVERIFY(!connected);   // attaching is no login of our own
}

void TestDatabase::letGoNeverClosesTheHost_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("detach") << 0;
    QTest::newRow("close") << 1;
    QTest::newRow("destroy") << 2;
    QTest::newRow("attach again") << 3;
    QTest::newRow("close through Qt") << 4;
}

void TestDatabase::letGoNeverClosesTheHost()
{
    QFETCH(int, how);
    HostConnection host;
    auto db = std::make_unique<Database>();
    db->setDatabaseName(QStringLiteral("Data_Base"));
    db->attach(host.db.driver());
    Query q;
    q.setSqlText(QStringLiteral("SELECT v FROM only_here"));
    q.open();
    switch (how) {
    case 0: db->detach(); break;
    case 1: db->close(); break;
    case 2: db.reset(); break;
    case 3: db->attach(host.db.driver()); db->detach(); db->attach(host.db.driver()); break;
    case 4: db->connection().close(); break;
    }
    QVERIFY(host.db.isOpen());
    QCOMPARE(host.count(), 2);   // same session, data still there
    if (how <= 2) {
        QVERIFY(!q.isActive());
        if (db) {
            QVERIFY(!db->isAttached());
            QCOMPARE(db->handle(), nullptr);
        }
    }
    if (db) {
        // Attaching again after any of these works on the same session.
        db->attach(host.db.driver());
        Query again;
        again.setSqlText(QStringLiteral("SELECT COUNT(*) FROM only_here"));
        again.open();
        QCOMPARE(again.value(0).toInt(), 2);
        db->detach();
    }
}

void TestDatabase::attachRefusesNoHandle()
{
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.attach(nullptr));
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed.host"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.attach(closed.driver()));
    QVERIFY(!db.isAttached());
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed.host"));
}

void TestDatabase::attachToHostDb()
{
#ifdef KORVO_HAVE_HOSTDB
    hostdb::TempHostDb host;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.attach(host.driver());
    host.clearStatements();
    Query q;
    q.setDatabaseName(QStringLiteral("data_base"));
    q.setSqlText(QStringLiteral("SELECT SYSDATE AS agora FROM DUAL WHERE 1 = :um"));
    q.setParam(QStringLiteral("um"), 1);
    q.open();
    QCOMPARE(q.fieldName(0), QStringLiteral("AGORA"));
    QVERIFY(q.value(QStringLiteral("agora")).isValid());
    const auto sent = host.statements();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().text, q.sqlText());
    QCOMPARE(sent.first().binds.value(QStringLiteral("um")).toInt(), 1);
    db.detach();
    QVERIFY(host.database().isOpen());
    QVERIFY(host.scalar(QStringLiteral("SELECT 1 FROM DUAL")).isValid());
#else
    QSKIP("hostdb is not built in this tree yet");
#endif
}

void TestDatabase::cachedLinkWrittenOnHostDb()
{
#ifdef KORVO_HAVE_HOSTDB
    // The breed tab's query and modify statement, as the parameters window
    // holds them, on the host's database.
    hostdb::TempHostDb host;
    Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.attach(host.driver());
    const QVariant link = host.scalar(QStringLiteral("SELECT MIN(id_tb_raca) FROM korvo_pec.tb_raca"));
    QVERIFY(link.isValid());
    korvo::UpdateSql update;
    update.setModifySql(QStringLiteral(
        "UPDATE korvo_pec.raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca"));
    Query q;
    q.setSqlText(QStringLiteral(
        "SELECT r.id_raca, r.codigo_raca, r.descricao AS descricao_raca, r.id_tb_raca, tr.codigo AS codigo_rumenlink, "
        "tr.descricao AS descricao_rumenlink FROM korvo_pec.raca r LEFT JOIN korvo_pec.tb_raca tr "
        "ON r.id_tb_raca = tr.id_tb_raca ORDER BY r.id_raca"));
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    QObject::connect(&q, &Query::afterPost, &q, [&q] { q.applyUpdates(); });
    q.open();
    QCOMPARE(q.fieldName(3), QStringLiteral("ID_TB_RACA"));
    QVERIFY(!q.isEmpty());
    const QVariant id = q.value(QStringLiteral("ID_RACA"));

    host.clearStatements();
    q.edit();
    q.setValue(QStringLiteral("ID_TB_RACA"), link.toString());   // the validator sets text
    q.setValue(QStringLiteral("DESCRICAO_RUMENLINK"), QStringLiteral("x"));
    q.post();
    QVERIFY(!q.updatesPending());
    auto sent = host.statements();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().text, update.modifySql());
    QCOMPARE(sent.first().binds.value(QStringLiteral("old_id_raca")).toInt(), id.toInt());
    QCOMPARE(sent.first().binds.value(QStringLiteral("id_tb_raca")).toString(), link.toString());
    QCOMPARE(host.scalar(QStringLiteral("SELECT id_tb_raca FROM korvo_pec.raca WHERE id_raca = :id"),
                         {{QStringLiteral("id"), id}}).toString(), link.toString());

    // Cleared: the empty text removes the link.
    q.edit();
    q.setValue(QStringLiteral("ID_TB_RACA"), QString());
    q.post();
    QCOMPARE(host.scalar(QStringLiteral("SELECT NVL(id_tb_raca, -1) FROM korvo_pec.raca WHERE id_raca = :id"),
                         {{QStringLiteral("id"), id}}).toInt(), -1);
#else
    QSKIP("hostdb is not built in this tree yet");
#endif
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
