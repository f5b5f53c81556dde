// The driver as hosts, the module and tests use it: connections, logins,
// placeholders, types, reading, sessions, blocks, and the fixture's controls.

#include "hostdb/DemoData.h"
#include "hostdb/HostDb.h"
#include "hostdb/testing/TempHostDb.h"

#include <sqlite3.h>

#include <QFile>
#include <QImage>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using hostdb::TempHostDb;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

class tst_HostDriver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensAnEmptyDirectoryAndCreatesTheSchema();
    void refusesAMissingDirectory();
    void login_data();
    void login();
    void setRole_data();
    void setRole();
    void rolePasswordStartingWithDigits();
    void namedPlaceholders_data();
    void namedPlaceholders();
    void emptyBindIsNull_data();
    void emptyBindIsNull();
    void columnTypes();
    void logoIsAPng();
    void forwardOnlyReadsWhatRandomAccessReads();
    void randomAccess();
    void resultCreatedByTheDriverWorksInAnyQuery();
    void connectionsSeeEachOthersChanges();
    void aTransactionHoldsItsRowsUntilItEnds();
    void companyIsPerSession();
    void blockRunsInOrderAndStopsAtTheFirstError();
    void observerRecordsWhatWasSent();
    void clockOffsetShiftsSysdate();
    void permissions_data();
    void permissions();
    void inconsistencies();
    void closingTheConnectionUnderAnOpenQuery();
    void settingsFileIsPrivate();
    void demoDataSet();
    void cnpjCheckDigits_data();
    void cnpjCheckDigits();
};

void tst_HostDriver::initTestCase()
{
    hostdb::registerDriver();
    hostdb::registerDriver();
    QVERIFY(QSqlDatabase::drivers().contains(hostdb::driverName()));
}

void tst_HostDriver::opensAnEmptyDirectoryAndCreatesTheSchema()
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), s("empty"));
        db.setDatabaseName(dir.path());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        for (const char *f : {"korvo.db", "korvo_pec.db", "korvo_fis.db", "korvo_mat.db"})
            QVERIFY(QFile::exists(dir.filePath(QLatin1String(f))));
        QSqlQuery q(db);
        QVERIFY(q.exec(s("select count(*) from korvo_pec.raca")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(db.tables().contains(s("KORVO_PEC.TB_RACA")));
        // a sequence is no table, nor is where the database keeps it
        QVERIFY(q.exec(s("create sequence korvo_pec.s1")));
        QVERIFY(!db.tables().contains(s("KORVO_PEC.S1")));
        QVERIFY(!db.tables().join(QLatin1Char(' ')).contains(s("HOSTDB_")));
        QCOMPARE(db.record(s("korvo_mat.fornecedor")).field(s("DATA_CADASTRO")).metaType().id(), int(QMetaType::QDateTime));
        db.close();
        // Opening again reuses what is there.
        QVERIFY(db.open());
        QVERIFY(q.exec(s("insert into korvo_pec.tb_raca values (1, 'NEL', 'Nelore')")));
        db.close();
        QVERIFY(db.open());
        QSqlQuery again(db);
        QVERIFY(again.exec(s("select descricao from korvo_pec.tb_raca")));
        QVERIFY(again.next());
        QCOMPARE(again.value(0).toString(), s("Nelore"));
    }
    QSqlDatabase::removeDatabase(s("empty"));
}

void tst_HostDriver::refusesAMissingDirectory()
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), s("missing"));
        db.setDatabaseName(dir.filePath(s("nao/existe")));
        QVERIFY(!db.open());
        QCOMPARE(db.lastError().nativeErrorCode(), s("12154"));
        QVERIFY(db.lastError().databaseText().startsWith(s("ORA-12154: ")));
        QVERIFY(!QFile::exists(dir.filePath(s("nao"))));
    }
    QSqlDatabase::removeDatabase(s("missing"));
}

void tst_HostDriver::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password"); // "*" stands for the right one
    QTest::addColumn<bool>("opens");

    QTest::newRow("right password") << s("RUMENLINK") << s("*") << true;
    QTest::newRow("user name ignores case") << s("rumenlink") << s("*") << true;
    QTest::newRow("wrong password") << s("RUMENLINK") << s("errada") << false;
    QTest::newRow("password tells case apart") << s("RUMENLINK") << s("lower") << false;
    QTest::newRow("empty password") << s("RUMENLINK") << QString() << false;
    QTest::newRow("unknown user") << s("FULANO") << s("*") << false;
}

