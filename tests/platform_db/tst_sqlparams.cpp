#include "platform/db/SqlParams.h"

#include <QTest>

using korvo::sqlParamNames;
using korvo::sqlParamTokens;

class TestSqlParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void positions();
    void emptyStatement_data();
    void emptyStatement();
};

void TestSqlParams::names_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    const auto row = [](const char *tag, const char *sql, QStringList names) {
        QTest::newRow(tag) << QString::fromUtf8(sql) << names;
    };
    row("plain", "BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;", {QStringLiteral("empresa")});
    row("several in order", "UPDATE t SET a = :a, b = :b WHERE k = :old_k",
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("old_k")});
    row("repeated once, case-insensitive, first spelling", "WHERE x = :Id OR y = :ID OR z = :id",
        {QStringLiteral("Id")});
    row("old prefix is part of the name", "SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca",
        {QStringLiteral("id_tb_raca"), QStringLiteral("old_id_raca")});
    row("digit name", "SELECT * FROM t WHERE a = :1 AND b = :2", {QStringLiteral("1"), QStringLiteral("2")});
    row("string literal", "WHERE a = ':no' AND b = :yes", {QStringLiteral("yes")});
    row("doubled quote stays in the literal", "WHERE a = 'it''s :no' AND b = :yes", {QStringLiteral("yes")});
    row("time mask in a literal", "WHERE d = TO_DATE('01/02/2026 10:30', 'dd/mm/yyyy hh24:mi')", {});
    row("quoted identifier", "SELECT x AS \":no\" FROM t WHERE y = :yes", {QStringLiteral("yes")});
    row("quoted identifier with doubled quote", "SELECT 1 AS \"a\"\":no\" FROM t WHERE :yes = 1",
        {QStringLiteral("yes")});
    row("accented quoted identifier", "ORDER BY \"Código\" -- :no", {});
    row("block comment", "/* Clausula WHERE */ WHERE a = :a /* :no */", {QStringLiteral("a")});
    row("line comment ends at the line", "WHERE a = 1 -- :no\nAND b = :b", {QStringLiteral("b")});
    row("unterminated comment", "WHERE a = :a /* :no", {QStringLiteral("a")});
    row("unterminated literal", "WHERE a = :a AND b = ':no", {QStringLiteral("a")});
    row("double colon is a cast", "SELECT a::text FROM t WHERE b = :b", {QStringLiteral("b")});
    row("assignment", "BEGIN x := :v; END;", {QStringLiteral("v")});
    row("lone colon", "SELECT ':' || a, b : c FROM t", {});
    row("at the end", "WHERE a = :", {});
    row("parameter right after a parenthesis", "IN (:a,:b)", {QStringLiteral("a"), QStringLiteral("b")});
}

void TestSqlParams::names()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(sqlParamNames(sql), names);
}

void TestSqlParams::positions()
{
    const QString sql = QStringLiteral("a = :x AND ':y' = :Y AND b = :x");
    const auto tokens = sqlParamTokens(sql);
    QCOMPARE(tokens.size(), 3);
    QCOMPARE(tokens.at(0).name, QStringLiteral("x"));
    QCOMPARE(tokens.at(0).position, sql.indexOf(QStringLiteral(":x")));
    QCOMPARE(tokens.at(1).name, QStringLiteral("Y"));
    QCOMPARE(tokens.at(1).position, sql.indexOf(QStringLiteral(":Y")));
    QCOMPARE(tokens.at(2).position, sql.lastIndexOf(QStringLiteral(":x")));
}

void TestSqlParams::emptyStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("one blank") << QStringLiteral(" ") << true;
    QTest::newRow("comment only") << QStringLiteral("/* nothing to write */") << true;
    QTest::newRow("comments and lines") << QStringLiteral("-- a\n  /* b */\n") << true;
    QTest::newRow("statement after a comment") << QStringLiteral("/* x */ DELETE t") << false;
    QTest::newRow("unterminated comment") << QStringLiteral("/* x") << true;
    QTest::newRow("a word") << QStringLiteral("x") << false;
}

void TestSqlParams::emptyStatement()
{
    QFETCH(QString, sql);
    QFETCH(bool, empty);
    QCOMPARE(korvo::sqlIsEmpty(sql), empty);
}

QTEST_GUILESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
