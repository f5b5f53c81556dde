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
    void bindsCompareAsOracle_data();
    void bindsCompareAsOracle();
    void aStatementFollowsEachBindsType();
    void writesObeyTheColumn_data();
    void writesObeyTheColumn();
    void statementsInOrder_data();
    void statementsInOrder();
    void typesFollowTheExpression_data();
    void typesFollowTheExpression();
    void aLoginLooksInItsOwnSchema();
    void mergeCountsItsRowsAndIsAllOrNone();
    void sessionSettingsHold_data();
    void sessionSettingsHold();
};

void tst_HostOracle::answerOrError_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("error"); // Oracle's error code; 0: it answers

    // ANY, SOME and ALL in three values: T true, F false, N unknown. The
    // links of RACA are 1, 2, 5, 99 and two NULLs.
    const struct
    {
        const char *condition;
        const char *truth;
    } groupComparisons[] = {
        {"98 < any (select id_tb_raca from korvo_pec.raca)", "T"},
        {"0 > any (select id_tb_raca from korvo_pec.raca)", "N"},
        {"0 > some (select id_tb_raca from korvo_pec.raca where id_tb_raca is not null)", "F"},
        {"100 > all (select id_tb_raca from korvo_pec.raca)", "N"},
        {"100 > all (select id_tb_raca from korvo_pec.raca where id_tb_raca > 0)", "T"},
        {"3 > all (select id_tb_raca from korvo_pec.raca)", "F"},
        {"1 < any (select id_tb_raca from korvo_pec.raca where id_raca > 99)", "F"},
        {"1 < all (select id_tb_raca from korvo_pec.raca where id_raca > 99)", "T"},
        {"5 = any (select id_tb_raca from korvo_pec.raca)", "T"},
        {"6 = some (select id_tb_raca from korvo_pec.raca)", "N"},
        {"6 <> all (select id_tb_raca from korvo_pec.raca where id_tb_raca is not null)", "T"},
        {"2 = any (1, 2, null)", "T"},
        {"3 = any (1, 2, null)", "N"},
        {"5 <> all (1, null)", "N"},
        {"5 <> all (1, 5)", "F"},
        {"1 + 1 >= all (1, 2)", "T"},
        {"'5' = any (select id_tb_raca from korvo_pec.raca where id_raca = 5)", "T"}};
    for (const auto &g : groupComparisons) {
        QTest::newRow(g.condition) << s("select case when %1 then 'T' when not (%1) then 'F' else 'N' end from dual")
                                          .arg(QLatin1String(g.condition))
                                   << QVariant(QLatin1String(g.truth)) << 0;
    }
    QTest::newRow("ANY correlated") << s("select count(*) from korvo_pec.raca a where a.id_tb_raca > any "
                                         "(select b.id_tb_raca from korvo_pec.raca b where b.id_raca <> a.id_raca)")
                                    << QVariant(3) << 0;
    QTest::newRow("ALL over several columns is refused by name")
        << s("select 1 from dual where 1 > all (select id_raca, id_tb_raca from korvo_pec.raca)") << null << 3001;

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

    // Two text literals compare blank-padded, as Oracle's documented table
    // of comparison semantics shows.
    QTest::newRow("'a ' = 'a'") << s("select count(*) from dual where 'a ' = 'a'") << QVariant(1) << 0;
    QTest::newRow("'ab' > 'a '") << s("select count(*) from dual where 'ab' > 'a '") << QVariant(1) << 0;
    QTest::newRow("'ab' > 'a'") << s("select count(*) from dual where 'ab' > 'a'") << QVariant(1) << 0;
    QTest::newRow("'ac' > 'ab'") << s("select count(*) from dual where 'ac' > 'ab'") << QVariant(1) << 0;
    QTest::newRow("'a' < 'a ' is false") << s("select count(*) from dual where 'a' < 'a '") << QVariant(0) << 0;

    // REGEXP_LIKE: Oracle's documented patterns and match parameters; a
    // pattern not read alike on both engines is refused by name.
    const struct
    {
        const char *condition;
        int count; // matching rows of DUAL, or
        int error;
    } regexps[] = {
        {"regexp_like('Steven', '^Ste(v|ph)en$')", 1, 0},
        {"regexp_like('Stephen', '^Ste(v|ph)en$')", 1, 0},
        {"regexp_like('Stefan', '^Ste(v|ph)en$')", 0, 0},
        {"regexp_like('Greenberg', '([aeiou])\\1', 'i')", 1, 0},
        {"regexp_like('Kochhar', '([aeiou])\\1', 'i')", 0, 0},
        {"regexp_like('ABC', 'abc')", 0, 0},
        {"regexp_like('ABC', 'abc', 'i')", 1, 0},
        {"regexp_like('ABC', 'abc', 'ic')", 0, 0}, // the last of i and c wins
        {"regexp_like('a' || chr(10) || 'b', 'a.b')", 0, 0},
        {"regexp_like('a' || chr(10) || 'b', 'a.b', 'n')", 1, 0},
        {"regexp_like('a' || chr(10) || 'b', '^b')", 0, 0},
        {"regexp_like('a' || chr(10) || 'b', '^b', 'm')", 1, 0},
        {"regexp_like('a' || chr(10), 'a$')", 0, 0},
        {"regexp_like('a' || chr(10), 'a$', 'm')", 1, 0},
        {"regexp_like('abc', 'a b c', 'x')", 1, 0},
        {"regexp_like('NF 123', '\\d{3}$')", 1, 0},
        {"regexp_like('ação', '^[[:alpha:]]+$')", 1, 0},
        {"regexp_like(']', '^[]a]$')", 1, 0},
        {"regexp_like('a.b', 'a\\.b')", 1, 0},
        {"regexp_like('axb', 'a\\.b')", 0, 0},
        {"regexp_like('aaa', '^a+?$')", 1, 0},
        {"regexp_like(null, 'a')", 0, 0},
        {"not regexp_like(null, 'a')", 0, 0},
        {"not regexp_like('b', 'a')", 1, 0},
        {"regexp_like('a', 'a', 'z')", 0, 1760},
        {"regexp_like('a', '(a')", 0, 12725},
        {"regexp_like('a', '[a')", 0, 12726},
        {"regexp_like('a', '(a)\\2')", 0, 12727},
        {"regexp_like('a', '[b-a]')", 0, 12728},
        {"regexp_like('a', '[[:letter:]]')", 0, 12729},
        {"regexp_like('a', 'a{3,1}')", 0, 12732},
        {"regexp_like('a', '[[=a=]]')", 0, 3001},
        {"regexp_like('a', '(?i)A')", 0, 3001},
        {"regexp_like('a', '\\ba')", 0, 3001},
        {"regexp_like('a', 'a*+')", 0, 3001},
        {"regexp_like('a')", 0, 938},
    };
    for (const auto &r : regexps)
        QTest::newRow(r.condition) << s("select count(*) from dual where ") + s(r.condition)
                                   << (r.error ? null : QVariant(r.count)) << r.error;
    QTest::newRow("REGEXP_LIKE over a column")
        << s("select count(*) from korvo_pec.tb_raca where regexp_like(descricao, '^(nel|ang)', 'i')") << QVariant(2) << 0;
    QTest::newRow("REGEXP_LIKE is no value") << s("select regexp_like('a', 'a') from dual") << null << 904;
    // The other REGEXP_ functions: Oracle's documented examples; its
    // engine takes the first alternative that matches ('bb|bbb' finds 'bb').
    const QString address = s("'500 Oracle Parkway, Redwood Shores, CA'");
    const struct
    {
        const char *name;
        QString call;
        QVariant answer;
        int error;
    } regexpCalls[] = {
        {"REGEXP_COUNT of a group", s("regexp_count('123123123123123', '(12)3', 1, 'i')"), 5, 0},
        {"REGEXP_COUNT from a position", s("regexp_count('123123123123', '123', 3, 'i')"), 3, 0},
        {"REGEXP_COUNT with none", s("regexp_count('abc', 'x')"), 0, 0},
        {"REGEXP_INSTR the sixth word", s("regexp_instr(%1, '[^ ]+', 1, 6)").arg(address), 37, 0},
        {"REGEXP_INSTR after the match", s("regexp_instr(%1, '[s|r|p][[:alpha:]]{6}', 3, 2, 1, 'i')").arg(address), 28, 0},
        {"REGEXP_INSTR subexpression 1", s("regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 1)"), 1, 0},
        {"REGEXP_INSTR subexpression 2", s("regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 2)"), 4, 0},
        {"REGEXP_INSTR subexpression 4", s("regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4)"), 7, 0},
        {"REGEXP_INSTR none", s("regexp_instr('abc', 'x')"), 0, 0},
        {"REGEXP_INSTR counts characters", s("regexp_instr('ação!', '!')"), 5, 0},
        {"REGEXP_SUBSTR between commas", s("regexp_substr(%1, ',[^,]+,')").arg(address), s(", Redwood Shores,"), 0},
        {"REGEXP_SUBSTR a URL", s("regexp_substr('http://www.example.com/products', 'http://([[:alnum:]]+\\.?){3,4}/?')"),
         s("http://www.example.com/"), 0},
        {"REGEXP_SUBSTR subexpression 1", s("regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 1)"), s("123"), 0},
        {"REGEXP_SUBSTR subexpression 4", s("regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4)"), s("78"), 0},
        {"REGEXP_SUBSTR the first alternative", s("regexp_substr('bbb', 'bb|bbb')"), s("bb"), 0},
        {"REGEXP_SUBSTR the other order", s("regexp_substr('bbb', 'bbb|bb')"), s("bbb"), 0},
        {"REGEXP_SUBSTR the second occurrence", s("regexp_substr('ababcdcdcd', '(ab){2}|(cd)+', 1, 2)"), s("cdcdcd"), 0},
        {"REGEXP_SUBSTR none is NULL", s("regexp_substr('abc', 'x')"), null, 0},
        {"REGEXP_REPLACE a phone number",
         s("regexp_replace('515.123.4567', '([[:digit:]]{3})\\.([[:digit:]]{3})\\.([[:digit:]]{4})', '(\\1) \\2-\\3')"),
         s("(515) 123-4567"), 0},
        {"REGEXP_REPLACE runs of blanks", s("regexp_replace('500   Oracle     Parkway,    Redwood  Shores, CA', '( ){2,}', ' ')"),
         s("500 Oracle Parkway, Redwood Shores, CA"), 0},
        {"REGEXP_REPLACE the second only", s("regexp_replace('a1b2c3', '[0-9]', '#', 1, 2)"), s("a1b#c3"), 0},
        {"REGEXP_REPLACE from a position", s("regexp_replace('a1b2c3', '[0-9]', '', 3)"), s("a1bc"), 0},
        {"REGEXP_REPLACE without a replacement", s("regexp_replace('a1b2', '[0-9]')"), s("ab"), 0},
        {"REGEXP_REPLACE of everything is NULL", s("regexp_replace('12', '[0-9]')"), null, 0},
        {"a NULL text", s("regexp_count(null, 'a')"), null, 0},
        {"position 0", s("regexp_substr('abc', 'b', 0)"), null, 1428},
        {"occurrence 0", s("regexp_instr('abc', 'b', 1, 0)"), null, 1428},
        {"a match of no characters", s("regexp_count('abc', 'x*')"), null, 3001},
        {"an anchor from a later position", s("regexp_substr('abc', '^b', 2)"), null, 3001},
        {"too many arguments", s("regexp_count('a', 'a', 1, 'i', 1)"), null, 939},
    };
    for (const auto &r : regexpCalls)
        QTest::newRow(r.name) << s("select ") + r.call + s(" from dual") << r.answer << r.error;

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
    // A text is no DATE for looking like one: Oracle reads it as a number.
    QTest::newRow("a text in the stored DATE form plus 1") << s("select '2024-01-01 00:00:00' + 1 from dual") << null << 1722;
    QTest::newRow("1 minus such a text") << s("select 1 - '2024-01-01 00:00:00' from dual") << null << 1722;
    QTest::newRow("TO_NUMBER of such a text") << s("select to_number('2024-01-01 00:00:00') from dual") << null << 1722;
    QTest::newRow("a DATE less a text that is a number") << s("select to_char(date '2024-01-02' - '1', 'DD') from dual")
                                                           << QVariant(s("01")) << 0;
    QTest::newRow("an empty text in arithmetic is NULL") << s("select '' + 1 from dual") << null << 0;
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

    // NUMBER is a decimal of 38 to 40 digits, rounded half away from zero;
    // TO_CHAR writes it without a leading zero or an exponent.
    QTest::newRow("0.1 + 0.2 = 0.3") << s("select count(*) from dual where 0.1 + 0.2 = 0.3") << QVariant(1) << 0; // not 0 (binary)
    QTest::newRow("ROUND(1.005, 2)") << s("select round(1.005, 2) from dual") << QVariant(1.01) << 0; // not 1
    QTest::newRow("ROUND of a negative half") << s("select round(-1.005, 2) from dual") << QVariant(-1.01) << 0;
    QTest::newRow("ROUND doc 15.193, 1") << s("select round(15.193, 1) from dual") << QVariant(15.2) << 0;
    QTest::newRow("ROUND doc 15.193, -1") << s("select round(15.193, -1) from dual") << QVariant(20) << 0;
    QTest::newRow("TRUNC doc 15.79, 1") << s("select trunc(15.79, 1) from dual") << QVariant(15.7) << 0;
    QTest::newRow("beyond 64 bits") // not 1.23456789012346e+19
        << s("select to_char(12345678901234567890 + 1) from dual") << QVariant(s("12345678901234567891")) << 0;
    QTest::newRow("1e20 + 1") << s("select to_char(1e20 + 1) from dual") << QVariant(s("100000000000000000001")) << 0; // not 1e+20
    QTest::newRow("2/3 to 40 digits") // not 15
        << s("select to_char(2/3) from dual") << QVariant(s(".6666666666666666666666666666666666666667")) << 0;
    QTest::newRow("10/3 to 38 decimals")
        << s("select to_char(10/3) from dual") << QVariant(s("3.33333333333333333333333333333333333333")) << 0;
    QTest::newRow("1/7") << s("select to_char(1/7) from dual") << QVariant(s(".1428571428571428571428571428571428571429")) << 0;
    QTest::newRow("exact sum of tenths") << s("select to_char(0.1 + 0.7) from dual") << QVariant(s(".8")) << 0; // not .7999999999999999
    QTest::newRow("a long product keeps its digits")
        << s("select to_char(1234567890.123456789 * 10) from dual") << QVariant(s("12345678901.23456789")) << 0;
    QTest::newRow("a negative third") << s("select to_char(-2/3) from dual") << QVariant(s("-.6666666666666666666666666666666666666667")) << 0;
    QTest::newRow("rounded to the last digit") << s("select to_char(1 - 1e-45) from dual") << QVariant(s("1")) << 0;
    QTest::newRow("MOD of decimals") << s("select to_char(mod(5.5, 0.2)) from dual") << QVariant(s(".1")) << 0; // not .0999999
    QTest::newRow("GREATEST of a long decimal")
        << s("select to_char(greatest(0.3333333, 1/3, 0.333)) from dual")
        << QVariant(s(".3333333333333333333333333333333333333333")) << 0;
    QTest::newRow("forty digits without an exponent")
        << s("select to_char(power(10, 39)) from dual") << QVariant(s("1000000000000000000000000000000000000000")) << 0;
    QTest::newRow("TO_CHAR of a half") << s("select to_char(0.5) from dual") << QVariant(s(".5")) << 0; // not 0.5
    QTest::newRow("TO_CHAR of a negative half") << s("select to_char(-0.5) from dual") << QVariant(s("-.5")) << 0;
    QTest::newRow("TO_CHAR of a whole number") << s("select to_char(-12) from dual") << QVariant(s("-12")) << 0;
    QTest::newRow("a number too large") << s("select power(10, 126) from dual") << null << 1426;
    QTest::newRow("a literal beyond a NUMBER") << s("select 1e400 + 1 from dual") << null << 1426; // not 1
    QTest::newRow("SQRT doc 26") << s("select to_char(sqrt(26)) from dual") << QVariant(s("5.09901951359278483002822410902278198956")) << 0;
    QTest::newRow("SQRT of a negative") << s("select sqrt(-1) from dual") << null << 1428; // not NULL
    QTest::newRow("POWER doc 3, 2") << s("select power(3, 2) from dual") << QVariant(9) << 0;
    QTest::newRow("POWER with a negative exponent") << s("select to_char(power(2, -2)) from dual") << QVariant(s(".25")) << 0;
    QTest::newRow("POWER of a negative to a fraction") << s("select power(-8, 0.5) from dual") << null << 1428;
    QTest::newRow("SIGN doc -15") << s("select sign(-15) from dual") << QVariant(-1) << 0;
    QTest::newRow("SIGN of a fraction") << s("select sign(0.001) from dual") << QVariant(1) << 0;

    QTest::newRow("SUM of tenths") // not .30000000000000004
        << s("select to_char(sum(x)) from (select 0.1 x from dual union all select 0.2 from dual)") << QVariant(s(".3")) << 0;
    QTest::newRow("SUM beyond 64 bits")
        << s("select to_char(sum(x)) from (select 9223372036854775807 x from dual union all select 1 from dual)")
        << QVariant(s("9223372036854775808")) << 0;
    QTest::newRow("SUM of a text") << s("select sum(x) from (select 'a' x from dual)") << null << 1722;
    QTest::newRow("SUM of nothing") << s("select sum(codigo_fornecedor) from korvo_mat.fornecedor where 1 = 0") << null << 0;
    QTest::newRow("AVG to 40 digits")
        << s("select to_char(avg(x)) from (select 1 x from dual union all select 2 from dual union all select 2 from dual)")
        << QVariant(s("1.66666666666666666666666666666666666667")) << 0;
    QTest::newRow("SUM over a window")
        << s("select max(s) from (select sum(x) over (order by x rows between 1 preceding and current row) s "
             "from (select 0.1 x from dual union all select 0.2 from dual union all select 0.3 from dual))")
        << QVariant(0.5) << 0;

    // A number compared with a text: the text becomes a number.
    QTest::newRow("1 = '1'") << s("select count(*) from dual where 1 = '1'") << QVariant(1) << 0; // not 0
    QTest::newRow("'9' > 10 as numbers") << s("select count(*) from dual where '9' > 10") << QVariant(0) << 0; // not 1 (text after numbers)
    QTest::newRow("' 1.50' = 1.5") << s("select count(*) from dual where ' 1.50' = 1.5") << QVariant(1) << 0;
    QTest::newRow("a text that is no number") << s("select count(*) from dual where 1 = 'a'") << null << 1722; // not 0
    QTest::newRow("texts compare as texts") << s("select count(*) from dual where '10' < '9'") << QVariant(1) << 0;
    QTest::newRow("a DATE with a number") << s("select count(*) from dual where sysdate > 1") << null << 932;
    QTest::newRow("a text column with a number") // not 0: '01' is 1
        << s("select count(*) from korvo_pec.raca where codigo_raca = 1") << QVariant(1) << 0;
    QTest::newRow("a text column of no numbers with a number") // not 0
        << s("select count(*) from korvo_pec.tb_raca where codigo = 1") << null << 1722;
    QTest::newRow("a number column with a text that is none") // not 0
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor = 'abc'") << null << 1722;
    QTest::newRow("a number column with a number's text")
        << s("select count(*) from korvo_mat.fornecedor f where f.codigo_fornecedor = '1003'") << QVariant(1) << 0;
    QTest::newRow("a joined table's text column")
        << s("select count(*) from korvo_pec.raca r, korvo_pec.tb_raca t where r.id_tb_raca = t.id_tb_raca and 5 = r.codigo_raca")
        << QVariant(1) << 0;
    QTest::newRow("in a CASE") << s("select case when 2 = '2.0' then 'y' else 'n' end from dual") << QVariant(s("y")) << 0;
    QTest::newRow("a text column with a computed number") // not 0: '02' is 2
        << s("select count(*) from korvo_pec.raca where codigo_raca = length('ab')") << QVariant(1) << 0;
    QTest::newRow("a text column of no numbers with a computed number") // not 0
        << s("select count(*) from korvo_pec.tb_raca where codigo = 2 * 1") << null << 1722;
    QTest::newRow("a text column with a number column") // not 0: each text read as a number
        << s("select count(*) from korvo_pec.tb_raca t, korvo_pec.raca r where t.codigo = r.id_raca") << null << 1722;
    QTest::newRow("a number column with a text column of numbers")
        << s("select count(*) from korvo_pec.raca r, korvo_pec.tb_raca t where t.id_tb_raca = r.codigo_raca") << QVariant(6) << 0;

    // NULLs are the greatest: last going up, first going down.
    QTest::newRow("ascending puts NULLs last") // not 3
        << s("select id_raca from korvo_pec.raca where id_tb_raca is null or id_tb_raca = 99 order by id_tb_raca")
        << QVariant(6) << 0;
    QTest::newRow("descending puts NULLs first") // not 6
        << s("select id_raca from korvo_pec.raca order by id_tb_raca desc, id_raca") << QVariant(3) << 0;
    QTest::newRow("NULLS FIRST as written")
        << s("select id_raca from korvo_pec.raca order by id_tb_raca nulls first, id_raca") << QVariant(3) << 0;
    QTest::newRow("NULLS LAST as written")
        << s("select id_raca from korvo_pec.raca order by id_tb_raca desc nulls last") << QVariant(6) << 0;
    QTest::newRow("the order of a UNION")
        << s("select c from (select 1 c from dual union all select null from dual) order by 1") << QVariant(1) << 0;

    // Text functions, Oracle's documented examples first.
    QTest::newRow("INSTR doc from 3, second") << s("select instr('CORPORATE FLOOR', 'OR', 3, 2) from dual") << QVariant(14) << 0;
    QTest::newRow("INSTR doc from -3, second") << s("select instr('CORPORATE FLOOR', 'OR', -3, 2) from dual") << QVariant(2) << 0;
    QTest::newRow("INSTR from a start") << s("select instr('banana', 'a', 3) from dual") << QVariant(4) << 0;
    QTest::newRow("INSTR not found") << s("select instr('banana', 'x') from dual") << QVariant(0) << 0;
    QTest::newRow("INSTR of the empty text") << s("select instr('banana', '') from dual") << null << 0;
    QTest::newRow("INSTR zeroth occurrence") << s("select instr('banana', 'a', 1, 0) from dual") << null << 1428;
    QTest::newRow("TRANSLATE doc") << s("select translate('SQL*Plus User''s Guide', ' */''', '___') from dual")
                                   << QVariant(s("SQL_Plus_Users_Guide")) << 0;
    QTest::newRow("TRANSLATE doc licence")
        << s("select translate('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', '9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX') from dual")
        << QVariant(s("9XXX999")) << 0;
    QTest::newRow("INITCAP doc") << s("select initcap('the soap') from dual") << QVariant(s("The Soap")) << 0;
    QTest::newRow("INITCAP of words") << s("select initcap('SÃO joão-DA silva') from dual") << QVariant(s("São João-Da Silva")) << 0;
    QTest::newRow("CHR doc") << s("select chr(67) || chr(65) || chr(84) from dual") << QVariant(s("CAT")) << 0;
    QTest::newRow("CONCAT with a NULL") << s("select concat('a', null) from dual") << QVariant(s("a")) << 0;
    QTest::newRow("CONCAT of three") << s("select concat('a', 'b', 'c') from dual") << null << 909;
    QTest::newRow("DECODE of two") << s("select decode(1, 1) from dual") << null << 938;
    QTest::newRow("ROUND of three") << s("select round(1, 2, 3) from dual") << null << 939;
    QTest::newRow("SUBSTR of none") << s("select substr() from dual") << null << 938;
    QTest::newRow("COALESCE of one") << s("select coalesce(1) from dual") << null << 938;
    QTest::newRow("NVL of one") << s("select nvl(1) from dual") << null << 909;
    QTest::newRow("GREATEST of many") << s("select greatest(1, 5, 3, 2) from dual") << QVariant(5) << 0;
    QTest::newRow("CONCAT of a number") << s("select concat('x', 0.5) from dual") << QVariant(s("x.5")) << 0;
    QTest::newRow("NULLIF equal") << s("select nullif(1, 1) from dual") << null << 0;
    QTest::newRow("NULLIF different") << s("select nullif('a', 'b') from dual") << QVariant(s("a")) << 0;
    QTest::newRow("NULLIF of a number and a text") << s("select nullif(1, '1') from dual") << null << 932;

    // Dates: ANSI literals, EXTRACT, ROUND and TRUNC to a format.
    QTest::newRow("ANSI date literal") << s("select date '2020-05-17' from dual") << day(2020, 5, 17) << 0;
    QTest::newRow("ANSI date in arithmetic") << s("select date '2020-02-28' + 1 from dual") << day(2020, 2, 29) << 0;
    QTest::newRow("ANSI date of no day") << s("select date '2020-02-30' from dual") << null << 1847;
    QTest::newRow("ANSI date in another form") << s("select date '17/05/2020' from dual") << null << 1861;
    QTest::newRow("EXTRACT doc year") << s("select extract(year from date '1998-03-07') from dual") << QVariant(1998) << 0;
    QTest::newRow("EXTRACT month") << s("select extract(month from to_date('15/02/2020','dd/mm/yyyy')) from dual") << QVariant(2) << 0;
    QTest::newRow("EXTRACT hour of a DATE") << s("select extract(hour from sysdate) from dual") << null << 30076;
    QTest::newRow("ROUND doc to the year") << s("select round(to_date('27/10/2000','dd/mm/yyyy'), 'YEAR') from dual") << day(2001, 1, 1) << 0;
    QTest::newRow("ROUND before July") << s("select round(to_date('30/06/2000','dd/mm/yyyy'), 'YYYY') from dual") << day(2000, 1, 1) << 0;
    QTest::newRow("TRUNC doc to the year") << s("select trunc(to_date('27/10/1992','dd/mm/yyyy'), 'YEAR') from dual") << day(1992, 1, 1) << 0;
    QTest::newRow("ROUND to the month from the 16th") << s("select round(date '2020-05-16', 'MM') from dual") << day(2020, 6, 1) << 0;
    QTest::newRow("ROUND to the month before") << s("select round(date '2020-05-15', 'MM') from dual") << day(2020, 5, 1) << 0;
    QTest::newRow("ROUND to the day at noon")
        << s("select round(to_date('15/05/2020 12:00','dd/mm/yyyy hh24:mi'), 'DD') from dual") << day(2020, 5, 16) << 0;

    // CAST.
    QTest::newRow("CAST to NUMBER(5,2)") << s("select cast('123.456' as number(5,2)) from dual") << QVariant(123.46) << 0;
    QTest::newRow("CAST beyond the precision") << s("select cast(12345 as number(3)) from dual") << null << 1438;
    QTest::newRow("CAST of no number") << s("select cast('abc' as number) from dual") << null << 1722;
    QTest::newRow("CAST to INTEGER") << s("select cast(2.5 as integer) from dual") << QVariant(3) << 0;
    QTest::newRow("CAST to a short VARCHAR2") << s("select cast('abc' as varchar2(2)) from dual") << null << 25137;
    QTest::newRow("CAST of a number to text") << s("select cast(0.5 as varchar2(10)) from dual") << QVariant(s(".5")) << 0;
    QTest::newRow("CAST to CHAR pads") << s("select cast('ab' as char(4)) || '|' from dual") << QVariant(s("ab  |")) << 0;
    QTest::newRow("CAST to VARCHAR2 without a length") << s("select cast('ab' as varchar2) from dual") << null << 906;
    QTest::newRow("CAST to an unknown type") << s("select cast(1 as widget) from dual") << null << 902;
    QTest::newRow("CAST of a DATE to DATE") << s("select cast(date '2020-05-17' as date) from dual") << day(2020, 5, 17) << 0;

    // ROWNUM in a select list, and before grouping over several FROM items.
    QTest::newRow("ROWNUM numbers before ORDER BY") // not 1
        << s("select rownum from korvo_mat.fornecedor where rownum <= 3 order by codigo_fornecedor desc") << QVariant(3) << 0;
    QTest::newRow("ROWNUM in an expression") << s("select rownum * 10 from korvo_mat.fornecedor where codigo_fornecedor = 1002") << QVariant(10) << 0;
    QTest::newRow("ROWNUM with an aggregate") << s("select rownum, count(*) from korvo_mat.fornecedor") << null << 937;
    QTest::newRow("ROWNUM with a GROUP BY") << s("select rownum, uf from korvo_mat.fornecedor group by uf") << null << 979;
    QTest::newRow("ROWNUM before a count over two tables") // not ORA-03001
        << s("select count(*) from korvo_pec.raca r, korvo_pec.tb_raca t where r.id_tb_raca = t.id_tb_raca and rownum <= 2")
        << QVariant(2) << 0;
    QTest::newRow("ROWNUM before sorting two tables")
        << s("select max(t.codigo) from korvo_pec.raca r, korvo_pec.tb_raca t where r.id_tb_raca = t.id_tb_raca and rownum <= 2 order by 1")
        << QVariant(s("NEL")) << 0;

    // UPPER and LOWER of every letter.
    QTest::newRow("UPPER of accented letters") << s("select upper('ação') from dual") << QVariant(s("AÇÃO")) << 0; // not AçãO
    QTest::newRow("LOWER of accented letters") << s("select lower('SÃO JOSÉ') from dual") << QVariant(s("são josé")) << 0;
    QTest::newRow("UPPER of plain text keeps the signs beside the letters")
        << s("select upper('santa Rita-2 `az{@AZ[') from dual") << QVariant(s("SANTA RITA-2 `AZ{@AZ[")) << 0;
    QTest::newRow("LOWER of plain text keeps the signs beside the letters")
        << s("select lower('SANTA rita-2 `az{@AZ[') from dual") << QVariant(s("santa rita-2 `az{@az[")) << 0;
    QTest::newRow("UPPER of a number is its text") << s("select upper(12.5) from dual") << QVariant(s("12.5")) << 0;
    QTest::newRow("UPPER of plain text ending in an accent") << s("select upper('joao ã') from dual") << QVariant(s("JOAO Ã")) << 0;
    QTest::newRow("UPPER of Latin-1 letters and signs")
        << s("select upper('àéîõüçñþ ÿµß ×÷ª') from dual") << QVariant(s("ÀÉÎÕÜÇÑÞ ŸΜß ×÷ª")) << 0;
    QTest::newRow("LOWER of Latin-1 letters and signs")
        << s("select lower('ÀÉÎÕÜÇÑÞ ß ×÷ª') from dual") << QVariant(s("àéîõüçñþ ß ×÷ª")) << 0;
    QTest::newRow("UPPER beyond Latin-1") << s("select upper('ação ωж') from dual") << QVariant(s("AÇÃO ΩЖ")) << 0;
    QTest::newRow("UPPER of a NULL column") << s("select upper(max(codigo)) from korvo_pec.tb_raca where 1 = 0") << null << 0;

    // Errors Oracle raises where SQLite picks an answer.
    QTest::newRow("aggregate beside a column without GROUP BY")
        << s("select codigo, count(*) from korvo_pec.tb_raca") << null << 937;
    QTest::newRow("a column missing from GROUP BY")
        << s("select codigo, descricao, count(*) from korvo_pec.tb_raca group by codigo") << null << 979;
    QTest::newRow("a GROUP BY expression inside a larger one")
        << s("select upper(substr(descricao, 1, 1)) || 'x', count(*) from korvo_pec.tb_raca group by substr(descricao, 1, 1) "
             "order by 2 desc, 1")
        << QVariant(s("Ax")) << 0;
    QTest::newRow("a qualified column grouped unqualified")
        << s("select r.uf, count(*) from korvo_mat.fornecedor r group by uf order by 2 desc") << QVariant(s("MS")) << 0;
    QTest::newRow("an analytic function is no aggregate")
        << s("select codigo_fornecedor, sum(codigo_fornecedor) over () from korvo_mat.fornecedor order by 1") << QVariant(1001) << 0;
    QTest::newRow("a scalar subquery of several rows")
        << s("select (select codigo from korvo_pec.tb_raca) from dual") << null << 1427;
    QTest::newRow("a scalar subquery of one row")
        << s("select (select codigo from korvo_pec.tb_raca where id_tb_raca = 2) from dual") << QVariant(s("ANG")) << 0;
    QTest::newRow("a scalar subquery of no row") << s("select nvl((select codigo from korvo_pec.tb_raca where id_tb_raca = 99), 'none') from dual")
                                                 << QVariant(s("none")) << 0;
    QTest::newRow("a subquery of several rows in a condition")
        << s("select count(*) from korvo_pec.raca where id_tb_raca = (select id_tb_raca from korvo_pec.tb_raca)") << null << 1427;
    QTest::newRow("a correlated scalar subquery")
        << s("select (select t.codigo from korvo_pec.tb_raca t where t.id_tb_raca = r.id_tb_raca) from korvo_pec.raca r where r.id_raca = 2")
        << QVariant(s("ANG")) << 0;
    QTest::newRow("NVL of a number with no number") << s("select nvl(1, 'abc') from dual") << null << 1722;
    QTest::newRow("NVL of a number with a number's text") << s("select nvl(null, '2') + nvl(1, '3') from dual") << QVariant(3) << 0;

    // IN, BETWEEN, LIKE and DECODE convert as Oracle converts.
    QTest::newRow("a number IN texts") << s("select count(*) from dual where 1 in ('1', '2')") << QVariant(1) << 0;
    QTest::newRow("a number column IN a text that is no number")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor in ('1001', 'x')") << null << 1722;
    QTest::newRow("a text column IN numbers") // '01' is the number 1
        << s("select count(*) from korvo_pec.raca where codigo_raca in (1, 2)") << QVariant(2) << 0;
    QTest::newRow("NOT IN with a conversion")
        << s("select count(*) from korvo_pec.raca where codigo_raca not in (1, 2)") << QVariant(4) << 0;
    QTest::newRow("a text column BETWEEN numbers")
        << s("select count(*) from korvo_pec.raca where codigo_raca between 2 and 4") << QVariant(3) << 0;
    QTest::newRow("a number BETWEEN texts") << s("select count(*) from dual where 10 between '9' and '11'") << QVariant(1) << 0;
    QTest::newRow("LIKE on a number reads Oracle's text")
        << s("select count(*) from dual where 0.5 like '.5'") << QVariant(1) << 0;
    QTest::newRow("LIKE on a number column")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor like '100%'") << QVariant(5) << 0;
    QTest::newRow("DECODE compares as its first search's type")
        << s("select decode('1.0', 1, 'one', 'other') from dual") << QVariant(s("one")) << 0;
    QTest::newRow("DECODE of a text that is no number against a number")
        << s("select decode('x', 1, 'one', 'other') from dual") << null << 1722;
    QTest::newRow("DECODE of a number against texts")
        << s("select decode(0.5, '.5', 'half', 'other') from dual") << QVariant(s("half")) << 0;
    QTest::newRow("DECODE matches NULL with NULL") << s("select decode(null, null, 'null', 'other') from dual") << QVariant(s("null")) << 0;

    // TO_CHAR of a number by its format model (Oracle's table of results).
    QTest::newRow("TO_CHAR 99.99 of zero") << s("select to_char(0, '99.99') from dual") << QVariant(s("   .00")) << 0;
    QTest::newRow("TO_CHAR 99.99 of .1") << s("select to_char(0.1, '99.99') from dual") << QVariant(s("   .10")) << 0;
    QTest::newRow("TO_CHAR 99.99 of -.2") << s("select to_char(-0.2, '99.99') from dual") << QVariant(s("  -.20")) << 0;
    QTest::newRow("TO_CHAR 90.99 of zero") << s("select to_char(0, '90.99') from dual") << QVariant(s("  0.00")) << 0;
    QTest::newRow("TO_CHAR 90.99 of -.2") << s("select to_char(-0.2, '90.99') from dual") << QVariant(s(" -0.20")) << 0;
    QTest::newRow("TO_CHAR 999.999") << s("select to_char(123.456, '999.999') from dual") << QVariant(s(" 123.456")) << 0;
    QTest::newRow("TO_CHAR 999.999 negative") << s("select to_char(-123.456, '999.999') from dual") << QVariant(s("-123.456")) << 0;
    QTest::newRow("TO_CHAR FM999.009") << s("select to_char(123.45, 'FM999.009') from dual") << QVariant(s("123.45")) << 0;
    QTest::newRow("TO_CHAR FM999.009 of a whole") << s("select to_char(123, 'FM999.009') from dual") << QVariant(s("123.00")) << 0;
    QTest::newRow("TO_CHAR 9.9EEEE") << s("select to_char(123.456, '9.9EEEE') from dual") << QVariant(s("  1.2E+02")) << 0;
    QTest::newRow("TO_CHAR 9.9EEEE of 1E+123") << s("select to_char(1e123, '9.9EEEE') from dual") << QVariant(s(" 1.0E+123")) << 0;
    QTest::newRow("TO_CHAR FM9.9EEEE") << s("select to_char(123.456, 'FM9.9EEEE') from dual") << QVariant(s("1.2E+02")) << 0;
    QTest::newRow("TO_CHAR trailing S") << s("select to_char(1234567890, '9999999999S') from dual") << QVariant(s("1234567890+")) << 0;
    QTest::newRow("TO_CHAR groups") << s("select to_char(1233123.45, '9,999,999.99') from dual") << QVariant(s(" 1,233,123.45")) << 0;
    QTest::newRow("TO_CHAR leading zeros") << s("select to_char(123, '00000') from dual") << QVariant(s(" 00123")) << 0;
    QTest::newRow("TO_CHAR MI") << s("select to_char(-123.45, '9999.99MI') from dual") << QVariant(s(" 123.45-")) << 0;
    QTest::newRow("TO_CHAR PR") << s("select to_char(-87, '999PR') from dual") << QVariant(s(" <87>")) << 0;
    QTest::newRow("TO_CHAR dollar") << s("select to_char(-1, '$9') from dual") << QVariant(s("-$1")) << 0;
    QTest::newRow("TO_CHAR overflow") << s("select to_char(666.66, '99.99') from dual") << QVariant(s("######")) << 0;
    QTest::newRow("TO_CHAR of a number beyond 40 digits") // Oracle's text of it has an exponent
        << s("select to_char(power(10, 45) * 1.5, 'FM' || rpad('9', 50, '9')) from dual")
        << QVariant(s("15") + QString(44, QLatin1Char('0'))) << 0;
    QTest::newRow("TO_CHAR of a number beyond 40 digits, too wide") << s("select to_char(power(10, 45), '999') from dual")
                                                                     << QVariant(s("####")) << 0;
    QTest::newRow("TO_CHAR of a text beyond a NUMBER") << s("select to_char('9E99990', '9EEEE') from dual") << null << 1426;
    QTest::newRow("TO_CHAR with Brazil's separators")
        << s("select to_char(1234.5, 'FM9G999D00', 'NLS_NUMERIC_CHARACTERS = '',.''') from dual") << QVariant(s("1.234,50")) << 0;
    QTest::newRow("TO_CHAR with a currency element") << s("select to_char(1, 'L9') from dual") << null << 3001;
    QTest::newRow("TO_CHAR with another NLS parameter")
        << s("select to_char(1, '9', 'NLS_CURRENCY = ''R$''') from dual") << null << 3001;
    QTest::newRow("TO_CHAR of a text that is no number") << s("select to_char('x', '9') from dual") << null << 1722;
    QTest::newRow("TO_CHAR with no such element") << s("select to_char(1, '9Z') from dual") << null << 1481;
    // TO_CHAR of a date: every element written, or refused by name.
    QTest::newRow("TO_CHAR DAY, MONTH, YYYY")
        << s("select to_char(date '2020-05-17', 'DAY, DD MONTH YYYY') from dual") << QVariant(s("SUNDAY   , 17 MAY       2020")) << 0;
    QTest::newRow("TO_CHAR fmDay, Month")
        << s("select to_char(date '2020-05-17', 'fmDay, Month DD') from dual") << QVariant(s("Sunday, May 17")) << 0;
    QTest::newRow("TO_CHAR Dy Mon") << s("select to_char(date '2020-05-18', 'Dy mon') from dual") << QVariant(s("Mon may")) << 0;
    QTest::newRow("TO_CHAR D Q WW IW J DDD")
        << s("select to_char(date '2021-01-03', 'D Q WW IW J DDD') from dual") << QVariant(s("1 1 01 53 2459218 003")) << 0;
    QTest::newRow("TO_CHAR a quoted text and AM")
        << s("select to_char(to_date('17/05/2020 15:04','DD/MM/YYYY HH24:MI'), '\"dia\" DD HH12:MI AM') from dual")
        << QVariant(s("dia 17 03:04 PM")) << 0;
    QTest::newRow("TO_CHAR of a date in ISO form is a text")
        << s("select to_char(date '2020-05-17', 'YYYY-MM-DD HH24:MI:SS') from dual") << QVariant(s("2020-05-17 00:00:00")) << 0;
    QTest::newRow("TO_CHAR an element not written here") << s("select to_char(sysdate, 'SYEAR') from dual") << null << 3001;
    QTest::newRow("TO_CHAR no such element") << s("select to_char(sysdate, 'DD ZZ') from dual") << null << 1821;
    QTest::newRow("TO_DATE an element not read here") << s("select to_date('SUNDAY 17/05/2020', 'DAY DD/MM/YYYY') from dual") << null << 3001;
    // What the documented cases leave out: halves, other bytes, padding,
    // the limits of each element, and what is refused by name.
    const struct
    {
        const char *name;
        const char *call;
        QVariant answer;
        int error;
    } functionCalls[] = {
        {"REMAINDER at a half takes the even quotient (2)", "remainder(10, 4)", 2, 0},
        {"REMAINDER at a half takes the even quotient (4)", "remainder(14, 4)", -2, 0},
        {"REMAINDER of decimals", "remainder(3.5, 2)", -0.5, 0},
        {"REMAINDER by zero", "remainder(1, 0)", null, 1476},
        {"ASCII of a letter of two bytes", "ascii('é')", 50089, 0},
        {"ASCII of the empty text", "ascii('')", null, 0},
        {"SUBSTR of a number takes its Oracle text", "substr(-0.5, 1, 2)", s("-."), 0},
        {"UPPER of a number is its Oracle text", "upper(0.5)", s(".5"), 0},
        {"TO_DATE MON takes the whole name", "to_char(to_date('5 february 2020', 'DD MON YYYY'), 'DD/MM')", s("05/02"), 0},
        {"TO_DATE MONTH takes the abbreviation", "to_char(to_date('5 Feb 2020', 'DD MONTH YYYY'), 'DD/MM')", s("05/02"), 0},
        {"TO_DATE 12 AM is midnight", "to_char(to_date('12:30 AM', 'HH:MI AM'), 'HH24:MI')", s("00:30"), 0},
        {"TO_DATE P.M. for PM", "to_char(to_date('01:00 P.M.', 'HH:MI PM'), 'HH24:MI')", s("13:00"), 0},
        {"TO_DATE without its meridian", "to_date('02:07 XM', 'HH:MI AM')", null, 1855},
        {"TO_DATE HH24 with a meridian", "to_date('14:07 PM', 'HH24:MI PM')", null, 1818},
        {"TO_DATE a suffix only writes", "to_date('5TH', 'DDTH')", null, 3001},
        {"TO_CHAR TH of 12, 22, 23", "to_char(date '2020-05-12', 'DDTH ') || to_char(date '2020-05-22', 'DDTH ') "
                                     "|| to_char(date '2020-05-23', 'DDTH')", s("12TH 22ND 23RD"), 0},
        {"TO_CHAR SPTH", "to_char(date '2020-05-21', 'DDSPTH')", s("TWENTY-FIRST"), 0},
        {"TO_CHAR sp in lower case", "to_char(date '2020-12-21', 'mmsp')", s("twelve"), 0},
        {"TO_CHAR TH of zero is refused", "to_char(date '2020-05-21', 'MITH')", null, 3001},
        {"TO_CHAR YEAR by its two halves", "to_char(date '1999-01-01', 'YEAR')", s("NINETEEN NINETY-NINE"), 0},
        {"TO_CHAR YEAR of 1905 is refused", "to_char(date '1905-01-01', 'YEAR')", null, 3001},
        {"TO_CHAR RN is 15 wide", "to_char(4, 'RN')", s("             IV"), 0},
        {"TO_CHAR RN beyond 3999 is refused", "to_char(4000, 'RN')", null, 3001},
        {"TO_CHAR RN of a fraction is refused", "to_char(4.5, 'RN')", null, 3001},
        {"TO_CHAR RN with digits", "to_char(4, '99RN')", null, 1481},
        {"TO_CHAR X rounds to a whole number", "'[' || to_char(254.5, 'XXX') || ']'", s("[  FF]"), 0},
        {"TO_CHAR 0X pads with zeros", "to_char(10, '0XXX') || to_char(10, 'FM0x')", s("000A0a"), 0},
        {"TO_CHAR X wider than the model", "to_char(256, 'XX')", s("###"), 0},
        {"TO_CHAR X of a negative number is refused", "to_char(-1, 'XX')", null, 3001},
        {"TO_CHAR X after a 9", "to_char(1, '9X')", null, 1481},
        {"TO_NUMBER X of either case", "to_number('aB', 'XX')", 171, 0},
        {"TO_NUMBER X of more digits than the model", "to_number('100', 'XX')", null, 1722},
        {"TO_NUMBER X of a letter past F", "to_number('1G', 'XX')", null, 1722},
        {"TO_NUMBER without the model's group", "to_number('1234.50', '9,999.99')", null, 1722},
        {"TO_NUMBER more digits than the model", "to_number('12345', '9999')", null, 1722},
        {"TO_NUMBER more decimals than the model", "to_number('1.234', '9.99')", null, 1722},
        {"TO_NUMBER with $ and MI", "to_number('$1,234.5-', '$9,999.99MI')", -1234.5, 0},
        {"TO_NUMBER with a leading S", "to_number('+12', 'S99')", 12, 0},
        {"TO_NUMBER with its NLS", "to_number('1.234,5', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", 1234.5, 0},
        {"TO_NUMBER RN is refused", "to_number('XII', 'RN')", null, 3001},
        {"TRIM LEADING of blanks", "'[' || trim(leading from '  a ') || ']'", s("[a ]"), 0},
        {"TRIM of a number's digit", "trim(trailing 0 from 1200)", s("12"), 0},
        {"TRIM FROM a subquery", "trim(leading '0' from (select '007' from dual))", s("7"), 0},
        {"TRIM of a NULL character", "trim(both null from 'a')", null, 0},
        {"TRIM FROM alone", "trim(from 'a')", null, 30000},
    };
    for (const auto &r : functionCalls)
        QTest::newRow(r.name) << s("select %1 from dual").arg(s(r.call)) << r.answer << r.error;
    // Functions Oracle has and this database does not: refused by name.
    QTest::newRow("NUMTODSINTERVAL is refused") << s("select numtodsinterval(1, 'DAY') from dual") << null << 3001;
    QTest::newRow("an INTERVAL literal is refused") << s("select sysdate + interval '1' day from dual") << null << 3001;
    QTest::newRow("a function Oracle does not have") << s("select ifnull(1, 2) from dual") << null << 904;
    // Analytic functions, with their window.
    QTest::newRow("ROW_NUMBER") << s("select max(n) from (select row_number() over (order by codigo) n from korvo_pec.tb_raca)")
                                << QVariant(8) << 0;
    QTest::newRow("RANK with a partition")
        << s("select r from (select uf, rank() over (partition by uf order by codigo_fornecedor desc) r, codigo_fornecedor c "
             "from korvo_mat.fornecedor) where c = 1001")
        << QVariant(2) << 0;
    QTest::newRow("LAG with a default")
        << s("select lag(codigo, 1, '-') over (order by id_tb_raca) from korvo_pec.tb_raca order by id_tb_raca") << QVariant(s("-")) << 0;
    QTest::newRow("ROW_NUMBER without its window") << s("select row_number() from dual") << null << 30484;
    QTest::newRow("RANK without an order") << s("select rank() over (partition by dummy) from dual") << null << 30485;

    // NEXT_DAY, and TRUNC/ROUND of a date by week, quarter, hour, minute.
    QTest::newRow("NEXT_DAY") // Oracle's example: the Tuesday after 15-OCT-2009
        << s("select next_day(date '2009-10-15', 'TUESDAY') from dual") << day(2009, 10, 20) << 0;
    QTest::newRow("NEXT_DAY of the same day is a week on")
        << s("select next_day(to_date('20/10/2009 10:30','DD/MM/YYYY HH24:MI'), 'tue') from dual") << day(2009, 10, 27, 10, 30) << 0;
    QTest::newRow("NEXT_DAY of no day") << s("select next_day(sysdate, 'XYZ') from dual") << null << 1846;
    QTest::newRow("TRUNC to the quarter") << s("select trunc(date '2020-05-17', 'Q') from dual") << day(2020, 4, 1) << 0;
    QTest::newRow("ROUND to the quarter from the 16th of its 2nd month")
        << s("select round(date '2020-05-16', 'Q') from dual") << day(2020, 7, 1) << 0;
    QTest::newRow("ROUND to the quarter before") << s("select round(date '2020-05-15', 'Q') from dual") << day(2020, 4, 1) << 0;
    QTest::newRow("TRUNC to the ISO week") << s("select trunc(date '2020-05-17', 'IW') from dual") << day(2020, 5, 11) << 0;
    QTest::newRow("TRUNC to the week's first day") << s("select trunc(date '2020-05-20', 'D') from dual") << day(2020, 5, 17) << 0;
    QTest::newRow("ROUND to the week's first day") << s("select round(date '2020-05-21', 'DAY') from dual") << day(2020, 5, 24) << 0;
    QTest::newRow("TRUNC by WW") << s("select trunc(date '2020-01-09', 'WW') from dual") << day(2020, 1, 8) << 0;
    QTest::newRow("TRUNC to the hour")
        << s("select trunc(to_date('17/05/2020 15:44','DD/MM/YYYY HH24:MI'), 'HH24') from dual") << day(2020, 5, 17, 15) << 0;
    QTest::newRow("ROUND to the hour")
        << s("select round(to_date('17/05/2020 15:44','DD/MM/YYYY HH24:MI'), 'HH') from dual") << day(2020, 5, 17, 16) << 0;
    QTest::newRow("TRUNC by century is refused") << s("select trunc(sysdate, 'CC') from dual") << null << 3001;

    // LISTAGG, Oracle's form.
    QTest::newRow("LISTAGG in order")
        << s("select listagg(codigo, ', ') within group (order by codigo) from korvo_pec.tb_raca where id_tb_raca <= 3")
        << QVariant(s("ANG, BRA, NEL")) << 0;
    QTest::newRow("LISTAGG descending, grouped")
        << s("select listagg(codigo_fornecedor, ';') within group (order by codigo_fornecedor desc) from korvo_mat.fornecedor "
             "where uf = 'MS' group by uf")
        << QVariant(s("1004;1001")) << 0;
    QTest::newRow("LISTAGG of no row") << s("select listagg(codigo) within group (order by codigo) from korvo_pec.tb_raca where 1 = 0")
                                       << null << 0;
    QTest::newRow("LISTAGG without its order") << s("select listagg(codigo, ',') from korvo_pec.tb_raca") << null << 3001;
    QTest::newRow("LISTAGG beside a plain column")
        << s("select uf, listagg(cidade) within group (order by cidade) from korvo_mat.fornecedor") << null << 937;

    QTest::newRow("POWER to a half is the square root to Oracle's digits")
        << s("select count(*) from dual where power(2, 0.5) = sqrt(2) and power(26, .5) = sqrt(26)") << QVariant(1) << 0;
    QTest::newRow("POWER to a fraction, its digits")
        << s("select to_char(power(10, 0.5)) from dual") << QVariant(s("3.16227766016837933199889354443271853372")) << 0;
    QTest::newRow("POWER to a fraction beyond a NUMBER") << s("select power(10, 200.5) from dual") << null << 1426;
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

