// Statements a new user would try, each with what Oracle gives: its answer
// or its error code. hostdb must give the same, never a third thing
// (SQLite's own answer). The comment on a row names the wrong answer it
// catches.

#include "hostdb/testing/TempHostDb.h"
#include "rowcompare.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using hostdb::TempHostDb;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QVariant day(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

const QVariant null;

} // namespace

class tst_HostOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerOrError_data();
    void answerOrError();
    void dateArithmeticFollowsTheClock();
};

void tst_HostOracle::answerOrError_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("error"); // Oracle's error code; 0: it answers

    // ROWNUM numbers the rows that pass the WHERE, before aggregates,
    // GROUP BY, ORDER BY and the other SELECTs of a UNION (5 suppliers).
    QTest::newRow("count with rownum <= 3") // not the whole table's 5
        << s("select count(*) from korvo_mat.fornecedor where rownum <= 3") << QVariant(3) << 0;
    QTest::newRow("top-N idiom") // not the minimum of all
        << s("select min(c) from (select codigo_fornecedor c from korvo_mat.fornecedor order by c desc) where rownum = 1")
        << QVariant(1005) << 0;
    QTest::newRow("rownum then order by") // not the top of the sorted table
        << s("select c from (select codigo_fornecedor c from korvo_mat.fornecedor order by c) where rownum <= 2 order by c desc")
        << QVariant(1002) << 0;
    QTest::newRow("rownum inside a union")
        << s("select count(*) from (select codigo_fornecedor from korvo_mat.fornecedor where rownum = 1 "
             "union all select codigo_fornecedor from korvo_mat.fornecedor)")
        << QVariant(6) << 0;
    QTest::newRow("rownum with a grouping")
        << s("select max(n) from (select count(*) n from korvo_mat.fornecedor where rownum <= 3 group by uf)")
        << QVariant(1) << 0; // not 2 (the two suppliers of MS)
    QTest::newRow("rownum and another condition")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor > 1001 and rownum < 3") << QVariant(2) << 0;
    QTest::newRow("rownum > 1 never matches") << s("select count(*) from korvo_mat.fornecedor where rownum > 1") << QVariant(0) << 0;
    QTest::newRow("rownum = 2 never matches") << s("select count(*) from korvo_mat.fornecedor where rownum = 2") << QVariant(0) << 0;
    QTest::newRow("rownum >= 1 always matches") << s("select count(*) from korvo_mat.fornecedor where rownum >= 1") << QVariant(5) << 0;
    QTest::newRow("rownum <> 3 stops at 2") << s("select count(*) from korvo_mat.fornecedor where rownum <> 3") << QVariant(2) << 0;
    QTest::newRow("2 < rownum never matches") << s("select count(*) from korvo_mat.fornecedor where 2 < rownum") << QVariant(0) << 0;

    // DATE arithmetic: days, fractions of a day, date - date.
    QTest::newRow("date minus date") // not 0 (text minus text)
        << s("select to_date('10/02/2020','dd/mm/yyyy') - to_date('01/02/2020','dd/mm/yyyy') from dual") << QVariant(9) << 0;
    QTest::newRow("date minus date with hours")
        << s("select to_date('01/02/2020 18:00','dd/mm/yyyy hh24:mi') - to_date('01/02/2020','dd/mm/yyyy') from dual")
        << QVariant(0.75) << 0;
    QTest::newRow("date minus days and hours") // not the number 2019
        << s("select to_date('10/02/2020 06:00','dd/mm/yyyy hh24:mi') - 1.25 from dual") << day(2020, 2, 9) << 0;
    QTest::newRow("number plus date") << s("select 1 + to_date('28/02/2020','dd/mm/yyyy') from dual") << day(2020, 2, 29) << 0;
    QTest::newRow("date plus date") << s("select sysdate + sysdate from dual") << null << 975;
    QTest::newRow("number minus date") << s("select 1 - sysdate from dual") << null << 932;
    QTest::newRow("date times a number") << s("select sysdate * 2 from dual") << null << 932;
    QTest::newRow("TRUNC of a date") << s("select trunc(to_date('15/02/2020 13:30','dd/mm/yyyy hh24:mi')) from dual") << day(2020, 2, 15) << 0;
    QTest::newRow("TRUNC to the month") << s("select trunc(to_date('15/02/2020 13:30','dd/mm/yyyy hh24:mi'), 'MM') from dual") << day(2020, 2, 1) << 0;
    QTest::newRow("TRUNC to the year") << s("select trunc(to_date('15/02/2020','dd/mm/yyyy'), 'YYYY') from dual") << day(2020, 1, 1) << 0;
    QTest::newRow("TRUNC with an unknown format") << s("select trunc(sysdate, 'XX') from dual") << null << 1821;
    QTest::newRow("ADD_MONTHS from a month's last day") << s("select add_months(to_date('31/01/2020','dd/mm/yyyy'), 1) from dual") << day(2020, 2, 29) << 0;
    QTest::newRow("ADD_MONTHS back a year") << s("select add_months(to_date('29/02/2020','dd/mm/yyyy'), -12) from dual") << day(2019, 2, 28) << 0;
    QTest::newRow("MONTHS_BETWEEN last days") << s("select months_between(to_date('31/03/2020','dd/mm/yyyy'), to_date('29/02/2020','dd/mm/yyyy')) from dual") << QVariant(1) << 0;
    QTest::newRow("MONTHS_BETWEEN in 31sts")
        << s("select round(months_between(to_date('15/03/2020','dd/mm/yyyy'), to_date('01/02/2020','dd/mm/yyyy')), 4) from dual")
        << QVariant(1.4516) << 0;
    QTest::newRow("LAST_DAY") << s("select last_day(to_date('10/02/2020 08:00','dd/mm/yyyy hh24:mi')) from dual") << day(2020, 2, 29, 8) << 0;
    QTest::newRow("stored dates compare with TO_DATE")
        << s("select count(*) from korvo_mat.fornecedor where data_cadastro > to_date('01/01/1900','dd/mm/yyyy')") << QVariant(5) << 0;

    // Numbers.
    QTest::newRow("division by zero") << s("select 1/0 from dual") << null << 1476; // not NULL
    QTest::newRow("division is not integral") << s("select 7/2 from dual") << QVariant(3.5) << 0; // not 3
    QTest::newRow("text that is a number") << s("select '12' * 2 from dual") << QVariant(24) << 0;
    QTest::newRow("text that is no number") << s("select 'abc' + 1 from dual") << null << 1722; // not 1
    QTest::newRow("TO_NUMBER") << s("select to_number(' 3.5 ') from dual") << QVariant(3.5) << 0;
    QTest::newRow("TO_NUMBER of no number") << s("select to_number('12,5') from dual") << null << 1722;
    QTest::newRow("ABS of no number") << s("select abs('x') from dual") << null << 1722; // not 0
    QTest::newRow("GREATEST") << s("select greatest(3, 7, 5) from dual") << QVariant(7) << 0;
    QTest::newRow("LEAST of texts") << s("select least('b', 'a', 'c') from dual") << QVariant(s("a")) << 0;
    QTest::newRow("GREATEST with a NULL") << s("select greatest(1, null) from dual") << null << 0;
    QTest::newRow("ROUND half away from zero") << s("select round(-2.5) from dual") << QVariant(-3) << 0;
    QTest::newRow("ROUND to places") << s("select round(2.567, 2) from dual") << QVariant(2.57) << 0;
    QTest::newRow("ROUND to tens") << s("select round(1250, -2) from dual") << QVariant(1300) << 0;
    QTest::newRow("TRUNC of a number") << s("select trunc(-2.567, 1) from dual") << QVariant(-2.5) << 0;
    QTest::newRow("CEIL") << s("select ceil(2.1) from dual") << QVariant(3) << 0;
    QTest::newRow("FLOOR") << s("select floor(-2.1) from dual") << QVariant(-3) << 0;
    QTest::newRow("MOD keeps the dividend's sign") << s("select mod(-7, 3) from dual") << QVariant(-1) << 0;
    QTest::newRow("MOD by zero") << s("select mod(7, 0) from dual") << QVariant(7) << 0;
    QTest::newRow("COALESCE skips the empty text") << s("select coalesce(null, '', 'x') from dual") << QVariant(s("x")) << 0;
    QTest::newRow("NVL2") << s("select nvl2(null, 'a', 'b') from dual") << QVariant(s("b")) << 0;
    QTest::newRow("LENGTH of the empty text") << s("select length('') from dual") << null << 0;
    QTest::newRow("REPLACE with the empty text removes") << s("select replace('abc', 'b', '') from dual") << QVariant(s("ac")) << 0; // not NULL

    // UPPER and LOWER of every letter.
    QTest::newRow("UPPER of accented letters") << s("select upper('ação') from dual") << QVariant(s("AÇÃO")) << 0; // not AçãO
    QTest::newRow("LOWER of accented letters") << s("select lower('SÃO JOSÉ') from dual") << QVariant(s("são josé")) << 0;

    // What SQLite accepts and Oracle does not.
    QTest::newRow("LIMIT") << s("select 1 from dual limit 1") << null << 933;
    QTest::newRow("LIMIT OFFSET") << s("select * from korvo_mat.fornecedor limit 2 offset 1") << null << 933;
    QTest::newRow("IFNULL") << s("select ifnull(null, 1) from dual") << null << 904;
    QTest::newRow("GROUP_CONCAT") << s("select group_concat(codigo_fornecedor) from korvo_mat.fornecedor") << null << 904;
    QTest::newRow("TYPEOF") << s("select typeof(1) from dual") << null << 904;
    QTest::newRow("two-argument MAX") << s("select max(1, 2) from dual") << null << 909;
    QTest::newRow("SELECT without FROM") << s("select 1") << null << 923;
    QTest::newRow("==") << s("select 1 from dual where 1 == 1") << null << 936;
    QTest::newRow("backquoted name") << s("select `dummy` from dual") << null << 911;
    QTest::newRow("bracketed name") << s("select [dummy] from dual") << null << 911;
    QTest::newRow("% as remainder") << s("select 7 % 2 from dual") << null << 911;
    QTest::newRow("GLOB") << s("select 1 from dual where 'a' glob 'a'") << null << 920;
}