void tst_HostDriver::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, opens);
    TempHostDb db;
    const hostdb::Credentials c = db.credentials();
    QString pw = password;
    if (pw == QLatin1String("*"))
        pw = c.password;
    else if (pw == QLatin1String("lower"))
        pw = c.password.toLower();
    QSqlDatabase own = db.openConnection(s("own"), user, pw);
    QCOMPARE(own.isOpen(), opens);
    if (!opens) {
        QCOMPARE(own.lastError().databaseText(), s("ORA-01017: invalid username/password; logon denied"));
        QCOMPARE(own.lastError().nativeErrorCode(), s("1017"));
    }
}

void tst_HostDriver::setRole_data()
{
    QTest::addColumn<QString>("statement"); // %1: the right role password
    QTest::addColumn<int>("code");

    QTest::newRow("right password") << s("SET ROLE KORVO_USER IDENTIFIED BY %1") << 0;
    QTest::newRow("lower-case role name") << s("set role korvo_user identified by %1") << 0;
    QTest::newRow("wrong password") << s("SET ROLE KORVO_USER IDENTIFIED BY X%1") << 1979;
    QTest::newRow("quoted password") << s("SET ROLE KORVO_USER IDENTIFIED BY \"%1\"") << 0;
    QTest::newRow("password in lower case") << s("SET ROLE KORVO_USER IDENTIFIED BY \"%1x\"") << 1979;
}

void tst_HostDriver::setRole()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    TempHostDb db;
    const hostdb::Credentials c = db.credentials();
    QCOMPARE(c.rolePassword.size(), 29);
    QVERIFY(QRegularExpression(s("^[A-Z0-9]{29}$")).match(c.rolePassword).hasMatch());
    QSqlDatabase own = db.openConnection(s("own"), c.userName, c.password);
    QVERIFY(own.isOpen());
    QSqlQuery q(own);
    const bool ok = q.exec(statement.arg(c.rolePassword));
    QCOMPARE(ok, code == 0);
    if (!ok)
        QCOMPARE(q.lastError().nativeErrorCode(), QString::number(code));
}

void tst_HostDriver::rolePasswordStartingWithDigits()
{
    TempHostDb db;
    hostdb::setRolePassword(db.directory(), s("KORVO_USER"), s("12AB34CD"));
    QSqlQuery q(db.database());
    QVERIFY2(q.exec(s("SET ROLE KORVO_USER IDENTIFIED BY 12AB34CD")), qPrintable(q.lastError().text()));
    QVERIFY(!q.exec(s("SET ROLE KORVO_USER IDENTIFIED BY 12AB34C")));
    QCOMPARE(q.lastError().nativeErrorCode(), s("1979"));
}

void tst_HostDriver::namedPlaceholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow(":1") << s("select descricao from korvo_pec.tb_raca where codigo = :1")
                        << QVariantMap{{s(":1"), s("SEN")}} << QVariant(s("Senepol"));
    QTest::newRow(":empresa as a double") << s("select razao_social from korvo_fis.empresa where codigo_empresa = :empresa")
                                          << QVariantMap{{s(":empresa"), 2.0}} << QVariant(s("Frigorífico Vale do Ivinhema S.A."));
    QTest::newRow("a name used twice") << s("select count(*) from korvo_pec.raca where id_raca >= :v and id_tb_raca >= :v")
                                       << QVariantMap{{s(":v"), 2}} << QVariant(3);
    QTest::newRow("names that start alike")
        << s("select :id_raca || '-' || :old_id_raca from dual")
        << QVariantMap{{s(":id_raca"), s("novo")}, {s(":old_id_raca"), s("velho")}} << QVariant(s("novo-velho"));
    QTest::newRow("a date") << s("select count(*) from dual where :d = to_date('05/03/2021', 'DD/MM/YYYY')")
                            << QVariantMap{{s(":d"), QDateTime(QDate(2021, 3, 5), QTime(0, 0))}} << QVariant(1);
    QTest::newRow("a QDate") << s("select count(*) from dual where :d = to_date('05/03/2021', 'DD/MM/YYYY')")
                             << QVariantMap{{s(":d"), QDate(2021, 3, 5)}} << QVariant(1);
}

