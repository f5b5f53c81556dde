#include "SqliteFixture.h"

#include "platform/base/Errors.h"
#include "platform/app/Guard.h"
#include "platform/db/UpdateSql.h"

#include <QSignalSpy>
#include <QTest>

using korvo::ConversionError;
using korvo::DatabaseError;
using korvo::Query;
using korvo::UpdateSql;

namespace {

const QString selectRaca = QStringLiteral(
    "SELECT id_raca, codigo_raca, descricao AS descricao_raca, id_tb_raca, peso FROM raca ORDER BY id_raca");
const QString modifyLink = QStringLiteral(
    "UPDATE raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca");

// A cached query over the breed table, as the mapping tabs hold theirs.
struct CachedRaca
{
    UpdateSql update;
    Query query;

    explicit CachedRaca(const QString &modify = modifyLink)
    {
        update.setModifySql(modify);
        query.setSqlText(selectRaca);
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        query.open();
    }

    void change(int row, const QString &field, const QVariant &value)
    {
        QVERIFY(query.moveTo(row));
        query.edit();
        query.setValue(field, value);
        query.post();
    }
};

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editKeepsOldValueUntilApplied();
    void cancelRestoresTheRow();
    void setValueNeedsEditState();
    void setValueTakesTheFieldType_data();
    void setValueTakesTheFieldType();
    void movingPostsOnlyAChangedRow();
    void editOnEmptyInserts();
    void appendPostAndCancel();
    void applyBindsNewAndOldValues_data();
    void applyBindsNewAndOldValues();
    void applyErrorKeepsRemainingPending();
    void applyOfARowNoLongerThereFails();
    void applyWithAnUnknownParameterFails();
    void insertAndDeleteAreApplied();
    void blankStatementsAreSkipped_data();
    void blankStatementsAreSkipped();
    void cancelUpdatesRestoresTheCache();
    void closeDropsPendingChanges();
    void handlersAndTheirFailures();
    void afterPostAppliesAtOnce();
    void withoutCacheAPostIsWrittenAtOnce();
    void everyRowSetInOnePass();
    void everyRowWrittenAtOnceStopsAtARefusal();
};

void TestEditing::editKeepsOldValueUntilApplied()
{
    SqliteFixture fx;
    CachedRaca raca;
    Query &q = raca.query;
    QSignalSpy states(&q, &Query::stateChanged);
    QSignalSpy changed(&q, &Query::rowChanged);
    q.edit();
    QCOMPARE(q.state(), Query::State::Edit);
    QVERIFY(!q.isModified());
    q.setValue(QStringLiteral("DESCRICAO_RACA"), QStringLiteral("Nelore"));
    QVERIFY(q.isModified());
    QCOMPARE(q.value(QStringLiteral("descricao_raca")).toString(), QStringLiteral("Nelore"));
    QCOMPARE(q.oldValue(QStringLiteral("descricao_raca")).toString(), QStringLiteral("Raça 1"));
    QCOMPARE(q.rowValue(0, 2).toString(), QStringLiteral("Nelore"));
    q.post();
    QCOMPARE(q.state(), Query::State::Browse);
    QCOMPARE(q.value(QStringLiteral("descricao_raca")).toString(), QStringLiteral("Nelore"));
    QCOMPARE(q.oldValue(QStringLiteral("descricao_raca")).toString(), QStringLiteral("Raça 1"));
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Modified);
    QVERIFY(q.updatesPending());
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(0).at(0).value<Query::State>(), Query::State::Edit);
    QCOMPARE(states.at(1).at(0).value<Query::State>(), Query::State::Browse);
    QVERIFY(changed.count() >= 2);
    // Nothing reached the database: the cache holds the change.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT descricao FROM raca WHERE id_raca = 1")).toString(),
             QStringLiteral("Raça 1"));
}