void tst_HostOracle::bindsCompareAsOracle_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("error");

    const QString equalsOne = s("select count(*) from dual where :v = 1");
    QTest::newRow("a text bind equal to a number") << equalsOne << QVariant(s("1")) << QVariant(1) << 0; // not 0
    QTest::newRow("a text bind with a point") << equalsOne << QVariant(s("1.0")) << QVariant(1) << 0;
    QTest::newRow("a text bind that is no number") << equalsOne << QVariant(s("x")) << null << 1722;
    QTest::newRow("a number bind") << equalsOne << QVariant(1.0) << QVariant(1) << 0;
    QTest::newRow("a text bind ordered as a number") // not 0: 9.5 < 10 as numbers
        << s("select count(*) from dual where :v < 10") << QVariant(s("9.5")) << QVariant(1) << 0;
    QTest::newRow("a number bind against a text")
        << s("select count(*) from dual where '010' = :v") << QVariant(10) << QVariant(1) << 0;
    QTest::newRow("a number column with a text bind")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor = :v") << QVariant(s("1003.0")) << QVariant(1) << 0;
    // Oracle reads a bound text against a number column as a number,
    // whatever the statement's shape: no row found is not its answer.
    const QString byCode = s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor = :v");
    QTest::newRow("a number column with a bind that is no number") << byCode << QVariant(s("abc")) << null << 1722;
    QTest::newRow("a number column with a number bind") << byCode << QVariant(1003) << QVariant(1) << 0;
    QTest::newRow("a number column with a NULL bind") << byCode << QVariant(QMetaType(QMetaType::QString)) << QVariant(0) << 0;
    QTest::newRow("the bind on the left")
        << s("select count(*) from korvo_mat.fornecedor where :v = codigo_fornecedor") << QVariant(s("abc")) << null << 1722;
    QTest::newRow("an IN list of binds")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor in (:v, :v)") << QVariant(s("abc")) << null << 1722;
    QTest::newRow("an IN list of a bind and a number")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor in (1001, :v)") << QVariant(s(" 1003 "))
        << QVariant(2) << 0;
    QTest::newRow("NOT IN with a bind that is no number")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor not in (1001, :v)") << QVariant(s("x"))
        << null << 1722;
    QTest::newRow("BETWEEN binds")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor between 1002 and :v") << QVariant(s("1004"))
        << QVariant(3) << 0;
    QTest::newRow("BETWEEN a bind that is no number")
        << s("select count(*) from korvo_mat.fornecedor where codigo_fornecedor between :v and 1004") << QVariant(s("1o02"))
        << null << 1722;
    QTest::newRow("a bind in the stored DATE form against a number column")
        << byCode << QVariant(s("2024-01-01 00:00:00")) << null << 1722;
    QTest::newRow("a decimal bind in arithmetic")
        << s("select to_char(:v + 0.2) from dual") << QVariant(0.1) << QVariant(s(".3")) << 0;
    // A text column against a bound number is read as a number, row by row
    // (codes '01'..'06'); against a bound text it compares as text.
    const QString byRaceCode = s("select count(*) from korvo_pec.raca where codigo_raca = :v");
    QTest::newRow("a text column with a number bind") << byRaceCode << QVariant(1) << QVariant(1) << 0; // not 0
    QTest::newRow("a text column with a decimal bind") << byRaceCode << QVariant(2.0) << QVariant(1) << 0;
    QTest::newRow("a text column with a text bind") << byRaceCode << QVariant(s("01")) << QVariant(1) << 0;
    QTest::newRow("a text column with a text bind compares texts") << byRaceCode << QVariant(s("1")) << QVariant(0) << 0;
    QTest::newRow("a number bind on the left of a text column")
        << s("select count(*) from korvo_pec.raca where :v = codigo_raca") << QVariant(5) << QVariant(1) << 0;
    QTest::newRow("a text column with non-numbers and a number bind") // not 0 rows
        << s("select count(*) from korvo_pec.tb_raca where codigo = :v") << QVariant(1) << null << 1722;
    QTest::newRow("a text column IN number binds")
        << s("select count(*) from korvo_pec.raca where codigo_raca in (:v, :v)") << QVariant(3) << QVariant(1) << 0;
    QTest::newRow("a text column BETWEEN number binds")
        << s("select count(*) from korvo_pec.raca where codigo_raca between :v and :v") << QVariant(4) << QVariant(1) << 0;
    // A bound text is text in arithmetic and date functions, however it
    // looks; a bound date is a DATE.
    QTest::newRow("a text bind in the stored DATE form plus 1")
        << s("select :v + 1 from dual") << QVariant(s("2024-01-01 00:00:00")) << null << 1722;
    QTest::newRow("a date bind plus 1") << s("select :v + 1 from dual") << day(2024, 1, 1) << day(2024, 1, 2) << 0;
    QTest::newRow("a number text bind plus 1") << s("select :v + 1 from dual") << QVariant(s("12")) << QVariant(13) << 0;
    QTest::newRow("TO_CHAR of a text bind with a format")
        << s("select to_char(:v, 'DD/MM') from dual") << QVariant(s("2024-01-01 00:00:00")) << null << 1722;
    QTest::newRow("TO_CHAR of a date bind with a format")
        << s("select to_char(:v, 'DD/MM') from dual") << day(2024, 1, 1) << QVariant(s("01/01")) << 0;
    const QString byRegistration = s("select count(*) from korvo_mat.fornecedor where data_cadastro >= :v");
    QTest::newRow("a DATE column against a date bind") << byRegistration << day(1900, 1, 1) << QVariant(5) << 0;
    QTest::newRow("a DATE column against a text bind in the session's format")
        << byRegistration << QVariant(s("01/01/1900")) << QVariant(5) << 0;
    QTest::newRow("a DATE column against a text bind in another form")
        << byRegistration << QVariant(s("1900-01-01 00:00:00")) << null << 1843;
    QTest::newRow("ADD_MONTHS of a text bind in the session's format")
        << s("select add_months(:v, 1) from dual") << QVariant(s("15/02/2020")) << day(2020, 3, 15) << 0;
}

