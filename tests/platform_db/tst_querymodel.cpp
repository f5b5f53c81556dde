#include "SqliteFixture.h"

#include "platform/app/Guard.h"
#include "platform/db/QueryModel.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using korvo::Query;
using namespace Qt::StringLiterals;
using korvo::QueryModel;

namespace {

// A model over a cached breed query, checked by Qt's model tester throughout.
struct ModelFixture
{
    SqliteFixture fx;
    korvo::UpdateSql update;
    Query query;
    QueryModel model{&query};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit ModelFixture(int rows)
        : fx(rows)
    {
        update.setModifySql(QStringLiteral("UPDATE raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca"));
        query.setSqlText(QStringLiteral("SELECT id_raca, descricao, id_tb_raca, nascimento FROM raca ORDER BY id_raca"));
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        model.setEditableFields({QStringLiteral("ID_TB_RACA")});
    }
};

} // namespace

class TestQueryModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void followsOpenAndClose();
    void fetchesInBatches();
    void editsThroughTheModel();
    void refusedValueReachesTheHook();
    void rowsComeAndGo();
    void reopenIsOneReset_data();
    void reopenIsOneReset();
};

void TestQueryModel::initTestCase()
{
    korvo::MessageBox::installAsErrorBox();
    korvo::MessageBox::setAnswerer([](const korvo::MessageBox::Shown &) { return QMessageBox::Ok; });
}