void TestEditing::cancelRestoresTheRow()
{
    SqliteFixture fx;
    CachedRaca raca;
    Query &q = raca.query;
    q.edit();
    q.setValue(QStringLiteral("id_tb_raca"), 99);
    q.cancel();
    QCOMPARE(q.state(), Query::State::Browse);
    QCOMPARE(q.value(QStringLiteral("id_tb_raca")).toInt(), 10);
    QVERIFY(!q.updatesPending());
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Unmodified);
}

void TestEditing::setValueNeedsEditState()
{
    SqliteFixture fx;
    CachedRaca raca;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, raca.query.setValue(QStringLiteral("id_tb_raca"), 1));
    raca.query.edit();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, raca.query.setValue(QStringLiteral("absent"), 1));
    raca.query.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, raca.query.edit());
}

void TestEditing::setValueTakesTheFieldType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");   // invalid: conversion refused

    QTest::newRow("empty text in a number is null") << "id_tb_raca" << QVariant(QString()) << QVariant(QMetaType::fromType<int>());
    QTest::newRow("text of a number") << "id_tb_raca" << QVariant(QStringLiteral("12")) << QVariant(12);
    QTest::newRow("text with blanks") << "id_tb_raca" << QVariant(QStringLiteral(" 7 ")) << QVariant(7);
    QTest::newRow("number as it is") << "id_tb_raca" << QVariant(5) << QVariant(5);
    QTest::newRow("null") << "id_tb_raca" << QVariant() << QVariant(QMetaType::fromType<int>());
    QTest::newRow("text that is no number") << "id_tb_raca" << QVariant(QStringLiteral("12a")) << QVariant();
    QTest::newRow("decimal") << "peso" << QVariant(QStringLiteral("2.5")) << QVariant(2.5);
    QTest::newRow("empty text stays text") << "codigo_raca" << QVariant(QString()) << QVariant(QString());
    QTest::newRow("one blank stays") << "codigo_raca" << QVariant(QStringLiteral(" ")) << QVariant(QStringLiteral(" "));
}

void TestEditing::setValueTakesTheFieldType()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    SqliteFixture fx;
    CachedRaca raca;
    Query &q = raca.query;
    q.edit();
    if (!stored.isValid()) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, q.setValue(field, value));
        return;
    }
    q.setValue(field, value);
    const QVariant got = q.value(field);
    QCOMPARE(got.isNull(), stored.isNull());
    if (!stored.isNull()) {
        if (stored.typeId() == QMetaType::QString)
            QCOMPARE(got.toString(), stored.toString());
        else
            QCOMPARE(got.toDouble(), stored.toDouble());
    }
}

void TestEditing::movingPostsOnlyAChangedRow()
{
    SqliteFixture fx;
    CachedRaca raca;
    Query &q = raca.query;
    QSignalSpy posts(&q, &Query::afterPost);
    q.edit();
    QVERIFY(q.next());   // nothing changed: the edit is dropped
    QCOMPARE(posts.count(), 0);
    QVERIFY(!q.updatesPending());
    q.edit();
    q.setValue(QStringLiteral("id_tb_raca"), 3);
    QVERIFY(q.next());   // changed: posted on the way
    QCOMPARE(posts.count(), 1);
    QCOMPARE(q.state(), Query::State::Browse);
    QCOMPARE(q.row(), 2);
    QVERIFY(q.updatesPending());
    QCOMPARE(q.rowValue(1, q.fieldIndex(QStringLiteral("id_tb_raca"))).toInt(), 3);
}

void TestEditing::editOnEmptyInserts()
{
    SqliteFixture fx(0);
    Query q;
    q.setSqlText(selectRaca);
    q.setCachedUpdates(true);
    q.open();
    QVERIFY(q.isEmpty());
    QSignalSpy inserts(&q, &Query::afterInsert);
    q.edit();
    QCOMPARE(q.state(), Query::State::Insert);
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(q.fetchedCount(), 1);
}