void tst_HostOracle::bindsCompareAsOracle()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, bound);
    QFETCH(QVariant, answer);
    QFETCH(int, error);
    TempHostDb db;
    QSqlQuery q(db.database());
    // the module's sessions read dates as DD/MM/YYYY (KORVO.SET_NLS_PARAMETERS)
    QVERIFY(q.exec(s("alter session set nls_date_format = 'DD/MM/YYYY'")));
    QVERIFY(q.prepare(sql));
    q.bindValue(QStringLiteral(":v"), bound);
    const bool ran = q.exec();
    if (error) {
        QVERIFY(!ran);
        QCOMPARE(q.lastError().nativeErrorCode(), QString::number(error));
        return;
    }
    QVERIFY2(ran, qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QVERIFY2(hostdbtest::sameValue(q.value(0), answer),
             qPrintable(hostdbtest::show(q.value(0)) + QStringLiteral(" != ") + hostdbtest::show(answer)));
}

void tst_HostOracle::aStatementFollowsEachBindsType()
{
    // One prepared statement, run again with other types bound on the same
    // connection: each run gets the answer for its own binds.
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY(q.prepare(s("select count(*) from korvo_pec.raca where codigo_raca = :v and :d + 1 > sysdate - 100000")));
    const struct
    {
        QVariant code;
        QVariant day;
        QVariant count;
        int error;
    } runs[] = {
        {QVariant(s("01")), day(2024, 1, 1), QVariant(1), 0},
        {QVariant(1), day(2024, 1, 1), QVariant(1), 0},
        {QVariant(s("1")), day(2024, 1, 1), QVariant(0), 0},
        {QVariant(1), QVariant(s("2024-01-01 00:00:00")), null, 1722},
        {QVariant(6), day(2024, 1, 1), QVariant(1), 0},
        {QVariant(s("06")), day(2024, 1, 1), QVariant(1), 0},
    };
    for (const auto &r : runs) {
        q.bindValue(s(":v"), r.code);
        q.bindValue(s(":d"), r.day);
        const bool ran = q.exec();
        const QString what = hostdbtest::show(r.code) + QLatin1Char(' ') + hostdbtest::show(r.day);
        if (r.error) {
            QVERIFY2(!ran, qPrintable(what));
            QCOMPARE(q.lastError().nativeErrorCode(), QString::number(r.error));
            continue;
        }
        QVERIFY2(ran && q.next(), qPrintable(what + QLatin1Char(' ') + q.lastError().text()));
        QVERIFY2(hostdbtest::sameValue(q.value(0), r.count), qPrintable(what + QStringLiteral(": ") + hostdbtest::show(q.value(0))));
    }
}