void tst_HostDriver::namedPlaceholders()
{
    QFETCH(QString, sql);
    QFETCH(QVariantMap, binds);
    QFETCH(QVariant, expected);
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY(q.prepare(sql));
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bindValue(it.key(), it.value());
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), expected.toString());
    // The observer saw the text untouched.
    QCOMPARE(db.statements().last().text, sql);
}

void tst_HostDriver::emptyBindIsNull_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isNull");

    QTest::newRow("empty text") << QVariant(QString()) << true;
    QTest::newRow("empty but not null text") << QVariant(s("")) << true;
    QTest::newRow("null variant") << QVariant() << true;
    QTest::newRow("a blank") << QVariant(s(" ")) << false;
    QTest::newRow("zero") << QVariant(0) << false;
}

void tst_HostDriver::emptyBindIsNull()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isNull);
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY(q.prepare(s("select count(*) from dual where :v is null")));
    q.bindValue(s(":v"), value);
    QVERIFY(q.exec());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), isNull ? 1 : 0);

    // Stored: the row holds NULL, not an empty text.
    QVERIFY(q.prepare(s("update korvo_mat.fornecedor set nome_fantasia = :v where codigo_fornecedor = 1001")));
    q.bindValue(s(":v"), value);
    QVERIFY(q.exec());
    QCOMPARE(db.scalar(s("select count(*) from korvo_mat.fornecedor where nome_fantasia is null")).toInt(), isNull ? 1 : 0);
}

