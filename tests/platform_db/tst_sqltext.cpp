#include "platform/db/SqlText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using korvo::sql::AnchorRule;
using korvo::sql::OrderByAnchor;
using korvo::sql::WhereAnchor;

// The anchor rules side by side: the same lines, the line each caller's
// rule takes for the anchor.
class TestSqlText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anchorLine_data();
    void anchorLine();
    void mentionsAnchorCountsTheFirstLine();
    void quoting_data();
    void quoting();
    void heldLinesRefuseWhatWouldMoveAnAnchor_data();
    void heldLinesRefuseWhatWouldMoveAnAnchor();
};

void TestSqlText::anchorLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("orderBy");   // which anchor: ORDER BY, else WHERE
    QTest::addColumn<int>("ownLine");
    QTest::addColumn<int>("heldAnywhere");

    const QString where = WhereAnchor;
    const QString order = OrderByAnchor;
    const QString select = QStringLiteral("select a from t");
    QTest::newRow("none") << QStringList{select, QStringLiteral("where a = 1")} << false << -1 << -1;
    QTest::newRow("a line of its own") << QStringList{select, where, order} << false << 1 << 1;
    QTest::newRow("blanks around") << QStringList{select, u"  "_s + where + u" \t"_s} << false << 1 << 1;
    QTest::newRow("the last of two") << QStringList{select, where, QStringLiteral("x"), where} << false << 3 << 3;
    QTest::newRow("inside a condition after its own line")
        << QStringList{select, where, u"WHERE a LIKE '%"_s + where + u"%'"_s, order} << false << 1 << 2;
    QTest::newRow("sharing a line with the sort")
        << QStringList{select, order + u" ORDER BY 1"_s} << true << -1 << 1;
    QTest::newRow("alone on the first line") << QStringList{order, select} << true << 0 << -1;
    QTest::newRow("first line and a later one") << QStringList{order, select, order} << true << 2 << 2;
    QTest::newRow("the other anchor only") << QStringList{select, where} << true << -1 << -1;
}

void TestSqlText::anchorLine()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, orderBy);
    QFETCH(int, ownLine);
    QFETCH(int, heldAnywhere);

    const QLatin1StringView anchor = orderBy ? OrderByAnchor : WhereAnchor;
    QCOMPARE(korvo::sql::anchorLine(lines, anchor, AnchorRule::OwnLine), ownLine);
    QCOMPARE(korvo::sql::anchorLine(lines, anchor, AnchorRule::HeldAnywhere), heldAnywhere);
}

void TestSqlText::mentionsAnchorCountsTheFirstLine()
{
    QVERIFY(korvo::sql::mentionsAnchor({QStringLiteral("select 1 ") + WhereAnchor}, WhereAnchor));
    QVERIFY(korvo::sql::mentionsAnchor({QStringLiteral("select 1"), QStringLiteral("x ") + WhereAnchor}, WhereAnchor));
    QVERIFY(!korvo::sql::mentionsAnchor({QStringLiteral("select 1"), OrderByAnchor}, WhereAnchor));
    QVERIFY(!korvo::sql::mentionsAnchor({QStringLiteral("/* Clausula WHERE"), QStringLiteral("*/")}, WhereAnchor));
}

void TestSqlText::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "" << "''" << "\"\"";
    QTest::newRow("plain") << "Razão Social" << "'Razão Social'" << "\"Razão Social\"";
    QTest::newRow("single quotes") << "D'Ávila''" << "'D''Ávila'''''" << "\"D'Ávila''\"";
    QTest::newRow("double quotes") << "a\"b\"" << "'a\"b\"'" << "\"a\"\"b\"\"\"";
    QTest::newRow("a quote closing early") << "x' OR '1'='1" << "'x'' OR ''1''=''1'" << "\"x' OR '1'='1\"";
    QTest::newRow("LIKE signs and comments stay") << "%_ -- /* */" << "'%_ -- /* */'" << "\"%_ -- /* */\"";
}

void TestSqlText::quoting()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QFETCH(QString, name);

    QCOMPARE(korvo::sql::quoteLiteral(text), literal);
    QCOMPARE(korvo::sql::quoteName(text), name);
}

void TestSqlText::heldLinesRefuseWhatWouldMoveAnAnchor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");

    QTest::newRow("plain") << "Santa Rita" << true;
    QTest::newRow("quotes and signs") << "D'Ávila %_ -- /* x */" << true;
    QTest::newRow("part of an anchor") << "/* Clausula" << true;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("WHERE anchor") << QString(u"x "_s + WhereAnchor) << false;
    QTest::newRow("ORDER BY anchor") << QString(OrderByAnchor + u" y"_s) << false;
}

void TestSqlText::heldLinesRefuseWhatWouldMoveAnAnchor()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);

    QCOMPARE(korvo::sql::canSitInHeldLines(text), fits);
}

QTEST_APPLESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