void tst_HostOracle::writesObeyTheColumn_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("error");

    // Oracle's table of NUMBER(p, s): rounded to the scale, refused beyond
    // the precision (ORA-01438).
    QTest::newRow("NUMBER keeps it") << s("NUMBER") << QVariant(123.2564) << QVariant(123.2564) << 0;
    QTest::newRow("NUMBER(6,2) rounds") << s("NUMBER(6,2)") << QVariant(1234.9876) << QVariant(1234.99) << 0;
    QTest::newRow("NUMBER(6,2) too many digits") << s("NUMBER(6,2)") << QVariant(12345.12345) << null << 1438;
    QTest::newRow("NUMBER(6,2) integer too large") << s("NUMBER(6,2)") << QVariant(123456) << null << 1438;
    QTest::newRow("NUMBER(6) rounds to a whole") << s("NUMBER(6)") << QVariant(1234.9876) << QVariant(1235) << 0;
    QTest::newRow("NUMBER(6) 123456.1") << s("NUMBER(6)") << QVariant(123456.1) << QVariant(123456) << 0;
    QTest::newRow("NUMBER(5,-2) to hundreds") << s("NUMBER(5,-2)") << QVariant(12345.345) << QVariant(12300) << 0;
    QTest::newRow("NUMBER(5,-2) 1234567") << s("NUMBER(5,-2)") << QVariant(1234567) << QVariant(1234600) << 0;
    QTest::newRow("NUMBER(5,-2) too large") << s("NUMBER(5,-2)") << QVariant(12345678) << null << 1438;
    QTest::newRow("NUMBER(5,-4)") << s("NUMBER(5,-4)") << QVariant(123456789) << QVariant(123460000) << 0;
    QTest::newRow("NUMBER(5,-4) too large") << s("NUMBER(5,-4)") << QVariant(1234567890LL) << null << 1438;
    QTest::newRow("NUMBER(*,1)") << s("NUMBER(*,1)") << QVariant(12345.58) << QVariant(12345.6) << 0;
    QTest::newRow("NUMBER(4,5) 0.1 too large") << s("NUMBER(4,5)") << QVariant(0.1) << null << 1438;
    QTest::newRow("NUMBER(4,5) rounds") << s("NUMBER(4,5)") << QVariant(0.01234567) << QVariant(0.01235) << 0;
    QTest::newRow("NUMBER(4,5) 0.09999") << s("NUMBER(4,5)") << QVariant(0.09999) << QVariant(0.09999) << 0;
    QTest::newRow("NUMBER(4,5) 0.099996 rounds over") << s("NUMBER(4,5)") << QVariant(0.099996) << null << 1438;
    QTest::newRow("INTEGER rounds") << s("INTEGER") << QVariant(2.5) << QVariant(3) << 0;
    QTest::newRow("a number's text") << s("NUMBER(6,2)") << QVariant(s(" 12.345 ")) << QVariant(12.35) << 0;
    QTest::newRow("text that is no number") << s("NUMBER") << QVariant(s("12a")) << null << 1722;
    // Oracle keeps 38 digits; the engine's column would keep a double's
    // 15, so more are refused by name rather than lost.
    QTest::newRow("19 digits of a whole number") << s("NUMBER") << QVariant(s("1234567890123456789"))
                                                 << QVariant(1234567890123456789LL) << 0;
    QTest::newRow("rounded to its scale first") << s("NUMBER(20,2)") << QVariant(s("1234567890123.456"))
                                                << QVariant(1234567890123.46) << 0;
    QTest::newRow("18 digits with a fraction") << s("NUMBER") << QVariant(s("12345678901234567.5")) << null << 3001;
    QTest::newRow("beyond 64 bits") << s("NUMBER(38)") << QVariant(s("123456789012345678901")) << null << 3001;
    // VARCHAR2(n) counts bytes by default, CHAR(n) is padded (ORA-12899).
    QTest::newRow("VARCHAR2 fits") << s("VARCHAR2(5)") << QVariant(s("Hello")) << QVariant(s("Hello")) << 0;
    QTest::newRow("VARCHAR2 too long") << s("VARCHAR2(5)") << QVariant(s("Hello!")) << null << 12899;
    QTest::newRow("VARCHAR2 in bytes") << s("VARCHAR2(5)") << QVariant(s("Hellö")) << null << 12899;
    QTest::newRow("VARCHAR2 in characters") << s("VARCHAR2(5 CHAR)") << QVariant(s("Hellö")) << QVariant(s("Hellö")) << 0;
    QTest::newRow("a number into VARCHAR2") << s("VARCHAR2(5)") << QVariant(0.5) << QVariant(s(".5")) << 0;
    QTest::newRow("a number too long for VARCHAR2") << s("VARCHAR2(3)") << QVariant(12345) << null << 12899;
    QTest::newRow("CHAR is padded") << s("CHAR(5)") << QVariant(s("ab")) << QVariant(s("ab   ")) << 0;
    QTest::newRow("CHAR too long") << s("CHAR(2)") << QVariant(s("abc")) << null << 12899;
}