void TestEditing::appendPostAndCancel()
{
    SqliteFixture fx(3);
    CachedRaca raca;
    Query &q = raca.query;
    QSignalSpy inserted(&q, &Query::rowInserted);
    QSignalSpy removed(&q, &Query::rowRemoved);
    QObject::connect(&q, &Query::afterInsert, &q, [&q] { q.setValue(QStringLiteral("codigo_raca"), QStringLiteral("NEW")); });
    q.append();
    QCOMPARE(q.state(), Query::State::Insert);
    QCOMPARE(q.row(), 3);   // after every row, all read first
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(q.value(QStringLiteral("codigo_raca")).toString(), QStringLiteral("NEW"));
    QVERIFY(!q.updatesPending());   // not posted yet
    q.cancel();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.row(), 2);

    q.append();
    q.setValue(QStringLiteral("id_raca"), 50);
    q.post();
    QCOMPARE(q.recordCount(), 4);
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Inserted);
    QVERIFY(q.updatesPending());
    QVERIFY(q.oldValue(QStringLiteral("id_raca")).isNull());
}

void TestEditing::applyBindsNewAndOldValues_data()
{
    QTest::addColumn<QString>("modify");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("link set") << modifyLink << "ID_TB_RACA" << QVariant(77)
                              << "SELECT id_tb_raca FROM raca WHERE id_raca = 2" << QVariant(77);
    QTest::newRow("link cleared") << modifyLink << "ID_TB_RACA" << QVariant(QString())
                                  << "SELECT COUNT(*) FROM raca WHERE id_raca = 2 AND id_tb_raca IS NULL" << QVariant(1);
    QTest::newRow("key changed: old_ finds the row")
        << "UPDATE raca SET id_raca = :id_raca WHERE id_raca = :old_id_raca" << "id_raca" << QVariant(200)
        << "SELECT COUNT(*) FROM raca WHERE id_raca IN (2, 200)" << QVariant(1);
    QTest::newRow("names in any case")
        << "UPDATE raca SET codigo_raca = :CODIGO_RACA WHERE id_raca = :Old_Id_Raca AND codigo_raca = :OLD_codigo_raca"
        << "codigo_raca" << QVariant(QStringLiteral("ZZ"))
        << "SELECT codigo_raca FROM raca WHERE id_raca = 2" << QVariant(QStringLiteral("ZZ"));
    QTest::newRow("aliased field")
        << "UPDATE raca SET descricao = :descricao_raca WHERE id_raca = :old_id_raca" << "descricao_raca"
        << QVariant(QStringLiteral("it's")) << "SELECT descricao FROM raca WHERE id_raca = 2"
        << QVariant(QStringLiteral("it's"));
}

void TestEditing::applyBindsNewAndOldValues()
{
    QFETCH(QString, modify);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, check);
    QFETCH(QVariant, expected);
    SqliteFixture fx(4);
    CachedRaca raca(modify);
    raca.change(1, field, value);
    raca.query.applyUpdates();
    QVERIFY(!raca.query.updatesPending());
    QCOMPARE(raca.query.updateStatus(), Query::UpdateStatus::Unmodified);
    // Once written, the value read is the value written.
    QCOMPARE(raca.query.oldValue(field), raca.query.value(field));
    QCOMPARE(fx.scalar(check).toString(), expected.toString());
    // Other rows untouched.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca WHERE id_raca IN (1, 3, 4) AND codigo_raca = 'C' || id_raca "
                                      "AND descricao = 'Raça ' || id_raca")).toInt(), 3);
}

