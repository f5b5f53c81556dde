#include "SqliteFixture.h"

#include "platform/base/Errors.h"
#include "platform/db/UpdateSql.h"

#include <QSignalSpy>
#include <QTest>

using korvo::DatabaseError;
using korvo::Query;

class TestQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sqlLineEditsCloseTheQuery_data();
    void sqlLineEditsCloseTheQuery();
    void paramsFollowTheTextAndKeepValues();
    void namedParamsBindByName_data();
    void namedParamsBindByName();
    void fieldsAndValues();
    void fetchesOnlyWhatIsAsked();
    void navigation();
    void emptyResult();
    void databaseErrorCarriesStatementAndBinds();
    void execSqlReportsRowsAffected();
    void uniDirectionalHoldsTheCurrentRowOnly();
    void uniDirectionalRefusesGoingBack_data();
    void uniDirectionalRefusesGoingBack();
};

void TestQuery::sqlLineEditsCloseTheQuery_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("setSql") << 0;
    QTest::newRow("setSqlText") << 1;
    QTest::newRow("clearSql") << 2;
    QTest::newRow("addSql") << 3;
    QTest::newRow("insertSql") << 4;
    QTest::newRow("removeSql") << 5;
}

void TestQuery::sqlLineEditsCloseTheQuery()
{
    QFETCH(int, edit);
    SqliteFixture fx;
    Query query;
    query.setSql({QStringLiteral("SELECT * FROM raca"), QStringLiteral("/* Clausula WHERE */"),
                  QStringLiteral("/* Clausula ORDER BY */")});
    query.open();
    QVERIFY(query.isActive());
    QSignalSpy closed(&query, &Query::closed);
    switch (edit) {
    case 0: query.setSql({QStringLiteral("SELECT 1")}); break;
    case 1: query.setSqlText(QStringLiteral("SELECT 1")); break;
    case 2: query.clearSql(); break;
    case 3: query.addSql(QStringLiteral("ORDER BY 1")); break;
    case 4: query.insertSql(2, QStringLiteral("WHERE id_raca > 1")); break;
    case 5: query.removeSql(1); break;
    }
    QVERIFY(!query.isActive());
    QCOMPARE(query.state(), Query::State::Inactive);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(query.fetchedCount(), 0);
}

void TestQuery::paramsFollowTheTextAndKeepValues()
{
    Query query;
    query.setSql({QStringLiteral("SELECT * FROM raca WHERE id_raca = :id"),
                  QStringLiteral("AND codigo_raca = :Codigo OR descricao = :CODIGO")});
    QCOMPARE(query.params().size(), 2);
    QCOMPARE(query.params().at(0).name, QStringLiteral("id"));
    QCOMPARE(query.params().at(1).name, QStringLiteral("Codigo"));
    query.setParam(QStringLiteral("ID"), 3);
    query.setParam(QStringLiteral("codigo"), QStringLiteral("C3"));
    QVERIFY(query.hasParam(QStringLiteral("CODIGO")));

    // Editing the text keeps the values of the names that remain.
    query.removeSql(1);
    QCOMPARE(query.params().size(), 1);
    QCOMPARE(query.param(QStringLiteral("id")), QVariant(3));
    query.addSql(QStringLiteral("AND codigo_raca = :codigo"));
    QCOMPARE(query.param(QStringLiteral("codigo")), QVariant());

    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.setParam(QStringLiteral("nope"), 1));
}

void TestQuery::namedParamsBindByName_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("one") << QStringList{QStringLiteral("SELECT id_raca FROM raca WHERE id_raca = :id")}
                         << QVariantMap{{QStringLiteral("id"), 2}} << QList<int>{2};
    QTest::newRow("order of binds is not order of names")
        << QStringList{QStringLiteral("SELECT id_raca FROM raca WHERE id_raca BETWEEN :lo AND :hi ORDER BY 1")}
        << QVariantMap{{QStringLiteral("hi"), 4}, {QStringLiteral("lo"), 3}} << QList<int>{3, 4};
    QTest::newRow("same name twice")
        << QStringList{QStringLiteral("SELECT id_raca FROM raca WHERE id_raca = :x OR id_raca = :x + 1 ORDER BY 1")}
        << QVariantMap{{QStringLiteral("x"), 1}} << QList<int>{1, 2};
    QTest::newRow("colon inside a literal is text")
        << QStringList{QStringLiteral("SELECT id_raca FROM raca WHERE codigo_raca <> ':id' AND id_raca = :id")}
        << QVariantMap{{QStringLiteral("id"), 5}} << QList<int>{5};
    QTest::newRow("anchors and a line comment")
        << QStringList{QStringLiteral("SELECT id_raca FROM raca"), QStringLiteral("/* Clausula WHERE */"),
                       QStringLiteral("WHERE id_raca = :id -- the key"), QStringLiteral("/* Clausula ORDER BY */")}
        << QVariantMap{{QStringLiteral("id"), 4}} << QList<int>{4};
    QTest::newRow("null binds null")
        << QStringList{QStringLiteral("SELECT id_raca FROM raca WHERE id_tb_raca IS :v OR id_raca = 99 ORDER BY 1")}
        << QVariantMap{{QStringLiteral("v"), QVariant()}} << QList<int>{2, 4};
}