void tst_HostOracle::writesObeyTheColumn()
{
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(int, error);
    TempHostDb db;
    db.exec(QStringLiteral("create table t (k number, v %1)").arg(type));
    const QString literal = value.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(value.toString())
                                                                  : value.toString();
    // INSERT and UPDATE, a literal and a bound value alike.
    const QStringList writes{QStringLiteral("insert into t (k, v) values (1, %1)").arg(literal),
                             QStringLiteral("insert into t (k, v) values (1, :v)"),
                             QStringLiteral("insert into t (k, v) select 1, :v from dual"),
                             QStringLiteral("update t set v = %1").arg(literal),
                             QStringLiteral("update t set v = :v")};
    for (const QString &write : writes) {
        db.exec(QStringLiteral("delete from t"));
        if (write.startsWith(u"update"))
            db.exec(QStringLiteral("insert into t (k) values (1)"));
        QSqlQuery q(db.database());
        QVERIFY(q.prepare(write));
        if (write.contains(u':'))
            q.bindValue(QStringLiteral(":v"), value);
        const bool ran = q.exec();
        if (error) {
            QVERIFY2(!ran, qPrintable(write));
            QCOMPARE(q.lastError().nativeErrorCode(), QString::number(error));
            continue;
        }
        QVERIFY2(ran, qPrintable(write + QStringLiteral(": ") + q.lastError().text()));
        const QVariant v = db.scalar(QStringLiteral("select v from t"));
        QVERIFY2(hostdbtest::sameValue(v, stored),
                 qPrintable(write + QStringLiteral(": ") + hostdbtest::show(v) + QStringLiteral(" != ") + hostdbtest::show(stored)));
    }
}