void TestEditing::applyErrorKeepsRemainingPending()
{
    SqliteFixture fx(4);
    CachedRaca raca(QStringLiteral(
        "UPDATE raca SET id_raca = :id_raca, id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca"));
    Query &q = raca.query;
    raca.change(0, QStringLiteral("id_tb_raca"), 5);
    raca.change(1, QStringLiteral("id_raca"), 3);   // the key of row 3: refused
    raca.change(3, QStringLiteral("id_tb_raca"), 9);
    try {
        q.applyUpdates();
        QFAIL("a duplicate key was applied");
    } catch (const DatabaseError &error) {
        QVERIFY(!error.message().isEmpty());
        QVERIFY(error.statement().startsWith(QStringLiteral("UPDATE raca")));
        const QVariantList binds = error.binds();
        QCOMPARE(binds.size(), 3);
        QCOMPARE(binds.at(0).toInt(), 3);
        QVERIFY(binds.at(1).isNull());
        QCOMPARE(binds.at(2).toInt(), 2);
    }
    QVERIFY(q.updatesPending());
    QVERIFY(q.moveTo(0));
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Unmodified);   // written before the failure
    QVERIFY(q.moveTo(1));
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Modified);
    QVERIFY(q.moveTo(3));
    QCOMPARE(q.updateStatus(), Query::UpdateStatus::Modified);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 1")).toInt(), 5);
    QVERIFY(fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 4")).isNull());

    raca.change(1, QStringLiteral("id_raca"), 20);
    q.applyUpdates();
    QVERIFY(!q.updatesPending());
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca WHERE id_raca = 20")).toInt(), 1);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 4")).toInt(), 9);
}