void tst_HostOracle::answerOrError()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, answer);
    QFETCH(int, error);
    TempHostDb db;
    QSqlQuery q(db.database());
    const bool ran = q.exec(sql);
    if (error) {
        QVERIFY2(!ran, qPrintable(QStringLiteral("answered: ") + (q.next() ? hostdbtest::show(q.value(0)) : QString())));
        QCOMPARE(q.lastError().nativeErrorCode(), QString::number(error));
        QVERIFY2(q.lastError().databaseText().startsWith(QStringLiteral("ORA-%1").arg(error, 5, 10, QLatin1Char('0'))),
                 qPrintable(q.lastError().databaseText()));
        return;
    }
    QVERIFY2(ran, qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QVERIFY2(hostdbtest::sameValue(q.value(0), answer),
             qPrintable(hostdbtest::show(q.value(0)) + QStringLiteral(" != ") + hostdbtest::show(answer)));
}

void tst_HostOracle::dateArithmeticFollowsTheClock()
{
    // SYSDATE - 1 is yesterday, a DATE (not the number of the year).
    TempHostDb db;
    db.setClockOffset(-2 * 86400);
    QSqlQuery q(db.database());
    QVERIFY2(q.exec(s("select sysdate - 1, sysdate - (sysdate - 1) from dual")), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).typeId(), QMetaType::QDateTime);
    const qint64 ago = q.value(0).toDateTime().secsTo(QDateTime::currentDateTime());
    QVERIFY2(qAbs(ago - 3 * 86400) < 60, qPrintable(QString::number(ago)));
    QCOMPARE(q.value(1).toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_HostOracle)
#include "tst_hostoracle.moc"