void tst_HostOracle::statementsInOrder_data()
{
    QTest::addColumn<QStringList>("before"); // each must succeed
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("error");

    // An unqualified name lives in the session's schema and is found there.
    QTest::newRow("CREATE TABLE then use it")
        << QStringList{s("create table t1 (a number)"), s("insert into t1 values (7)")}
        << s("select a from t1") << QVariant(7) << 0;
    QTest::newRow("the table is in the current schema")
        << QStringList{s("create table t1 (a number)"), s("insert into t1 values (7)")}
        << s("select a from korvo.t1") << QVariant(7) << 0;
    QTest::newRow("CREATE VIEW then use it")
        << QStringList{s("create table t1 (a number)"), s("insert into t1 values (7)"),
                       s("create view v1 as select a * 2 b from t1")}
        << s("select b from v1") << QVariant(14) << 0;
    QTest::newRow("CREATE OR REPLACE VIEW")
        << QStringList{s("create table t1 (a number)"), s("insert into t1 values (7)"),
                       s("create view v1 as select a b from t1"), s("create or replace view v1 as select a + 1 b from t1")}
        << s("select b from v1") << QVariant(8) << 0;
    QTest::newRow("unqualified CREATE INDEX")
        << QStringList{s("create table t1 (a number)"), s("create index i1 on t1 (a)")}
        << s("select count(*) from t1") << QVariant(0) << 0;
    QTest::newRow("CREATE INDEX on a qualified table")
        << QStringList{s("create index korvo_pec.i_raca_desc on korvo_pec.raca (descricao)")}
        << s("drop index korvo_pec.i_raca_desc") << null << 0;
    QTest::newRow("TRUNCATE TABLE")
        << QStringList{s("create table t1 (a number)"), s("insert into t1 values (7)"), s("truncate table t1")}
        << s("select count(*) from t1") << QVariant(0) << 0;
    // An unqualified name in a query or DML is looked up in the current
    // schema (KORVO here) only, never in whichever schema has it.
    QTest::newRow("another schema's table unqualified") << QStringList{} << s("select count(*) from raca") << null << 942;
    QTest::newRow("the current schema's table unqualified")
        << QStringList{} << s("select nome from parametro_servidor where nome = 'DESLOCAMENTO_RELOGIO'")
        << QVariant(s("DESLOCAMENTO_RELOGIO")) << 0;
    QTest::newRow("a joined table unqualified")
        << QStringList{} << s("select count(*) from korvo_pec.raca r join tb_raca t on t.id_tb_raca = r.id_tb_raca") << null << 942;
    QTest::newRow("a comma-joined table unqualified")
        << QStringList{} << s("select count(*) from korvo_pec.raca r, tb_raca t where t.id_tb_raca = r.id_tb_raca") << null << 942;
    QTest::newRow("a subquery's table unqualified")
        << QStringList{} << s("select count(*) from dual where exists (select 1 from fornecedor)") << null << 942;
    QTest::newRow("UPDATE unqualified") << QStringList{} << s("update raca set descricao = 'x'") << null << 942;
    QTest::newRow("DELETE without FROM unqualified") << QStringList{} << s("delete raca where id_raca = 1") << null << 942;
    QTest::newRow("INSERT unqualified")
        << QStringList{} << s("insert into tb_raca (id_tb_raca, codigo) values (90, 'X')") << null << 942;
    QTest::newRow("a WITH name is no table")
        << QStringList{} << s("with raca as (select 3 a from dual) select a from raca") << QVariant(3) << 0;
    QTest::newRow("the current schema's table shadows none")
        << QStringList{s("create table korvo_pec.t1 (a number)"), s("insert into korvo_pec.t1 values (1)"),
                       s("create table t1 (a number)"), s("insert into t1 values (2)")}
        << s("select sum(a) from t1") << QVariant(2) << 0;
    QTest::newRow("EXTRACT's FROM names no table")
        << QStringList{} << s("select extract(year from date '2024-03-01') from dual") << QVariant(2024) << 0;
    // A CHAR column and a text literal compare blank-padded (Oracle pads
    // the shorter with blanks): the stored 'ab   ' is 'ab'.
    const QStringList charTable{s("create table t1 (c char(5), v varchar2(5), s char(3), u char(4 char))"),
                                s("insert into t1 values ('ab', 'ab', 'ab', 'ab')")};
    const struct
    {
        const char *name;
        const char *condition;
        int count;
    } charComparisons[] = {
        {"CHAR = a shorter literal", "c = 'ab'", 1},
        {"CHAR = a literal with blanks", "'ab  ' = c", 1},
        {"CHAR <> a shorter literal", "c <> 'ab'", 0},
        {"CHAR > its own text", "c > 'ab'", 0},
        {"CHAR >= its own text", "c >= 'ab'", 1},
        {"CHAR < a longer literal", "c < 'ab   x'", 1},
        {"CHAR = a longer literal", "c = 'ab   x'", 0},
        {"CHAR IN literals", "c in ('x', 'ab')", 1},
        {"CHAR BETWEEN literals", "c between 'ab' and 'ab'", 1},
        {"CHAR against VARCHAR2 is nonpadded", "c = v", 0},
        {"VARCHAR2 against a literal is nonpadded", "v = 'ab '", 0},
        {"CHAR against a shorter CHAR", "c = s", 1},
        {"a shorter CHAR against a CHAR", "s = c", 1},
        {"CHAR not greater than a shorter CHAR", "c > s", 0},
        {"CHAR in bytes against CHAR in characters", "u = c and s = u", 1},
        {"CHAR against a CAST to another CHAR", "c = cast('ab' as char(2))", 1},
        {"a CAST to CHAR against a literal", "cast(v as char(3)) = 'ab'", 1},
        {"a literal against a CAST to CHAR", "'ab ' = cast('ab' as char(6))", 1},
        {"a CAST to CHAR against a CAST to CHAR", "cast('ab' as char(3)) = cast('ab' as char(9))", 1},
        {"a CAST to CHAR against VARCHAR2 is nonpadded", "cast(v as char(3)) = v", 0},
    };
    for (const auto &c : charComparisons)
        QTest::newRow(c.name) << charTable << s("select count(*) from t1 where ") + s(c.condition) << QVariant(c.count) << 0;
    // A text column's value is text however it looks: Oracle reads it as a
    // number in arithmetic, TRUNC, ROUND and TO_CHAR(x, format), and through
    // the session's date format (DD/MM/YYYY here) in a date function, so a
    // text in the stored DATE form is never a DATE (the wrong answer is the
    // date one). DATE values beside it stay DATEs.
    const QStringList textTable{s("create table t1 (a varchar2(19), n varchar2(5), b varchar2(10), d date)"),
                                s("insert into t1 values ('2024-01-01 00:00:00', '12', '15-FEB-20', date '2024-01-01')"),
                                s("create view v1 as select a, d from t1")};
    const struct
    {
        const char *name;
        const char *query;
        QVariant answer;
        int error;
    } textColumns[] = {
        {"a text column plus 1", "select a + 1 from t1", null, 1722},
        {"1 minus a text column", "select 1 - a from t1", null, 1722},
        {"a text column that is a number, doubled", "select n * 2 from t1", QVariant(24), 0},
        {"TRUNC of a text column", "select trunc(a) from t1", null, 1722},
        {"ROUND of a text column that is a number", "select round(n / 5) from t1", QVariant(2), 0},
        {"TO_CHAR of a text column with a format", "select to_char(a, 'DD/MM') from t1", null, 1722},
        {"TO_CHAR of a number text with a format", "select to_char(n, '099') from t1", QVariant(s(" 012")), 0},
        {"TO_CHAR of a text column is the text", "select to_char(a) from t1", QVariant(s("2024-01-01 00:00:00")), 0},
        {"CAST of a text column to VARCHAR2", "select cast(a as varchar2(30)) from t1", QVariant(s("2024-01-01 00:00:00")), 0},
        {"ADD_MONTHS of a text in the session's format", "select add_months(b, 1) from t1", day(2020, 3, 15), 0},
        {"ADD_MONTHS of a text in another form", "select add_months(a, 1) from t1", null, 1843},
        {"LAST_DAY of a text in another form", "select last_day(a) from t1", null, 1843},
        {"TO_DATE of a text column without a mask", "select to_date(a) from t1", null, 1843},
        {"CAST of a text column to DATE", "select cast(a as date) from t1", null, 1843},
        {"SUM of a text column", "select sum(a) from t1", null, 1722},
        {"a text column against a number", "select count(*) from t1 where a > 1", null, 1722},
        {"a subquery's text column plus 1", "select x + 1 from (select a x from t1)", null, 1722},
        {"a qualified subquery's text column", "select q.x + 1 from (select a x from t1) q", null, 1722},
        {"a WITH query's text column", "with w as (select a from t1) select a + 1 from w", null, 1722},
        {"a UNION's text column", "select x + 1 from (select a x from t1 union all select a from t1)", null, 1722},
        {"a view's text column", "select a + 1 from v1", null, 1722},
        {"a scalar subquery's text", "select (select a from t1) + 1 from dual", null, 1722},
        {"TO_CHAR's text plus 1", "select to_char(d, 'YYYY-MM-DD HH24:MI:SS') + 1 from t1", null, 1722},
        {"NVL of a text column plus 1", "select nvl(a, 'x') + 1 from t1", null, 1722},
        {"CASE of a text column plus 1", "select (case when 1 = 1 then a end) + 1 from t1", null, 1722},
        {"a text literal in TRUNC", "select trunc('2024-01-01 00:00:00') from dual", null, 1722},
        {"a DATE column plus 1", "select d + 1 from t1", day(2024, 1, 2), 0},
        {"a subquery's DATE column plus 1", "select x + 1 from (select d x from t1)", day(2024, 1, 2), 0},
        {"a view's DATE column truncated", "select trunc(d, 'YYYY') from v1", day(2024, 1, 1), 0},
        {"TO_CHAR of a DATE column", "select to_char(d, 'DD/MM') from t1", QVariant(s("01/01")), 0},
        {"a DATE column against a text in the session's format", "select count(*) from t1 where d = '01-JAN-24'", QVariant(1), 0},
        {"a DATE column against a text in another form", "select count(*) from t1 where d = '2024-01-01 00:00:00'", null, 1843},
        {"a text on the left of a DATE column", "select count(*) from t1 where '31-DEC-23' < d", QVariant(1), 0},
    };
    for (const auto &c : textColumns)
        QTest::newRow(c.name) << textTable << s(c.query) << c.answer << c.error;
    // A quoted name keeps its case and is found by that case alone; an
    // unquoted one is upper case (the engine would find either in any case).
    const QStringList casedTable{s("create table t1 (\"Amount\" number, total number, \"Code\" varchar2(3))"),
                                 s("insert into t1 values (7, 8, 'x')")};
    const struct
    {
        const char *name;
        const char *query;
        QVariant answer;
        int error;
    } namesByCase[] = {
        {"a quoted name in its case", "select \"Amount\" from t1", QVariant(7), 0},
        {"a quoted name unquoted", "select amount from t1", null, 904},
        {"a quoted name in upper case", "select \"AMOUNT\" from t1", null, 904},
        {"a quoted name in lower case", "select t.\"amount\" from t1 t", null, 904},
        {"a quoted name unquoted in WHERE", "select count(*) from t1 where code = 'x'", null, 904},
        {"an unquoted name in another case", "select TOTAL + Total from t1", QVariant(16), 0},
        {"an unquoted name quoted in upper case", "select \"TOTAL\" from t1", QVariant(8), 0},
        {"an unquoted name quoted in lower case", "select \"total\" from t1", null, 904},
        {"an alias of the same letters", "select \"Amount\" amount from t1 order by amount", QVariant(7), 0},
    };
    for (const auto &c : namesByCase)
        QTest::newRow(c.name) << casedTable << s(c.query) << c.answer << c.error;
    // Keys hold as Oracle's do, on every connection.
    QTest::newRow("a table-level primary key is NOT NULL")
        << QStringList{s("create table t1 (a number, b number, constraint t1_pk primary key (a, b))")}
        << s("insert into t1 (a) values (1)") << null << 1400;
    QTest::newRow("a primary key already NOT NULL")
        << QStringList{s("create table t1 (a number not null primary key)"), s("insert into t1 values (1)")}
        << s("select count(*) from t1") << QVariant(1) << 0;
    QTest::newRow("a child without its parent")
        << QStringList{s("create table t1 (id number primary key)"), s("create table t2 (p number references t1 (id))")}
        << s("insert into t2 values (6)") << null << 2291;
    QTest::newRow("a child with its parent, then deleted")
        << QStringList{s("create table t1 (id number primary key)"), s("create table t2 (p number references t1 (id))"),
                       s("insert into t1 values (5)"), s("insert into t2 values (5)"), s("delete from t2")}
        << s("delete from t1") << null << 0;
    QTest::newRow("UPDATE of a qualified table")
        << QStringList{s("create table t1 (a number not null)"), s("insert into t1 values (1)"), s("update korvo.t1 set a = 2")}
        << s("select a from t1") << QVariant(2) << 0;
    QTest::newRow("UPDATE of a NOT NULL column to NULL")
        << QStringList{s("create table t1 (a number not null)"), s("insert into t1 values (1)")}
        << s("update t1 set a = null") << null << 1407;
    // Names and sizes Oracle takes, at their limits.
    QTest::newRow("reserved words quoted")
        << QStringList{s("create table \"SELECT\" (\"NUMBER\" number)"), s("insert into \"SELECT\" values (3)")}
        << s("select \"NUMBER\" from \"SELECT\"") << QVariant(3) << 0;
    QTest::newRow("sizes at their limits")
        << QStringList{s("create table t1 (a number(38, -84), b number(1, 127), c varchar2(4000), d char(2000), "
                         "e varchar2(4000 char))")}
        << s("select count(*) from t1") << QVariant(0) << 0;
    QTest::newRow("CHAR beyond 2000") << QStringList{} << s("create table t1 (c char(2001))") << null << 910;
    QTest::newRow("a NOT NULL column with a default on a table with rows")
        << QStringList{s("create table t1 (a number)"), s("insert into t1 values (7)"),
                       s("alter table t1 add b number default 0 not null")}
        << s("select b from t1") << QVariant(0) << 0;
    QTest::newRow("ALTER TABLE ADD of a list")
        << QStringList{s("create table t1 (a number)"), s("alter table t1 add (b varchar2(5 char), c number(*, 2))"),
                       s("insert into t1 values (1, 'x', 2.5)")}
        << s("select c from t1 where b = 'x'") << QVariant(2.5) << 0;
    QTest::newRow("ALTER TABLE ADD of an existing column") << QStringList{s("create table t1 (a number)")}
                                                           << s("alter table t1 add a varchar2(5)") << null << 1430;
    QTest::newRow("ALTER TABLE ADD naming a column twice") << QStringList{s("create table t1 (a number)")}
                                                           << s("alter table t1 add (b number, b number)") << null << 957;
    QTest::newRow("UPDATE of a view's computed column")
        << QStringList{s("create table t1 (a number, d date)"), s("create view v1 as select a, a * 2 b, d from t1")}
        << s("update v1 set a = 1, b = 2") << null << 1733;
    QTest::newRow("INSERT into a view's plain columns is refused by name")
        << QStringList{s("create table t1 (a number, d date)"), s("create view v1 as select a, a * 2 b, d from t1")}
        << s("insert into v1 (a, d) values (1, sysdate)") << null << 3001;
    // Aggregates of aggregates: over the groups.
    const QStringList groups{s("create table t1 (g varchar2(1), n number)"),
                             s("insert into t1 select 'a', 1 from dual union all select 'a', 2 from dual union all "
                               "select 'b', 3 from dual union all select 'b', 3 from dual union all select 'c', null from dual")};
    QTest::newRow("aggregates of aggregates beside the count of groups")
        << groups << s("select min(sum(n)) + avg(max(n)) * count(*) + count(distinct max(n)) from t1 group by g")
        << QVariant(3 + 2.5 * 3 + 2) << 0;
    QTest::newRow("an aggregate of aggregates after WHERE and HAVING")
        << groups << s("select max(count(*)) from t1 where n > 1 group by g having count(*) > 1") << QVariant(2) << 0;
    QTest::newRow("a grouped column beside an aggregate of aggregates")
        << groups << s("select g, max(count(*)) from t1 group by g") << null << 937;
    QTest::newRow("aggregates three deep") << groups << s("select max(count(max(n))) from t1 group by g") << null << 935;
    // Row limits: the rows kept, read through their count and sum.
    const QStringList five{s("create table t1 (n number)"),
                           s("insert into t1 select 1 from dual union all select 2 from dual union all select 3 from dual "
                             "union all select 4 from dual union all select 5 from dual")};
    const struct
    {
        const char *name;
        const char *limit;
        int count, sum;
    } limits[] = {{"OFFSET alone", "order by n desc offset 3 rows", 2, 3},
                  {"FETCH without a count is one row", "order by n fetch first row only", 1, 1},
                  {"a negative count is none", "order by n fetch first -2 rows only", 0, 0},
                  {"a fraction is cut", "order by n offset 1.7 rows fetch next 2.9 rows only", 2, 5},
                  {"an offset past the end", "order by n offset 9 rows fetch next 1 row only", 0, 0},
                  {"after a ROWNUM limit", "where rownum <= 4 order by n desc fetch first 3 rows only", 3, 9}};
    for (const auto &l : limits) {
        QTest::newRow(l.name) << five
                              << s("select count(*) * 100 + nvl(sum(n), 0) from (select n from t1 %1)").arg(QLatin1String(l.limit))
                              << QVariant(l.count * 100 + l.sum) << 0;
    }
    QTest::newRow("FETCH of a compound") << five
        << s("select n from t1 where n < 3 union all select n * 10 from t1 order by 1 desc fetch first 1 rows only")
        << QVariant(50) << 0;
    QTest::newRow("FETCH WITH TIES is refused by name") << five << s("select n from t1 order by n fetch first 1 rows with ties")
                                                        << null << 3001;
    QTest::newRow("FETCH PERCENT is refused by name") << five << s("select n from t1 fetch first 10 percent rows only")
                                                      << null << 3001;
    // MERGE and the writes through an alias it is made of.
    const QStringList merged{s("create table t1 (id number not null, v varchar2(5))"), s("insert into t1 values (1, 'old')"),
                             s("insert into t1 values (2, 'two')")};
    QTest::newRow("UPDATE through an alias") << merged << s("update t1 x set x.v = x.v || '!' where x.id = 1") << null << 0;
    QTest::newRow("DELETE through an alias") << merged << s("delete t1 x where x.id = 1") << null << 0;
    QTest::newRow("MERGE updating where its WHERE says")
        << QStringList(merged + QStringList{s("merge into t1 t using (select 1 id from dual union all select 2 from dual) s "
                                              "on (t.id = s.id) when matched then update set t.v = 'new' where t.v = 'two'")})
        << s("select listagg(v, ',') within group (order by id) from t1") << QVariant(s("old,new")) << 0;
    QTest::newRow("MERGE inserting where its WHERE says, from a table")
        << QStringList(merged + QStringList{s("create table t2 (id number, v varchar2(5))"), s("insert into t2 values (3, 'a')"),
                                            s("insert into t2 values (4, 'b')"),
                                            s("merge into t1 using t2 on (t1.id = t2.id) when not matched then "
                                              "insert values (t2.id, t2.v) where t2.v > 'a'")})
        << s("select sum(id) from t1") << QVariant(7) << 0;
    QTest::newRow("MERGE of a target row two source rows match")
        << merged << s("merge into t1 t using (select 1 id from dual union all select 1 from dual) s on (t.id = s.id) "
                       "when matched then update set v = 'x'")
        << null << 30926;
    QTest::newRow("MERGE updating a column of its ON")
        << merged << s("merge into t1 t using dual on (t.id = 1) when matched then update set t.id = 3") << null << 38104;
    QTest::newRow("MERGE with an UPDATE's WHERE and DELETE WHERE is refused by name")
        << merged << s("merge into t1 t using dual on (t.id = 1) when matched then update set v = 'x' where v = 'old' "
                       "delete where v = 'x'")
        << null << 3001;
    // Sequences: one number per row, CURRVAL the session's own.
    const QStringList sequence{s("create sequence s1 start with 10 increment by -5 minvalue 0 maxvalue 10"),
                               s("create table t1 (n number, m number)")};
    QTest::newRow("NEXTVAL per row, CURRVAL its row's")
        << QStringList(sequence + QStringList{s("insert into t1 select s1.nextval, s1.currval from korvo_pec.raca where rownum <= 3")})
        << s("select sum(n) * 100 + sum(m) from t1 where n = m") << QVariant(1515) << 0;
    QTest::newRow("NEXTVAL past its bound")
        << sequence << s("insert into t1 select s1.nextval, 0 from korvo_pec.raca") << null << 8004;
    QTest::newRow("CURRVAL of another session's NEXTVAL")
        << QStringList(sequence + QStringList{s("select s1.nextval from dual")}) << s("select s1.currval from dual") << null << 8002;
    QTest::newRow("NEXTVAL of a dropped sequence")
        << QStringList(sequence + QStringList{s("drop sequence s1")}) << s("select s1.nextval from dual") << null << 2289;
    QTest::newRow("a sequence made again starts again")
        << QStringList(sequence + QStringList{s("select s1.nextval from dual"), s("drop sequence korvo.s1"),
                                              s("create sequence korvo.s1 start with 3")})
        << s("select korvo.s1.nextval from dual") << QVariant(3) << 0;
    QTest::newRow("a sequence named as a table") << sequence << s("create sequence t1") << null << 955;
    QTest::newRow("a sequence twice") << sequence << s("create sequence s1") << null << 955;
    QTest::newRow("CYCLE starts again from its bound")
        << QStringList{s("create sequence s1 start with 3 increment by -2 minvalue 0 maxvalue 4 cycle cache 2"),
                       s("create table t1 (id number, n number)"),
                       s("insert into t1 select id_raca, s1.nextval from korvo_pec.raca")}
        << s("select listagg(n, ',') within group (order by id) from t1") << QVariant(s("3,1,4,2,0,4")) << 0;
    QTest::newRow("CYCLE with a cache of the whole cycle") << QStringList{} << s("create sequence s1 maxvalue 3 cycle")
                                                           << null << 4013;
    QTest::newRow("INCREMENT BY 0") << QStringList{} << s("create sequence s1 increment by 0") << null << 4002;
    QTest::newRow("START WITH below MINVALUE") << QStringList{} << s("create sequence s1 start with 1 minvalue 5") << null << 4006;
    QTest::newRow("a descending sequence is below -1") << QStringList{} << s("create sequence s1 start with 5 increment by -1")
                                                       << null << 4008;
    // Oracle's composite unique key: only keys null in every column are exempt.
    const QString composite = s("create table t1 (a number, b varchar2(5), constraint t1_uk unique (a, b))");
    QTest::newRow("composite key equal in its non-null columns")
        << QStringList{composite, s("insert into t1 values (1, null)")} << s("insert into t1 values (1, null)") << null << 1;
    QTest::newRow("composite key null in every column")
        << QStringList{composite, s("insert into t1 values (null, null)"), s("insert into t1 values (null, null)")}
        << s("select count(*) from t1") << QVariant(2) << 0;
    QTest::newRow("composite key differing in a non-null column")
        << QStringList{composite, s("insert into t1 values (1, null)"), s("insert into t1 values (null, '1')"),
                       s("insert into t1 values (2, null)")}
        << s("select count(*) from t1") << QVariant(3) << 0;
    QTest::newRow("composite key by an update")
        << QStringList{composite, s("insert into t1 values (1, null)"), s("insert into t1 values (2, null)")}
        << s("update t1 set a = 1 where a = 2") << null << 1;
    QTest::newRow("composite unique index equal in its non-null columns")
        << QStringList{s("create table t1 (a number, b number)"), s("create unique index t1_ab on t1 (a, b)"),
                       s("insert into t1 values (1, null)"), s("insert into t1 values (null, null)"),
                       s("insert into t1 values (null, null)")}
        << s("insert into t1 values (1, null)") << null << 1;
    QTest::newRow("composite key added over partly null duplicates")
        << QStringList{s("create table t1 (a number, b number)"), s("insert into t1 values (1, null)"),
                       s("insert into t1 values (1, null)"), s("insert into t1 values (null, null)"),
                       s("insert into t1 values (null, null)")}
        << s("alter table t1 add unique (a, b)") << null << 2299;
    // Constraints added to a table with rows check them, then hold.
    const QString withRows = s("create table t1 (a number, b number)");
    QTest::newRow("added CHECK holds for new rows")
        << QStringList{withRows, s("insert into t1 values (1, 1)"), s("alter table t1 add constraint t1_ck check (a > 0)")}
        << s("insert into t1 values (-1, 1)") << null << 2290;
    QTest::newRow("added CHECK holds for updates")
        << QStringList{withRows, s("insert into t1 values (2, 1)"), s("alter table t1 add check (a > b)")}
        << s("update t1 set b = 5") << null << 2290;
    QTest::newRow("added CHECK lets NULL through")
        << QStringList{withRows, s("insert into t1 values (null, 1)"), s("alter table t1 add constraint t1_ck check (a > 0)"),
                       s("insert into t1 values (null, 2)")}
        << s("select count(*) from t1") << QVariant(2) << 0;
    QTest::newRow("added UNIQUE holds for new rows")
        << QStringList{withRows, s("insert into t1 values (1, 1)"), s("alter table t1 add constraint t1_uk unique (a)")}
        << s("insert into t1 values (1, 2)") << null << 1;
    QTest::newRow("added PRIMARY KEY over NULLs")
        << QStringList{withRows, s("insert into t1 values (null, 1)")} << s("alter table t1 add primary key (a)") << null << 1449;
    QTest::newRow("added PRIMARY KEY over duplicates")
        << QStringList{withRows, s("insert into t1 values (1, 1)"), s("insert into t1 values (1, 2)")}
        << s("alter table t1 add constraint t1_pk primary key (a)") << null << 2437;
    QTest::newRow("added PRIMARY KEY refuses NULL")
        << QStringList{withRows, s("alter table t1 add constraint t1_pk primary key (a, b)")}
        << s("insert into t1 values (1, null)") << null << 1400;
    QTest::newRow("constraint on an unknown column")
        << QStringList{withRows} << s("alter table t1 add unique (c)") << null << 904;
    QTest::newRow("constraint on an unknown table")
        << QStringList{} << s("alter table nao_existe add check (a > 0)") << null << 942;
    QTest::newRow("MODIFY NOT NULL refuses NULL")
        << QStringList{withRows, s("alter table t1 modify a not null")} << s("insert into t1 (b) values (1)") << null << 1400;
    QTest::newRow("MODIFY NOT NULL refuses an update to NULL")
        << QStringList{withRows, s("insert into t1 values (1, 1)"), s("alter table t1 modify (a constraint t1_nn not null)")}
        << s("update t1 set a = null") << null << 1407;
    QTest::newRow("MODIFY NOT NULL twice")
        << QStringList{withRows, s("alter table t1 modify a not null")} << s("alter table t1 modify a not null") << null << 1442;
    QTest::newRow("MODIFY NOT NULL of a NOT NULL column")
        << QStringList{s("create table t1 (a number not null)")} << s("alter table t1 modify a not null") << null << 1442;
    // The written table's alias, as sites write it.
    const QString twoRows = s("create table t1 (a number, b varchar2(3))");
    QTest::newRow("UPDATE alias qualifying SET's target")
        << QStringList{twoRows, s("insert into t1 values (1, 'x')"), s("insert into t1 values (2, 'y')"),
                       s("update t1 x set x.b = 'z' where x.a = 2")}
        << s("select count(*) from t1 where b = 'z'") << QVariant(1) << 0;
    QTest::newRow("UPDATE alias with a row of targets")
        << QStringList{twoRows, s("insert into t1 values (1, 'x')"),
                       s("update korvo.t1 x set (x.a, x.b) = (select 5, 'w' from dual) where x.a = 1")}
        << s("select a || b from t1") << QVariant(QStringLiteral("5w")) << 0;
    QTest::newRow("UPDATE alias keeps the column rule")
        << QStringList{twoRows, s("insert into t1 values (1, 'x')")} << s("update t1 x set x.b = 'long' where x.a = 1")
        << null << 12899;
    QTest::newRow("DELETE alias without FROM")
        << QStringList{twoRows, s("insert into t1 values (1, 'x')"), s("insert into t1 values (2, 'y')"),
                       s("delete t1 x where x.a = 1")}
        << s("select count(*) from t1") << QVariant(1) << 0;
    QTest::newRow("UPDATE alias with AS") << QStringList{twoRows} << s("update t1 as x set x.a = 1") << null << 971;
    // A scalar subquery of two rows, wherever it stands for one value.
    const QStringList twoValues{s("create table t1 (a number)"), s("insert into t1 values (1)"), s("insert into t1 values (2)")};
    QTest::newRow("scalar subquery as a first argument")
        << twoValues << s("select nvl((select a from t1), 0) from dual") << null << 1427;
    QTest::newRow("scalar subquery as the only argument") << twoValues << s("select abs((select a from t1)) from dual") << null << 1427;
    QTest::newRow("scalar subquery in SET")
        << twoValues << s("update t1 set a = (select a from t1 x where x.a < 9)") << null << 1427;
    QTest::newRow("scalar subquery of one row as an argument")
        << twoValues << s("select nvl((select a from t1 where a = 2), 0) from dual") << QVariant(2) << 0;
    QTest::newRow("INSERT ... SELECT of more values than columns")
        << QStringList{twoRows} << s("insert into t1 (b) select 'x', 'y' from dual") << null << 913;
    QTest::newRow("INSERT ... SELECT of fewer values than columns")
        << QStringList{twoRows} << s("insert into t1 (a, b) select 1 from dual") << null << 947;
    // The DEFAULT keyword as a value goes through the column's rule.
    QTest::newRow("DEFAULT longer than its column")
        << QStringList{s("create table t1 (a number, b varchar2(2) default 'abc')")} << s("insert into t1 values (1, default)")
        << null << 12899;
    QTest::newRow("DEFAULT of a DEFAULT ON NULL column")
        << QStringList{s("create table t1 (a number, b number default on null 7)"), s("insert into t1 (b, a) values (default, 1)")}
        << s("select b from t1") << QVariant(7) << 0;
    QTest::newRow("a dropped constraint no longer holds")
        << QStringList{withRows, s("alter table t1 add constraint t1_ck check (a > 0)"),
                       s("alter table t1 add constraint t1_uk unique (b)"), s("alter table t1 drop constraint t1_ck"),
                       s("alter table t1 drop constraint t1_uk"), s("insert into t1 values (-1, 1)"), s("insert into t1 values (-1, 1)")}
        << s("select count(*) from t1") << QVariant(2) << 0;
    QTest::newRow("dropping a constraint declared with its table")
        << QStringList{composite} << s("alter table t1 drop constraint t1_uk") << null << 3001;
    QTest::newRow("disabling a constraint")
        << QStringList{composite} << s("alter table t1 disable constraint t1_uk") << null << 3001;
    // Forms not emulated are refused by name.
    QTest::newRow("added FOREIGN KEY")
        << QStringList{withRows} << s("alter table t1 add constraint t1_fk foreign key (a) references t1 (b)") << null << 3001;
    QTest::newRow("a constraint added without validation")
        << QStringList{withRows} << s("alter table t1 add constraint t1_ck check (a > 0) enable novalidate") << null << 3001;
    QTest::newRow("MODIFY of a type") << QStringList{withRows} << s("alter table t1 modify a varchar2(10)") << null << 3001;
    // DEFAULT: an expression, and ON NULL, which makes the column NOT NULL.
    QTest::newRow("DEFAULT expression") << QStringList{s("create table t1 (a number, b varchar2(9) default 'a' || 'b' not null)"),
                                                       s("insert into t1 (a) values (1)")}
                                        << s("select b from t1") << QVariant(QStringLiteral("ab")) << 0;
    QTest::newRow("DEFAULT ON NULL when the column is left out")
        << QStringList{s("create table t1 (a number, b number default on null 7)"), s("insert into t1 (a) values (1)")}
        << s("select b from t1") << QVariant(7) << 0;
    QTest::newRow("DEFAULT ON NULL refuses an update to NULL")
        << QStringList{s("create table t1 (a number, b number default on null 7)"), s("insert into t1 values (1, null)")}
        << s("update t1 set b = null") << null << 1407;
    // A user's mistake gets Oracle's code, never ORA-00600.
    QTest::newRow("a name that exists") << QStringList{s("create table t1 (a number)")}
                                        << s("create table t1 (b number)") << null << 955;
    QTest::newRow("a view over an existing name") << QStringList{s("create table t1 (a number)")}
                                                  << s("create view t1 as select 1 a from dual") << null << 955;
    QTest::newRow("dropping no such index") << QStringList{} << s("drop index nao_existe") << null << 1418;
    QTest::newRow("dropping no such view") << QStringList{} << s("drop view nao_existe") << null << 942;
    QTest::newRow("dropping no such table") << QStringList{} << s("drop table nao_existe") << null << 942;
    QTest::newRow("dropping no such trigger") << QStringList{} << s("drop trigger nao_existe") << null << 4080;
    QTest::newRow("an unknown schema") << QStringList{} << s("create table ninguem.t1 (a number)") << null << 1918;
    QTest::newRow("a column declared twice") << QStringList{} << s("create table t1 (a number, a number)") << null << 957;
    // What Oracle 19c refuses.
    QTest::newRow("DROP TABLE IF EXISTS") << QStringList{s("create table t1 (a number)")}
                                          << s("drop table if exists t1") << null << 933;
    QTest::newRow("CREATE TABLE IF NOT EXISTS") << QStringList{} << s("create table if not exists t1 (a number)") << null << 922;
    QTest::newRow("UPDATE setting a column twice")
        << QStringList{} << s("update korvo_pec.raca set descricao = 'a', descricao = 'b'") << null << 957;
    QTest::newRow("INSERT listing a column twice")
        << QStringList{} << s("insert into korvo_pec.tb_raca (id_tb_raca, codigo, codigo) values (9, 'a', 'b')") << null << 957;
    QTest::newRow("a trigger without its timing")
        << QStringList{} << s("create trigger korvo_pec.trg update on raca begin select 1; end;") << null << 4071;
    QTest::newRow("VALUES of the same name twice is no column twice")
        << QStringList{s("create table t1 (a number, b number)"), s("insert into t1 values (null, null)")}
        << s("select count(*) from t1 where a is null and b is null") << QVariant(1) << 0;
    QTest::newRow("a temporary table is refused by name")
        << QStringList{} << s("create global temporary table t1 (a number)") << null << 3001;
    QTest::newRow("VALUES with several rows") << QStringList{s("create table t1 (a number)")}
                                              << s("insert into t1 values (1), (2)") << null << 933;
    // The module's own tables obey their columns.
    QTest::newRow("a code longer than its column")
        << QStringList{} << s("insert into korvo_pec.tb_raca (id_tb_raca, codigo) values (90, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')")
        << null << 12899;
    QTest::newRow("the message names the column")
        << QStringList{} << s("update korvo_pec.tb_raca set codigo = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' where id_tb_raca = 1")
        << null << 12899;
    QTest::newRow("a text into a link column")
        << QStringList{} << s("update korvo_pec.raca set id_tb_raca = 'x' where id_raca = 1") << null << 1722;
}