void TestEditing::applyOfARowNoLongerThereFails()
{
    SqliteFixture fx(3);
    CachedRaca raca;
    raca.change(1, QStringLiteral("id_tb_raca"), 8);
    fx.exec(QStringLiteral("DELETE FROM raca WHERE id_raca = 2"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, raca.query.applyUpdates());
    QVERIFY(raca.query.updatesPending());
}

void TestEditing::applyWithAnUnknownParameterFails()
{
    SqliteFixture fx(3);
    CachedRaca raca(QStringLiteral("UPDATE raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_chave"));
    raca.change(0, QStringLiteral("id_tb_raca"), 8);
    try {
        raca.query.applyUpdates();
        QFAIL("a statement with an unknown parameter ran");
    } catch (const DatabaseError &error) {
        QVERIFY(error.message().contains(QStringLiteral("old_chave")));
    }
    QCOMPARE(fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 1")).toInt(), 10);
}

void TestEditing::insertAndDeleteAreApplied()
{
    SqliteFixture fx(3);
    CachedRaca raca;
    raca.update.setInsertSql(QStringLiteral("INSERT INTO raca (id_raca, codigo_raca) VALUES (:id_raca, :codigo_raca)"));
    raca.update.setDeleteSql(QStringLiteral("DELETE FROM raca WHERE id_raca = :old_id_raca"));
    Query &q = raca.query;
    QVERIFY(q.moveTo(1));
    q.deleteRow();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.value(QStringLiteral("id_raca")).toInt(), 3);
    q.append();
    q.setValue(QStringLiteral("id_raca"), 9);
    q.setValue(QStringLiteral("codigo_raca"), QStringLiteral("C9"));
    q.post();
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca")).toInt(), 3);
    q.applyUpdates();
    QVERIFY(!q.updatesPending());
    QCOMPARE(fx.scalar(QStringLiteral("SELECT group_concat(id_raca) FROM (SELECT id_raca FROM raca ORDER BY 1)")).toString(),
             QStringLiteral("1,3,9"));
}

void TestEditing::blankStatementsAreSkipped_data()
{
    QTest::addColumn<QString>("modify");
    QTest::newRow("empty") << QString();
    QTest::newRow("one blank") << QStringLiteral(" ");
    QTest::newRow("comment only") << QStringLiteral("/* kept in the cache */");
}

void TestEditing::blankStatementsAreSkipped()
{
    QFETCH(QString, modify);
    SqliteFixture fx(2);
    CachedRaca raca(modify);
    raca.change(0, QStringLiteral("id_tb_raca"), 40);
    raca.query.applyUpdates();
    QVERIFY(!raca.query.updatesPending());
    QCOMPARE(raca.query.value(QStringLiteral("id_tb_raca")).toInt(), 40);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 1")).toInt(), 10);
}

void TestEditing::cancelUpdatesRestoresTheCache()
{
    SqliteFixture fx(3);
    CachedRaca raca;
    Query &q = raca.query;
    QSignalSpy reset(&q, &Query::rowsReset);
    raca.change(0, QStringLiteral("id_tb_raca"), 40);
    QVERIFY(q.moveTo(1));
    q.deleteRow();
    q.append();
    q.setValue(QStringLiteral("id_raca"), 9);
    q.post();
    q.cancelUpdates();
    QCOMPARE(reset.count(), 1);
    QVERIFY(!q.updatesPending());
    QCOMPARE(q.recordCount(), 3);
    QList<int> ids;
    for (int row = 0; row < 3; ++row)
        ids.append(q.rowValue(row, 0).toInt());
    QCOMPARE(ids, (QList<int>{1, 2, 3}));
    QCOMPARE(q.rowValue(0, q.fieldIndex(QStringLiteral("id_tb_raca"))).toInt(), 10);
}

void TestEditing::closeDropsPendingChanges()
{
    SqliteFixture fx(3);
    CachedRaca raca;
    raca.change(0, QStringLiteral("id_tb_raca"), 40);
    raca.query.close();
    QVERIFY(!raca.query.updatesPending());
    raca.query.open();
    QCOMPARE(raca.query.value(QStringLiteral("id_tb_raca")).toInt(), 10);
}

void TestEditing::handlersAndTheirFailures()
{
    SqliteFixture fx(3);
    CachedRaca raca;
    Query &q = raca.query;
    q.beforePost = [](Query &query) {
        if (query.value(QStringLiteral("id_tb_raca")).toInt() < 0)
            throw korvo::Error(QStringLiteral("refused"));
    };
    q.edit();
    q.setValue(QStringLiteral("id_tb_raca"), -1);
    QVERIFY_THROWS_EXCEPTION(korvo::Error, q.post());
    QCOMPARE(q.state(), Query::State::Edit);   // a refused post leaves the edit open
    QVERIFY(!q.updatesPending());
    q.setValue(QStringLiteral("id_tb_raca"), 1);

    QStringList order;
    q.beforePost = [&](Query &) { order << QStringLiteral("before"); };
    const auto failing = korvo::connectGuarded(&q, &Query::afterPost, &q, [&] {
        order << QStringLiteral("after");
        QCOMPARE(q.state(), Query::State::Browse);
        throw korvo::Error(QStringLiteral("after post failed"));
    });
    // Its failure comes back to the code that posts under raiseFromHandlers.
    QVERIFY_THROWS_EXCEPTION(korvo::Error, korvo::raiseFromHandlers([&] { q.post(); }));
    QCOMPARE(order, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    // The row is in the cache, pending; the query is usable.
    QCOMPARE(q.state(), Query::State::Browse);
    QVERIFY(q.updatesPending());
    QCOMPARE(q.value(QStringLiteral("id_tb_raca")).toInt(), 1);
    QObject::disconnect(failing);
    QVERIFY(q.next());
}

void TestEditing::afterPostAppliesAtOnce()
{
    SqliteFixture fx(3);
    CachedRaca raca(QStringLiteral("UPDATE raca SET id_raca = :id_raca, id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca"));
    Query &q = raca.query;
    korvo::connectGuarded(&q, &Query::afterPost, &q, [&q] { q.applyUpdates(); });
    raca.change(2, QStringLiteral("id_tb_raca"), 33);
    QVERIFY(!q.updatesPending());
    QCOMPARE(fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 3")).toInt(), 33);

    // A failing write escapes the post; the change stays pending in the cache
    // and the row is no longer in edit state.
    QVERIFY(q.moveTo(1));
    q.edit();
    q.setValue(QStringLiteral("id_raca"), 1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, korvo::raiseFromHandlers([&] { q.post(); }));
    QCOMPARE(q.state(), Query::State::Browse);
    QVERIFY(q.updatesPending());
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca")).toInt(), 3);
}

void TestEditing::withoutCacheAPostIsWrittenAtOnce()
{
    SqliteFixture fx(3);
    UpdateSql update;
    update.setModifySql(QStringLiteral("UPDATE raca SET id_raca = :id_raca WHERE id_raca = :old_id_raca"));
    Query q;
    q.setSqlText(selectRaca);
    q.setUpdateObject(&update);
    q.open();
    q.edit();
    q.setValue(QStringLiteral("id_raca"), 7);
    q.post();
    QVERIFY(!q.updatesPending());
    QCOMPARE(q.oldValue(QStringLiteral("id_raca")).toInt(), 7);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca WHERE id_raca = 7")).toInt(), 1);

    QVERIFY(q.next());
    q.edit();
    q.setValue(QStringLiteral("id_raca"), 3);   // taken
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.post());
    QCOMPARE(q.state(), Query::State::Edit);
    QCOMPARE(q.value(QStringLiteral("id_raca")).toInt(), 3);
    q.cancel();
    QCOMPARE(q.value(QStringLiteral("id_raca")).toInt(), 2);
}

void TestEditing::everyRowSetInOnePass()
{
    SqliteFixture fx(300);   // more than one batch of rows still unread
    CachedRaca raca;
    Query &q = raca.query;
    QVERIFY(q.moveTo(2));
    q.edit();
    q.setValue(QStringLiteral("codigo_raca"), QStringLiteral("X"));   // pending: posted first
    QSignalSpy changed(&q, &Query::rowsChanged);
    QSignalSpy scrolled(&q, &Query::currentRowChanged);
    QSignalSpy posts(&q, &Query::afterPost);
    q.setFieldInEveryRow(QStringLiteral("ID_TB_RACA"), [](const QVariant &value) {
        return value.isNull() ? QVariant(QStringLiteral("5")) : QVariant();   // text into a number field
    });
    QCOMPARE(q.fetchedCount(), 300);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), (QVariantList{0, 299}));
    QCOMPARE(scrolled.count(), 0);
    QCOMPARE(q.row(), 2);
    QCOMPARE(q.state(), Query::State::Browse);
    QCOMPARE(posts.count(), 1);   // the pending edit's post only
    const int link = q.fieldIndex(QStringLiteral("id_tb_raca"));
    QVERIFY(q.rowValue(0, link).isNull());
    QCOMPARE(q.rowValue(1, link), QVariant(qlonglong(5)));
    QCOMPARE(q.rowValue(2, q.fieldIndex(QStringLiteral("codigo_raca"))).toString(), QStringLiteral("X"));
    QCOMPARE(q.rowUpdateStatus(299), Query::UpdateStatus::Modified);   // kept for applyUpdates
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca WHERE id_tb_raca = 5")).toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.setFieldInEveryRow(QStringLiteral("nowhere"), [](const QVariant &v) { return v; }));
}

void TestEditing::everyRowWrittenAtOnceStopsAtARefusal()
{
    SqliteFixture fx(4);
    UpdateSql update;
    update.setModifySql(QStringLiteral("UPDATE raca SET id_raca = :id_raca WHERE id_raca = :old_id_raca"));
    Query q;
    q.setSqlText(selectRaca);
    q.setUpdateObject(&update);
    q.open();
    QSignalSpy changed(&q, &Query::rowsChanged);
    // 1 -> 2 is taken by the second row: the first row's write is refused.
    int next = 2;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.setFieldInEveryRow(QStringLiteral("id_raca"), [&](const QVariant &) {
        return QVariant(next++);
    }));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(q.rowValue(0, 0).toInt(), 1);

    next = 11;
    q.setFieldInEveryRow(QStringLiteral("id_raca"), [&](const QVariant &) { return QVariant(next++); });
    QCOMPARE(changed.count(), 1);
    QVERIFY(!q.updatesPending());
    QCOMPARE(q.oldValue(QStringLiteral("id_raca")).toInt(), 11);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM raca WHERE id_raca BETWEEN 11 AND 14")).toInt(), 4);
}

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