void tst_HostDriver::columnTypes()
{
    TempHostDb db;
    db.exec(s("insert into korvo.korvo_session values ('*BDE*X', 'y', 1.5)"));
    QSqlQuery q(db.database());
    QVERIFY(q.exec(s("select f.codigo_fornecedor, f.razao_social, f.data_cadastro, s.n_value, e.logotipo, sysdate agora, "
                     "to_date('01/01/2020','DD/MM/YYYY') d, 2.5 metade from korvo_mat.fornecedor f, korvo.korvo_session s, "
                     "korvo_fis.empresa e where f.codigo_fornecedor = 1001 and e.codigo_empresa = 1")));
    const QList<int> expected{QMetaType::LongLong, QMetaType::QString, QMetaType::QDateTime, QMetaType::Double,
                              QMetaType::QByteArray, QMetaType::QDateTime, QMetaType::QDateTime, QMetaType::Double};
    QVERIFY(q.next());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(q.record().field(i).metaType().id(), expected[i]);
        QCOMPARE(q.value(i).typeId(), expected[i]);
    }
    QCOMPARE(q.value(3).toDouble(), 1.5);
    QCOMPARE(q.value(6).toDateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // A null keeps its column's type.
    QVERIFY(q.exec(s("select data_cadastro from korvo_mat.fornecedor where 1 = 0 union all select null from dual")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
    // A number of more digits than a double holds stays a number of its
    // column, exact as text when the query asks for high precision.
    const QString thirds = s("select x / 3 from (select 4.5 x from dual union all select 2 from dual)");
    QVERIFY(q.exec(thirds));
    QVERIFY(q.next() && q.next());
    QCOMPARE(q.value(0).typeId(), QMetaType::Double);
    QCOMPARE(q.value(0).toDouble(), 2.0 / 3);
    QSqlQuery exact(db.database());
    exact.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QVERIFY(exact.exec(thirds));
    QVERIFY(exact.next() && exact.next());
    QCOMPARE(exact.value(0).toString(), s(".6666666666666666666666666666666666666667"));
}

void tst_HostDriver::logoIsAPng()
{
    TempHostDb db;
    const QList<QVariantList> logos = db.rows(s("select codigo_empresa, logotipo from korvo_fis.empresa order by 1"));
    QCOMPARE(logos.size(), 2);
    for (const QVariantList &row : logos) {
        const QByteArray png = row[1].toByteArray();
        QVERIFY(png.startsWith("\x89PNG"));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        QVERIFY(image.width() > 0 && image.height() > 0);
    }
    QVERIFY(logos[0][1].toByteArray() != logos[1][1].toByteArray());
}

void tst_HostDriver::forwardOnlyReadsWhatRandomAccessReads()
{
    TempHostDb db(TempHostDb::Data::Demo);
    const QString sql = s("select codigo_fornecedor, razao_social, cnpj, data_cadastro from korvo_mat.fornecedor order by 1");
    QList<QVariantList> random;
    {
        QSqlQuery q(db.database());
        QVERIFY(q.exec(sql));
        while (q.next())
            random << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    }
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    QVERIFY(q.exec(sql));
    QList<QVariantList> streamed;
    while (q.next())
        streamed << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    QCOMPARE(q.at(), int(QSql::AfterLastRow));
    QCOMPARE(streamed.size(), 30);
    QCOMPARE(streamed, random);
    QVERIFY(!q.previous());
    // The statement can run again with the same query object.
    QVERIFY(q.exec(sql));
    QVERIFY(q.next());
    QCOMPARE(q.value(0), random[0][0]);
}

void tst_HostDriver::randomAccess()
{
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY(q.exec(s("select id_raca from korvo_pec.raca order by id_raca")));
    QCOMPARE(q.size(), 6);
    QVERIFY(q.last());
    QCOMPARE(q.value(0).toInt(), 6);
    QVERIFY(q.seek(2));
    QCOMPARE(q.value(0).toInt(), 3);
    QVERIFY(q.previous());
    QCOMPARE(q.value(0).toInt(), 2);
    QVERIFY(q.first());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(!q.seek(6));
}

void tst_HostDriver::resultCreatedByTheDriverWorksInAnyQuery()
{
    // The module wraps the host's driver and hands its results to queries of
    // its own connection: a result must carry everything it needs.
    TempHostDb db;
    db.exec(s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(2); END;"));
    QSqlQuery q(db.driver()->createResult());
    QVERIFY(q.prepare(s("select korvo.pkg_korvo.get_empresa empresa, :x x from dual")));
    q.bindValue(s(":x"), s("ok"));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toString(), s("ok"));
    QCOMPARE(db.statements().size(), 1);
}

void tst_HostDriver::aTransactionHoldsItsRowsUntilItEnds()
{
    TempHostDb db;
    const hostdb::Credentials c = db.credentials();
    QSqlDatabase first = db.openConnection(s("first"), c.userName, c.password);
    QSqlDatabase second = db.openConnection(s("second"), c.userName, c.password);
    sqlite3_busy_timeout(static_cast<sqlite3 *>(second.driver()->handle().value<void *>()), 50);

    // A read-then-write transaction: its FOR UPDATE rows stay as read.
    QVERIFY(first.transaction());
    QSqlQuery locked(first);
    QVERIFY2(locked.exec(s("select id_tb_raca from korvo_pec.raca where id_raca = 3 for update")),
             qPrintable(locked.lastError().text()));
    QVERIFY(locked.next());
    locked.finish();

    // Meanwhile the other session waits, then is told the rows are busy.
    QSqlQuery other(second);
    QVERIFY(!other.exec(s("update korvo_pec.raca set id_tb_raca = 2 where id_raca = 3")));
    QCOMPARE(other.lastError().nativeErrorCode(), s("54"));
    QVERIFY(!second.transaction());
    QVERIFY2(second.lastError().databaseText().startsWith(s("ORA-00054")), qPrintable(second.lastError().text()));

    QVERIFY(locked.exec(s("update korvo_pec.raca set id_tb_raca = 4 where id_raca = 3")));
    QVERIFY(first.commit());
    QVERIFY2(other.exec(s("update korvo_pec.raca set id_tb_raca = 5 where id_raca = 4")), qPrintable(other.lastError().text()));
    QCOMPARE(db.scalar(s("select id_tb_raca from korvo_pec.raca where id_raca = 3")).toInt(), 4);
}

void tst_HostDriver::connectionsSeeEachOthersChanges()
{
    TempHostDb db;
    const hostdb::Credentials c = db.credentials();
    QSqlDatabase own = db.openConnection(s("own"), c.userName, c.password);
    QVERIFY(own.isOpen());
    QSqlQuery q(own);
    QVERIFY(q.exec(s("UPDATE korvo_pec.raca SET id_tb_raca = 4 WHERE id_raca = 4")));
    QCOMPARE(q.numRowsAffected(), 1);
    QCOMPARE(db.scalar(s("select id_tb_raca from korvo_pec.raca where id_raca = 4")).toInt(), 4);
    db.exec(s("delete korvo.korvo_session"));
    db.exec(s("insert into korvo.korvo_session values ('*BDE*LANGUAGE', '2', 1)"));
    QVERIFY(q.exec(s("select c_value from korvo.korvo_session where name like '*BDE*%'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), s("2"));
    // An open read on one connection does not block a write on the other.
    QSqlQuery reading(db.database());
    reading.setForwardOnly(true);
    QVERIFY(reading.exec(s("select id_raca from korvo_pec.raca")));
    QVERIFY(reading.next());
    QVERIFY2(q.exec(s("UPDATE korvo_pec.raca SET id_tb_raca = 3 WHERE id_raca = 3")), qPrintable(q.lastError().text()));
    QVERIFY(reading.next());

    // A grid's query left open after its first row does not freeze its
    // connection's view: later reads see, and writes follow, the other
    // connection's commits.
    QSqlQuery grid(own);
    grid.setForwardOnly(true);
    QVERIFY(grid.exec(s("select id_raca, id_tb_raca from korvo_pec.raca order by id_raca")));
    QVERIFY(grid.next());
    db.exec(s("UPDATE korvo_pec.raca SET id_tb_raca = 8 WHERE id_raca = 6"));
    QSqlQuery look(own);
    QVERIFY(look.exec(s("select id_tb_raca from korvo_pec.raca where id_raca = 6")));
    QVERIFY(look.next());
    QCOMPARE(look.value(0).toInt(), 8);
    QVERIFY2(look.exec(s("UPDATE korvo_pec.raca SET id_tb_raca = 7 WHERE id_raca = 6")), qPrintable(look.lastError().text()));
    int rows = 1;
    while (grid.next())
        ++rows;
    QCOMPARE(rows, 6);
}

void tst_HostDriver::companyIsPerSession()
{
    TempHostDb db;
    QSqlDatabase other = db.openConnection(s("other"));
    QVERIFY(other.isOpen());
    db.exec(s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"), {{s("empresa"), 2.0}});
    QCOMPARE(db.scalar(s("select korvo.pkg_korvo.get_empresa from dual")).toInt(), 2);
    QSqlQuery q(other);
    QVERIFY(q.exec(s("select korvo.pkg_korvo.get_empresa from dual")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // Text that is no number is refused.
    QSqlQuery bad(db.database());
    QVERIFY(bad.prepare(s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;")));
    bad.bindValue(s(":empresa"), s("abc"));
    QVERIFY(!bad.exec());
    QCOMPARE(bad.lastError().nativeErrorCode(), s("6502"));
    QCOMPARE(db.scalar(s("select korvo.pkg_korvo.get_empresa from dual")).toInt(), 2);
}

void tst_HostDriver::blockRunsInOrderAndStopsAtTheFirstError()
{
    TempHostDb db;
    db.exec(s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(2); UPDATE korvo_pec.parametro_ordem_compra_gado SET prazo_pagamento_dias = 45 "
              "WHERE codigo_empresa = korvo.pkg_korvo.get_empresa; END;"));
    QCOMPARE(db.scalar(s("select prazo_pagamento_dias from korvo_pec.parametro_ordem_compra_gado where codigo_empresa = 2")).toInt(), 45);
    QCOMPARE(db.scalar(s("select prazo_pagamento_dias from korvo_pec.parametro_ordem_compra_gado where codigo_empresa = 1")).toInt(), 30);

    QSqlQuery q(db.database());
    QVERIFY(!q.exec(s("BEGIN\n  UPDATE korvo_pec.raca SET id_tb_raca = 3 WHERE id_raca = 3;\n"
                      "  INSERT INTO korvo_pec.raca (id_raca, codigo_raca, descricao) VALUES (1, 'X', 'repetida');\n"
                      "  UPDATE korvo_pec.raca SET id_tb_raca = 4 WHERE id_raca = 4;\nEND;")));
    QCOMPARE(q.lastError().nativeErrorCode(), s("1"));
    // Nothing of the failed block stays.
    QVERIFY(db.scalar(s("select id_tb_raca from korvo_pec.raca where id_raca = 3")).isNull());
    QVERIFY(db.scalar(s("select id_tb_raca from korvo_pec.raca where id_raca = 4")).isNull());
}

void tst_HostDriver::observerRecordsWhatWasSent()
{
    TempHostDb db;
    const hostdb::Credentials c = db.credentials();
    db.exec(s("update korvo_pec.raca set id_tb_raca = null where id_raca = 1")); // the fixture's own: not recorded
    QVERIFY(db.statements().isEmpty());

    QSqlQuery q(db.database());
    const QString update = s("UPDATE korvo_pec.raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca");
    QVERIFY(q.prepare(update));
    q.bindValue(s(":id_tb_raca"), QString());
    q.bindValue(s(":old_id_raca"), 2);
    QVERIFY(q.exec());
    QSqlDatabase own = db.openConnection(s("own"), c.userName, c.password);
    QSqlQuery other(own);
    QVERIFY(!other.exec(s("select * from nao_existe")));

    const QList<hostdb::ObservedStatement> seen = db.statements();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].text, update);
    QCOMPARE(seen[0].binds.keys(), (QStringList{s("id_tb_raca"), s("old_id_raca")}));
    QCOMPARE(seen[0].binds.value(s("old_id_raca")).toInt(), 2);
    QVERIFY(seen[0].binds.value(s("id_tb_raca")).toString().isEmpty());
    QCOMPARE(seen[1].text, s("select * from nao_existe"));
    QVERIFY(seen[1].binds.isEmpty());
    db.clearStatements();
    QVERIFY(db.statements().isEmpty());
}

void tst_HostDriver::clockOffsetShiftsSysdate()
{
    TempHostDb db;
    QSqlDatabase other = db.openConnection(s("other"));
    db.setClockOffset(2 * 86400);
    for (const QSqlDatabase &conn : {db.database(), other}) {
        QSqlQuery q(conn);
        QVERIFY(q.exec(s("SELECT SYSDATE \"Data\" FROM DUAL")));
        QVERIFY(q.next());
        const qint64 shift = QDateTime::currentDateTime().secsTo(q.value(0).toDateTime());
        // Two days ahead, give or take the time the statement took.
        QVERIFY2(qAbs(shift - 2 * 86400) < 3600, qPrintable(QString::number(shift)));
    }
    db.setClockOffset(0);
    const qint64 shift = QDateTime::currentDateTime().secsTo(db.scalar(s("select sysdate from dual")).toDateTime());
    QVERIFY(qAbs(shift) < 3600);
}

void tst_HostDriver::permissions_data()
{
    QTest::addColumn<QVariant>("noInsert");
    QTest::addColumn<QVariant>("noUpdate");
    QTest::addColumn<QVariant>("noDelete");

    QTest::newRow("all allowed") << QVariant(0) << QVariant(0) << QVariant(0);
    QTest::newRow("insert forbidden") << QVariant(1) << QVariant(0) << QVariant(0);
    QTest::newRow("all forbidden") << QVariant(1) << QVariant(1) << QVariant(1);
    QTest::newRow("other values and null") << QVariant(2) << QVariant() << QVariant(-1);
}

void tst_HostDriver::permissions()
{
    QFETCH(QVariant, noInsert);
    QFETCH(QVariant, noUpdate);
    QFETCH(QVariant, noDelete);
    TempHostDb db;
    db.setPermissions(noInsert, noUpdate, noDelete);
    const QList<QVariantList> rows = db.rows(
        s("select korvo.pkg_korvo.get_NO_INSERT, korvo.pkg_korvo.get_NO_UPDATE, korvo.pkg_korvo.get_NO_DELETE from dual"));
    QCOMPARE(rows.size(), 1);
    const QVariantList expected{noInsert, noUpdate, noDelete};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows[0][i].isNull(), expected[i].isNull());
        if (!expected[i].isNull())
            QCOMPARE(rows[0][i].toInt(), expected[i].toInt());
    }
}

void tst_HostDriver::inconsistencies()
{
    TempHostDb db;
    const QDateTime day(QDate(2025, 6, 2), QTime(0, 0));
    db.addPendingInconsistency(1, day, s("501"), s("Nota Fiscal"), s("NF 9"), QString(300, QLatin1Char('x')));
    db.addPendingInconsistency(2, day, s("502"), s("Nota Fiscal"), s("NF 10"), s("de outra empresa"));
    db.exec(s("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    const QList<QVariantList> rows = db.rows(
        s("select i.*, substr(i.descricao_erro,1,250) descricao from korvo_fis.inconsistencia_contabilizacao i order by data, especie"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][2].toInt(), 501);
    QCOMPARE(rows[0][5].toString().size(), 300);
    QCOMPARE(rows[0][6].toString().size(), 250);
    // Recording again does not double the rows.
    db.exec(s("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    QCOMPARE(db.scalar(s("select count(*) from korvo_fis.inconsistencia_contabilizacao")).toInt(), 1);
    // With no company, every company's.
    db.exec(s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(NULL); KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    QCOMPARE(db.scalar(s("select count(*) from korvo_fis.inconsistencia_contabilizacao")).toInt(), 2);
    db.exec(s("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    QCOMPARE(db.scalar(s("select count(*) from korvo_fis.inconsistencia_contabilizacao")).toInt(), 0);
    QCOMPARE(db.scalar(s("select korvo.pkg_erro.mensagem_erro('ORA-20100: falha CTB_ONLINE no lançamento') from dual")).toString(),
             s("Existem inconsistências na contabilização on-line. Verifique o relatório."));
}

void tst_HostDriver::closingTheConnectionUnderAnOpenQuery()
{
    TempHostDb db;
    QSqlDatabase other = db.openConnection(s("other"));
    QSqlQuery q(other);
    q.setForwardOnly(true);
    QVERIFY(q.exec(s("select id_raca from korvo_pec.raca")));
    QVERIFY(q.next());
    other.close();
    QVERIFY(!q.next());
    QVERIFY(!q.exec(s("select 1 from dual")));
    QVERIFY(other.open());
    QVERIFY(q.exec(s("select 1 from dual")));
    QVERIFY(q.next());
}

void tst_HostDriver::settingsFileIsPrivate()
{
    TempHostDb db;
    const QString file = hostdb::settingsFile(db.directory());
    QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    const QMap<QString, QString> settings = hostdb::readSettings(file);
    QCOMPARE(settings.value(s("USER NAME")), db.credentials().userName);
    QCOMPARE(settings.value(s("PASSWORD")), db.credentials().password);
    QCOMPARE(settings.value(s("ROLE PASSWORD")), db.credentials().rolePassword);
    QCOMPARE(settings.value(s("SERVER NAME")), db.credentials().serverName);
    // Only hashes are stored in the database.
    const QList<QVariantList> stored = db.rows(s("select nome, hash from korvo.usuario_banco union all select nome, hash from korvo.papel_banco"));
    for (const QVariantList &row : stored) {
        QVERIFY(row[1].toString() != db.credentials().password);
        QVERIFY(row[1].toString() != db.credentials().rolePassword);
    }
}

void tst_HostDriver::demoDataSet()
{
    TempHostDb db(TempHostDb::Data::Demo);
    QCOMPARE(db.scalar(s("select count(*) from korvo_mat.fornecedor")).toInt(), 30);
    QCOMPARE(db.scalar(s("select count(distinct cnpj) from korvo_mat.fornecedor")).toInt(), 30);
    QCOMPARE(db.scalar(s("select count(*) from korvo_fis.inconsistencia_pendente")).toInt(), 2);
    QCOMPARE(db.scalar(s("select count(*) from korvo_fis.empresa where logotipo is not null")).toInt(), 2);
    // Every catalogue has linked and unlinked rows.
    const char *const catalogues[][2] = {{"qualidade_carcaca", "id_tb_acabamento"}, {"raca", "id_tb_raca"},
                                         {"tipificacao_carcaca", "id_tb_conformacao"}, {"idade", "id_tb_maturidade"},
                                         {"especie_gado", "id_tb_categoria"}, {"tipificacao_gado", "id_tb_destino"},
                                         {"motivo_entrada_dif", "id_tb_motivo"}};
    for (const auto &c : catalogues) {
        const QString table = s("korvo_pec.") + QLatin1String(c[0]);
        const QString link = QLatin1String(c[1]);
        QVERIFY2(db.scalar(s("select count(*) from %1 where %2 is not null").arg(table, link)).toInt() > 0, c[0]);
        QVERIFY2(db.scalar(s("select count(*) from %1 where %2 is null").arg(table, link)).toInt() > 0, c[0]);
    }
    QCOMPARE(db.scalar(s("select descricao from korvo_pec.tb_acabamento where codigo = '4'")).toString(), s("Uniforme"));
}

void tst_HostDriver::cnpjCheckDigits_data()
{
    QTest::addColumn<qint64>("base");
    QTest::addColumn<QString>("cnpj");

    // Published examples of valid numbers.
    QTest::newRow("11.222.333/0001-81") << qint64(112223330001LL) << s("11.222.333/0001-81");
    QTest::newRow("00.000.000/0001-91") << qint64(1LL) << s("00.000.000/0001-91");
}

void tst_HostDriver::cnpjCheckDigits()
{
    QFETCH(qint64, base);
    QFETCH(QString, cnpj);
    QCOMPARE(hostdb::cnpj(base), cnpj);
}

QTEST_GUILESS_MAIN(tst_HostDriver)
#include "tst_hostdriver.moc"