void tst_HostOracle::statementsInOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QString, sql);
    QFETCH(QVariant, answer);
    QFETCH(int, error);
    TempHostDb db;
    for (const QString &b : before) {
        QSqlQuery q(db.database());
        QVERIFY2(q.exec(b), qPrintable(b + QStringLiteral(": ") + q.lastError().text()));
    }
    // Another connection (a new session) sees what the first made.
    const QSqlDatabase other = db.openConnection(QStringLiteral("second"));
    QSqlQuery q(other);
    const bool ran = q.exec(sql);
    if (error) {
        QVERIFY2(!ran, qPrintable(sql));
        QCOMPARE(q.lastError().nativeErrorCode(), QString::number(error));
        QVERIFY2(q.lastError().databaseText().startsWith(QStringLiteral("ORA-%1: ").arg(error, 5, 10, QLatin1Char('0'))),
                 qPrintable(q.lastError().databaseText()));
        return;
    }
    QVERIFY2(ran, qPrintable(q.lastError().text()));
    if (!answer.isNull()) {
        QVERIFY(q.next());
        QVERIFY2(hostdbtest::sameValue(q.value(0), answer),
                 qPrintable(hostdbtest::show(q.value(0)) + QStringLiteral(" != ") + hostdbtest::show(answer)));
    }
}