void TestQueryModel::followsOpenAndClose()
{
    ModelFixture m(3);
    QCOMPARE(m.model.rowCount(), 0);
    QCOMPARE(m.model.columnCount(), 0);
    QSignalSpy reset(&m.model, &QAbstractItemModel::modelReset);
    m.query.open();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m.model.columnCount(), 4);
    QCOMPARE(m.model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("descricao"));
    QCOMPARE(m.model.data(m.model.index(0, 1)).toString(), QStringLiteral("Raça 1"));
    QCOMPARE(m.model.data(m.model.index(0, 1), Qt::EditRole).toString(), QStringLiteral("Raça 1"));
    QVERIFY(!m.model.data(m.model.index(0, 1), Qt::DecorationRole).isValid());
    QVERIFY(m.model.flags(m.model.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(!(m.model.flags(m.model.index(0, 1)) & Qt::ItemIsEditable));
    m.query.close();
    QCOMPARE(reset.count(), 2);
    QCOMPARE(m.model.rowCount(), 0);
    QCOMPARE(m.model.columnCount(), 0);
}

void TestQueryModel::fetchesInBatches()
{
    ModelFixture m(QueryModel::batchSize * 2 + 10);
    m.query.open();
    QCOMPARE(m.model.rowCount(), 1);
    QVERIFY(m.model.canFetchMore({}));
    m.model.fetchMore({});
    QCOMPARE(m.model.rowCount(), 1 + QueryModel::batchSize);
    QCOMPARE(m.query.fetchedCount(), m.model.rowCount());
    // The query reading on its own (navigation) shows up in the model too.
    QVERIFY(m.query.moveTo(QueryModel::batchSize + 20));
    QCOMPARE(m.model.rowCount(), QueryModel::batchSize + 21);
    while (m.model.canFetchMore({}))
        m.model.fetchMore({});
    QCOMPARE(m.model.rowCount(), QueryModel::batchSize * 2 + 10);
    QCOMPARE(m.model.data(m.model.index(m.model.rowCount() - 1, 0)).toInt(), QueryModel::batchSize * 2 + 10);
}

void TestQueryModel::editsThroughTheModel()
{
    ModelFixture m(4);
    m.query.open();
    m.query.recordCount();
    int posts = 0;
    korvo::connectGuarded(&m.query, &Query::afterPost, &m.query, [&] {
        ++posts;
        m.query.applyUpdates();
    });
    QSignalSpy changed(&m.model, &QAbstractItemModel::dataChanged);
    QVERIFY(!m.model.setData(m.model.index(1, 1), QStringLiteral("no")));   // not editable
    QVERIFY(m.model.setData(m.model.index(1, 2), QStringLiteral("55")));
    QCOMPARE(m.query.state(), Query::State::Edit);
    QCOMPARE(m.query.row(), 1);
    QCOMPARE(m.model.data(m.model.index(1, 2)).toInt(), 55);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(posts, 0);
    // Another row: the pending one is posted (and written by the handler).
    QVERIFY(m.model.setData(m.model.index(2, 2), 66));
    QCOMPARE(posts, 1);
    QCOMPARE(m.fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 2")).toInt(), 55);
    QVERIFY(m.model.postPending());
    QCOMPARE(posts, 2);
    QCOMPARE(m.query.state(), Query::State::Browse);
    QCOMPARE(m.fx.scalar(QStringLiteral("SELECT id_tb_raca FROM raca WHERE id_raca = 3")).toInt(), 66);
    QVERIFY(m.model.postPending());   // nothing pending: nothing happens
    QCOMPARE(posts, 2);
}

void TestQueryModel::refusedValueReachesTheHook()
{
    ModelFixture m(2);
    m.query.open();
    korvo::MessageBox::clearHistory();
    QVERIFY(!m.model.setData(m.model.index(0, 2), QStringLiteral("abc")));
    const auto shown = korvo::MessageBox::history();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(m.model.data(m.model.index(0, 2)).toInt(), 10);

    // A write the database refuses: postPending reports it and the row
    // stays pending in the cache.
    korvo::connectGuarded(&m.query, &Query::afterPost, &m.query, [&] { m.query.applyUpdates(); });
    m.fx.exec(QStringLiteral("DELETE FROM raca WHERE id_raca = 1"));
    QVERIFY(m.model.setData(m.model.index(0, 2), 12));
    QVERIFY(!m.model.postPending());
    QVERIFY(m.query.updatesPending());
    QCOMPARE(korvo::MessageBox::history().size(), 2);
}

void TestQueryModel::rowsComeAndGo()
{
    ModelFixture m(3);
    m.query.open();
    m.query.recordCount();
    QCOMPARE(m.model.rowCount(), 3);
    m.query.append();
    QCOMPARE(m.model.rowCount(), 4);
    m.query.cancel();
    QCOMPARE(m.model.rowCount(), 3);
    QVERIFY(m.query.moveTo(1));
    m.query.deleteRow();
    QCOMPARE(m.model.rowCount(), 2);
    QCOMPARE(m.model.data(m.model.index(1, 0)).toInt(), 3);
    m.query.append();
    m.query.setValue(QStringLiteral("id_raca"), 8);
    m.query.post();
    QCOMPARE(m.model.rowCount(), 3);
    m.query.cancelUpdates();
    QCOMPARE(m.model.rowCount(), 3);
    QCOMPARE(m.model.data(m.model.index(1, 0)).toInt(), 2);
    QCOMPARE(m.model.data(m.model.index(2, 0)).toInt(), 3);
}

void TestQueryModel::reopenIsOneReset_data()
{
    QTest::addColumn<bool>("wasOpen");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<int>("firstId");   // 0: the statement is refused

    const QString descending = QStringLiteral("SELECT id_raca, descricao, id_tb_raca, nascimento FROM raca "
                                              "ORDER BY id_raca DESC");
    QTest::newRow("open: old rows straight to new")
        << true << descending << QStringList{u"aboutToReset"_s, u"closed"_s, u"reset"_s, u"opened"_s} << 3;
    QTest::newRow("closed: opens")
        << false << descending << QStringList{u"aboutToReset"_s, u"reset"_s, u"opened"_s} << 3;
    QTest::newRow("refused: ends empty")
        << true << u"SELECT no_such_column FROM raca"_s
        << QStringList{u"aboutToReset"_s, u"closed"_s, u"reset"_s} << 0;
}

void TestQueryModel::reopenIsOneReset()
{
    QFETCH(bool, wasOpen);
    QFETCH(QString, sql);
    QFETCH(QStringList, heard);
    QFETCH(int, firstId);
    ModelFixture m(3);
    if (wasOpen)
        m.query.open();
    QStringList events;
    QObject::connect(&m.model, &QAbstractItemModel::modelAboutToBeReset, [&] { events << u"aboutToReset"_s; });
    QObject::connect(&m.model, &QAbstractItemModel::modelReset, [&] { events << u"reset"_s; });
    QObject::connect(&m.query, &Query::closed, [&] { events << u"closed"_s; });
    QObject::connect(&m.query, &Query::opened, [&] { events << u"opened"_s; });

    bool refused = false;
    try {
        m.query.reopenWith({sql});
    } catch (const korvo::DatabaseError &) {
        refused = true;
    }
    QCOMPARE(events, heard);
    QCOMPARE(m.query.sql(), QStringList{sql});
    QCOMPARE(refused, firstId == 0);
    QCOMPARE(m.query.isActive(), !refused);
    QCOMPARE(m.model.rowCount(), refused ? 0 : 1);
    QCOMPARE(m.model.columnCount(), refused ? 0 : 4);
    if (!refused)
        QCOMPARE(m.model.data(m.model.index(0, 0)).toInt(), firstId);
}

QTEST_MAIN(TestQueryModel)
#include "tst_querymodel.moc"