void TestQuery::namedParamsBindByName()
{
    QFETCH(QStringList, sql);
    QFETCH(QVariantMap, values);
    QFETCH(QList<int>, ids);
    SqliteFixture fx;
    Query query;
    query.setSql(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    QList<int> got;
    for (bool more = !query.isEmpty(); more; more = query.next())
        got.append(query.value(0).toInt());
    QCOMPARE(got, ids);
}

void TestQuery::fieldsAndValues()
{
    SqliteFixture fx;
    Query query;
    query.setSqlText(QStringLiteral("SELECT id_raca, descricao AS DESCRICAO_RACA, id_tb_raca FROM raca ORDER BY id_raca"));
    query.open();
    QCOMPARE(query.fieldCount(), 3);
    // Names come back as the database gives them; lookups ignore case.
    QCOMPARE(query.fieldName(1), QStringLiteral("DESCRICAO_RACA"));
    QCOMPARE(query.fieldIndex(QStringLiteral("descricao_raca")), 1);
    QCOMPARE(query.fieldIndex(QStringLiteral("ID_RACA")), 0);
    QCOMPARE(query.fieldIndex(QStringLiteral("absent")), -1);
    QCOMPARE(query.record().count(), 3);
    QCOMPARE(query.value(QStringLiteral("Descricao_Raca")).toString(), QStringLiteral("Raça 1"));
    QCOMPARE(query.value(2).toInt(), 10);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.value(QStringLiteral("absent")));
    query.next();
    QVERIFY(query.value(QStringLiteral("id_tb_raca")).isNull());
}

void TestQuery::fetchesOnlyWhatIsAsked()
{
    SqliteFixture fx(600);
    Query query;
    query.setSqlText(QStringLiteral("SELECT id_raca FROM raca ORDER BY id_raca"));
    QSignalSpy fetched(&query, &Query::rowsFetched);
    query.open();
    QCOMPARE(query.fetchedCount(), 1);   // only the current row
    QVERIFY(query.canFetchMore());
    QCOMPARE(query.fetchMore(10), 10);
    QCOMPARE(query.fetchedCount(), 11);
    QCOMPARE(fetched.last().at(0).toInt(), 1);
    QCOMPARE(fetched.last().at(1).toInt(), 10);
    QVERIFY(query.moveTo(30));
    QCOMPARE(query.fetchedCount(), 31);
    QCOMPARE(query.value(0).toInt(), 31);
    QVERIFY(query.prior());
    QCOMPARE(query.fetchedCount(), 31);
    QCOMPARE(query.recordCount(), 600);
    QCOMPARE(query.fetchedCount(), 600);
    QVERIFY(!query.canFetchMore());
    QCOMPARE(query.fetchMore(5), 0);
}

void TestQuery::navigation()
{
    SqliteFixture fx(3);
    Query query;
    query.setSqlText(QStringLiteral("SELECT id_raca FROM raca ORDER BY id_raca"));
    QSignalSpy scrolled(&query, &Query::currentRowChanged);
    QSignalSpy afterScroll(&query, &Query::afterScroll);
    query.open();
    QVERIFY(query.bof());
    QVERIFY(!query.eof());
    QCOMPARE(query.row(), 0);
    QVERIFY(query.next());
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 3);
    QVERIFY(!query.eof());
    QVERIFY(!query.next());
    QVERIFY(query.eof());
    QCOMPARE(query.row(), 2);
    QVERIFY(query.first());
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(!query.prior());
    QVERIFY(query.bof());
    QVERIFY(query.last());
    QVERIFY(query.eof());
    QCOMPARE(query.value(0).toInt(), 3);
    QVERIFY(!query.moveTo(3));
    QCOMPARE(query.row(), 2);
    QVERIFY(query.moveTo(1));
    QCOMPARE(query.value(0).toInt(), 2);
    // open, next, next, first, last, moveTo(1): each reported once
    QCOMPARE(afterScroll.count(), 6);
    QCOMPARE(scrolled.count(), 6);
}

void TestQuery::emptyResult()
{
    SqliteFixture fx(3);
    Query query;
    query.setSqlText(QStringLiteral("SELECT id_raca FROM raca WHERE 1 = 0"));
    int opened = 0;
    QObject::connect(&query, &Query::afterOpen, &query, [&] {
        ++opened;
        QVERIFY(query.isActive());
    });
    query.open();
    QCOMPARE(opened, 1);
    QVERIFY(query.isEmpty());
    QVERIFY(query.eof());
    QVERIFY(query.bof());
    QCOMPARE(query.row(), -1);
    QVERIFY(query.value(0).isNull());
    QVERIFY(!query.next());
    QCOMPARE(query.recordCount(), 0);
    QCOMPARE(query.fieldCount(), 1);
}