void tst_HostOracle::typesFollowTheExpression_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("type");

    // A value's type is its column's or its expression's, never its look.
    QTest::newRow("a text that looks like a date") << s("select '2020-05-17 10:00:00' from dual") << int(QMetaType::QString);
    QTest::newRow("TO_CHAR of a date in the stored form")
        << s("select to_char(sysdate, 'YYYY-MM-DD HH24:MI:SS') from dual") << int(QMetaType::QString);
    QTest::newRow("a text column holding that form")
        << s("select max(razao_social) from (select '2020-05-17 10:00:00' razao_social from dual)") << int(QMetaType::QString);
    QTest::newRow("SYSDATE") << s("select sysdate from dual") << int(QMetaType::QDateTime);
    QTest::newRow("MAX of a DATE column") << s("select max(data_cadastro) from korvo_mat.fornecedor") << int(QMetaType::QDateTime);
    QTest::newRow("NVL of a DATE column") << s("select nvl(data_cadastro, sysdate) from korvo_mat.fornecedor") << int(QMetaType::QDateTime);
    QTest::newRow("a DATE less days") << s("select sysdate - 1 from dual") << int(QMetaType::QDateTime);
    QTest::newRow("CASE of a DATE") << s("select case when 1 = 1 then sysdate end from dual") << int(QMetaType::QDateTime);
    QTest::newRow("a DATE through a subquery") << s("select d from (select trunc(sysdate) d from dual)") << int(QMetaType::QDateTime);
    QTest::newRow("DATE minus DATE is a number")
        << s("select sysdate - trunc(sysdate) from dual") << int(QMetaType::Double);
}

void tst_HostOracle::typesFollowTheExpression()
{
    QFETCH(QString, sql);
    QFETCH(int, type);
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    if (type == QMetaType::Double) // a number: integral or not, by its value
        QVERIFY2(q.value(0).typeId() == QMetaType::Double || q.value(0).typeId() == QMetaType::LongLong,
                 q.value(0).typeName());
    else
        QCOMPARE(q.value(0).typeId(), type);
}

void tst_HostOracle::mergeCountsItsRowsAndIsAllOrNone()
{
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY(q.exec(s("create table t1 (id number, v varchar2(5) not null)")));
    QVERIFY(q.exec(s("insert into t1 values (1, 'old')")));
    const QString merge = s("merge into t1 t using (select 1 id, nvl(:v, 'upd') v from dual union all select 2, :v from dual) s "
                            "on (t.id = s.id) when matched then update set t.v = s.v "
                            "when not matched then insert (t.id, t.v) values (s.id, s.v)");
    QVERIFY(q.prepare(merge));
    q.bindValue(s(":v"), s("new"));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QCOMPARE(q.numRowsAffected(), 2); // one updated, one inserted
    // the update of row 1 is undone when the insert of row 2 fails
    QVERIFY(q.exec(s("delete from t1 where id = 2")));
    QVERIFY(q.prepare(merge));
    q.bindValue(s(":v"), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(!q.exec());
    QCOMPARE(q.lastError().nativeErrorCode(), s("1400"));
    QCOMPARE(db.scalar(s("select v from t1 where id = 1")).toString(), s("new"));
    QCOMPARE(db.scalar(s("select count(*) from t1")).toInt(), 1);
}


void tst_HostOracle::aLoginLooksInItsOwnSchema()
{
    // The module's login owns no tables: an unqualified name is not found
    // in another schema, and DUAL still is.
    TempHostDb db;
    const QSqlDatabase login = db.openConnection(QStringLiteral("login"), db.credentials().userName, db.credentials().password);
    QSqlQuery q(login);
    QVERIFY2(q.exec(s("select count(*) from dual")), qPrintable(q.lastError().text()));
    QVERIFY(!q.exec(s("select count(*) from raca")));
    QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("942"));
    QVERIFY2(q.exec(s("select count(*) from korvo_pec.raca")), qPrintable(q.lastError().text()));
}

void tst_HostOracle::sessionSettingsHold_data()
{
    QTest::addColumn<QStringList>("before"); // each must succeed, on the same session
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("error");

    const QString dayText = s("select to_char(date '2024-03-05') from dual");
    const QString format = s("alter session set nls_date_format = 'DD.MM.YYYY'");
    QTest::newRow("a new session's format") << QStringList{} << dayText << QVariant(s("05-MAR-24")) << 0;
    QTest::newRow("the host's procedure") << QStringList{s("BEGIN KORVO.SET_NLS_PARAMETERS; END;")} << dayText
                                          << QVariant(s("05/03/2024")) << 0;
    QTest::newRow("TO_CHAR without a mask") << QStringList{s("alter session set nls_date_format = 'DD/MM/YYYY HH24:MI'")}
                                            << s("select to_char(date '2024-03-05' + 0.25) from dual")
                                            << QVariant(s("05/03/2024 06:00")) << 0;
    QTest::newRow("TO_DATE without a mask") << QStringList{format}
                                            << s("select to_char(to_date('05.03.2024'), 'YYYY-MM-DD') from dual")
                                            << QVariant(s("2024-03-05")) << 0;
    QTest::newRow("a DATE in a concatenation") << QStringList{format} << s("select 'em ' || (date '2024-03-05' + 1) from dual")
                                               << QVariant(s("em 06.03.2024")) << 0;
    QTest::newRow("a DATE into a text column")
        << QStringList{format, s("create table t1 (s varchar2(20))"), s("insert into t1 values (date '2024-03-05')")}
        << s("select s from t1") << QVariant(s("05.03.2024")) << 0;
    const QString dated = s("create table t1 (d date, s varchar2(19))");
    QTest::newRow("a DATE column in a concatenation")
        << QStringList{format, dated, s("insert into t1 values (date '2024-03-05', 'x')")}
        << s("select t1.d || '/' || s || '/' || d from t1") << QVariant(s("05.03.2024/x/05.03.2024")) << 0;
    QTest::newRow("a DATE column of a subquery in a concatenation")
        << QStringList{dated, s("insert into t1 values (date '2024-03-05', 'x')")}
        << s("select (select 'em ' || x.d from t1 x) from dual") << QVariant(s("em 05-MAR-24")) << 0;
    QTest::newRow("a text column in a concatenation keeps its text")
        << QStringList{format, dated, s("insert into t1 values (null, '2024-03-05 00:00:00')")} << s("select s || '' from t1")
        << QVariant(s("2024-03-05 00:00:00")) << 0;
    QTest::newRow("a text into a DATE column")
        << QStringList{dated, s("insert into t1 (d) values ('05-MAR-24')"), format, s("update t1 set d = '06.03.2024'")}
        << s("select to_char(d, 'YYYY-MM-DD') from t1") << QVariant(s("2024-03-06")) << 0;
    QTest::newRow("a DATE column written to a text column")
        << QStringList{format, dated, s("insert into t1 values (date '2024-03-05', 'x')"), s("update t1 x set s = x.d")}
        << s("select s from t1") << QVariant(s("05.03.2024")) << 0;
    QTest::newRow("a DATE column compared with a text")
        << QStringList{format, dated, s("insert into t1 values (date '2024-03-05', 'x')")}
        << s("select count(*) from t1 where d = '05.03.2024' and '06.03.2024' > d")
        << QVariant(1) << 0;
    QTest::newRow("a text not in the format into a DATE column")
        << QStringList{format, dated} << s("insert into t1 (d) values ('05-MAR-24')") << null << 1858;
    QTest::newRow("the territory brings its format")
        << QStringList{format, s("alter session set nls_territory = america")} << dayText << QVariant(s("05-MAR-24")) << 0;
    QTest::newRow("several parameters at once")
        << QStringList{s("alter session set nls_language = american nls_date_format = 'YYYY'")} << dayText
        << QVariant(s("2024")) << 0;
    QTest::newRow("a parameter at the value answered here")
        << QStringList{s("alter session set nls_numeric_characters = '.,'")} << s("select to_char(1.5) from dual")
        << QVariant(s("1.5")) << 0;
    QTest::newRow("an unknown format element") << QStringList{} << s("alter session set nls_date_format = 'DD/KK/YYYY'")
                                               << null << 1821;
    QTest::newRow("a parameter at another value") << QStringList{} << s("alter session set nls_numeric_characters = ',.'")
                                                  << null << 3001;
    QTest::newRow("a refused parameter leaves the others")
        << QStringList{} << s("alter session set nls_date_format = 'YYYY' nls_sort = german") << null << 3001;
    QTest::newRow("another ALTER SESSION") << QStringList{} << s("alter session enable parallel dml") << null << 3001;
}

// A setting holds for its session alone; a new session starts on Oracle's.
void tst_HostOracle::sessionSettingsHold()
{
    QFETCH(QStringList, before);
    QFETCH(QString, sql);
    QFETCH(QVariant, answer);
    QFETCH(int, error);
    TempHostDb db(TempHostDb::Data::Empty);
    for (const QString &b : before) {
        QSqlQuery q(db.database());
        QVERIFY2(q.exec(b), qPrintable(b + QStringLiteral(": ") + q.lastError().text()));
    }
    QSqlQuery q(db.database());
    const bool ran = q.exec(sql);
    if (error) {
        QVERIFY2(!ran, qPrintable(sql));
        QCOMPARE(q.lastError().nativeErrorCode(), QString::number(error));
    } else {
        QVERIFY2(ran && q.next(), qPrintable(q.lastError().text()));
        QCOMPARE(q.value(0), answer);
    }
    QSqlQuery unchanged(db.database());
    QVERIFY(unchanged.exec(s("select to_char(date '2024-03-05', 'YYYY') || '|' || to_char(date '2024-03-05') from dual")));
    QVERIFY(unchanged.next());
    if (before.isEmpty() && error)
        QCOMPARE(unchanged.value(0).toString(), s("2024|05-MAR-24"));
    QSqlQuery other(db.openConnection(s("second")));
    QVERIFY(other.exec(s("select to_char(date '2024-03-05') from dual")));
    QVERIFY(other.next());
    QCOMPARE(other.value(0).toString(), s("05-MAR-24"));
}

QTEST_GUILESS_MAIN(tst_HostOracle)
#include "tst_hostoracle.moc"