void TestQuery::databaseErrorCarriesStatementAndBinds()
{
    SqliteFixture fx;
    Query query;
    query.setSqlText(QStringLiteral("SELECT * FROM no_such_table WHERE x = :x"));
    query.setParam(QStringLiteral("x"), 7);
    try {
        query.open();
        QFAIL("open of a missing table succeeded");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("no_such_table")), qPrintable(error.message()));
        QCOMPARE(error.statement(), query.sqlText());
    }
    QVERIFY(!query.isActive());

    query.setSqlText(QStringLiteral("INSERT INTO raca (id_raca) VALUES (:id)"));
    query.setParam(QStringLiteral("id"), 1);   // the key exists already
    try {
        query.execSql();
        QFAIL("duplicate key accepted");
    } catch (const DatabaseError &error) {
        QVERIFY(!error.message().isEmpty());
        QCOMPARE(error.binds(), QVariantList{1});
    }

    Query unknown;
    unknown.setDatabaseName(QStringLiteral("Other_Base"));
    unknown.setSqlText(QStringLiteral("SELECT 1"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, unknown.open());
}

void TestQuery::execSqlReportsRowsAffected()
{
    SqliteFixture fx(5);
    Query query;
    query.setSql({QStringLiteral("UPDATE raca"), QStringLiteral("   SET descricao = :d"),
                  QStringLiteral(" WHERE id_raca > :id")});
    query.setParam(QStringLiteral("d"), QStringLiteral("x"));
    query.setParam(QStringLiteral("id"), 2);
    query.execSql();
    QCOMPARE(query.rowsAffected(), 3);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca WHERE descricao = 'x'")).toInt(), 3);
}

// Forward-only, as a listing reads a statement: the current row is the only
// one held, row numbers go on counting, and what it cannot do it refuses.
void TestQuery::uniDirectionalHoldsTheCurrentRowOnly()
{
    SqliteFixture fx(300);
    Query query;
    query.setSqlText(QStringLiteral("SELECT id_raca, descricao FROM raca ORDER BY id_raca"));
    query.setUniDirectional(true);
    query.open();
    QVERIFY(query.isUniDirectional());
    QCOMPARE(query.row(), 0);
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(query.first());   // still on the first row
    int read = 1;
    while (query.next()) {
        ++read;
        QCOMPARE(query.row(), read - 1);
        QCOMPARE(query.value(QStringLiteral("ID_RACA")).toInt(), read);
        QCOMPARE(query.rowValue(query.row(), 1).toString(), QStringLiteral("Raça %1").arg(read));
        // The rows behind are gone.
        QVERIFY(!query.rowValue(query.row() - 1, 0).isValid());
        QCOMPARE(query.fetchedCount(), read);
    }
    QCOMPARE(read, 300);
    QVERIFY(query.eof());
    QCOMPARE(query.value(0).toInt(), 300);   // the last row stays current
    QCOMPARE(query.recordCount(), 300);

    // Skipping forward reads past the rows between.
    query.close();
    query.open();
    QVERIFY(query.moveTo(99));
    QCOMPARE(query.value(0).toInt(), 100);
    QVERIFY(query.last());
    QCOMPARE(query.row(), 299);
    QCOMPARE(query.value(0).toInt(), 300);

    // Changing the mode closes the query; back to bidirectional, all rows stay.
    query.setUniDirectional(false);
    QVERIFY(!query.isActive());
    query.open();
    QCOMPARE(query.recordCount(), 300);
    QVERIFY(query.moveTo(10));
    QCOMPARE(query.rowValue(3, 0).toInt(), 4);
}

void TestQuery::uniDirectionalRefusesGoingBack_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("prior") << 0;
    QTest::newRow("first") << 1;
    QTest::newRow("moveTo behind") << 2;
    QTest::newRow("edit") << 3;
    QTest::newRow("append") << 4;
    QTest::newRow("deleteRow") << 5;
}

void TestQuery::uniDirectionalRefusesGoingBack()
{
    QFETCH(int, operation);
    SqliteFixture fx;
    Query query;
    query.setSqlText(QStringLiteral("SELECT id_raca FROM raca ORDER BY id_raca"));
    query.setUniDirectional(true);
    query.open();
    QVERIFY(query.next());
    QVERIFY(query.next());
    try {
        switch (operation) {
        case 0: query.prior(); break;
        case 1: query.first(); break;
        case 2: query.moveTo(0); break;
        case 3: query.edit(); break;
        case 4: query.append(); break;
        case 5: query.deleteRow(); break;
        }
        QFAIL("a unidirectional query went back or changed a row");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Operation not allowed on a unidirectional dataset"));
    }
    // Nothing moved.
    QCOMPARE(query.row(), 2);
    QCOMPARE(query.value(0).toInt(), 3);
    QCOMPARE(query.state(), Query::State::Browse);
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
