// The Oracle dialect as the module relies on it, as (Oracle text, behaviour)
// rows: what a statement answers, or the Oracle error it raises.

#include "hostdb/Translator.h"
#include "hostdb/testing/TempHostDb.h"
#include "rowcompare.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using hostdb::TempHostDb;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

class tst_HostDialect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answer_data();
    void answer();
    void error_data();
    void error();
    void columnNames_data();
    void columnNames();
    void bindNames();
    void raisedApplicationErrorKeepsItsText();
};

void tst_HostDialect::answer_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");

    // Literals, quoted names and comments are never rewritten.
    QTest::newRow("quote inside a literal") << s("select 'it''s' from dual") << QVariant(s("it's"));
    QTest::newRow("alternative quoting, paired and same delimiters")
        << s("select q'(a)'||Q'<b'>'||q'!c'!'||q'[--]'||q'{/*}' from dual") << QVariant(s("ab'c'--/*"));
    QTest::newRow("clause words inside a literal")
        << s("select 'f.c(+) = p.c and rownum = 1 from dual; delete x' from dual")
        << QVariant(s("f.c(+) = p.c and rownum = 1 from dual; delete x"));
    QTest::newRow("placeholder inside a literal") << s("select ':empresa' from dual") << QVariant(s(":empresa"));
    QTest::newRow("package name inside a literal")
        << s("select 'korvo.pkg_korvo.get_empresa' from dual") << QVariant(s("korvo.pkg_korvo.get_empresa"));
    QTest::newRow("lower case inside a literal stays") << s("select 'sysdate Nelore' from dual") << QVariant(s("sysdate Nelore"));
    QTest::newRow("block comment with clause words")
        << s("select /* where rownum = 1 ; */ 'x' from dual") << QVariant(s("x"));
    QTest::newRow("a window inside a subquery of WHERE")
        << s("select count(*) from dual where 1 in (select row_number() over (order by 1) from dual)") << QVariant(1);
    QTest::newRow("julian day back to a date")
        << s("select to_char(to_date('2460311', 'J'), 'YYYY-MM-DD') || ' ' || to_char(date '2024-01-01', 'J') || ' '"
             " || to_char(to_date('2299161', 'J'), 'YYYY-MM-DD') from dual")
        << QVariant(s("2024-01-01 2460311 1582-10-15"));
    QTest::newRow("line comment") << s("select 'a' -- delete korvo_pec.raca\n from dual") << QVariant(s("a"));
    QTest::newRow("anchor comments around nothing")
        << s("select count(*) from korvo_pec.raca\n/* Clausula WHERE */\n/* Clausula ORDER BY */") << QVariant(6);

    // What Oracle takes beside what it refuses.
    QTest::newRow("a comparison inside CASE in the select list")
        << s("select case when 1 < 2 then 'y' else 'n' end from dual") << QVariant(s("y"));
    QTest::newRow("an alias that is also a column names the column in WHERE")
        << s("select 1 as codigo from korvo_pec.tb_raca where codigo is not null and rownum = 1") << QVariant(1);
    QTest::newRow("texts in both branches of a UNION")
        << s("select 'b' from dual union select 'a' from dual order by 1") << QVariant(s("a"));
    QTest::newRow("a NULL beside a number in a UNION")
        << s("select count(*) from (select 1 from dual union all select '' from dual)") << QVariant(2);
    QTest::newRow("DISTINCT before a number") << s("select distinct 7 from dual") << QVariant(7);
    QTest::newRow("a DATE literal in the select list")
        << s("select to_char(date '2020-05-17', 'DD') from dual") << QVariant(s("17"));
    QTest::newRow("COALESCE of a NULL text and a number") << s("select coalesce(null, 1) from dual") << QVariant(1);

    // The empty text is NULL.
    QTest::newRow("empty literal is null") << s("select nvl('', 'vazio') from dual") << QVariant(s("vazio"));
    QTest::newRow("empty literal compares as null") << s("select count(*) from dual where '' is null") << QVariant(1);
    QTest::newRow("a blank is not empty") << s("select count(*) from dual where ' ' is null") << QVariant(0);

    // LIKE tells case apart; UPPER and LOWER change every letter.
    QTest::newRow("LIKE with lower-case pattern") << s("select count(*) from dual where 'Nelore' like 'nel%'") << QVariant(0);
    QTest::newRow("LIKE with matching case") << s("select count(*) from dual where 'Nelore' like 'Nel%'") << QVariant(1);
    QTest::newRow("LIKE: asterisks are plain") << s("select count(*) from dual where 'X*BDE*a' like '*BDE*%'") << QVariant(0);
    QTest::newRow("UPPER changes accented letters too") << s("select upper('ação ç') from dual") << QVariant(s("AÇÃO Ç"));
    QTest::newRow("LOWER changes accented letters too") << s("select lower('AÇÃO Ab') from dual") << QVariant(s("ação ab"));

    // || skips NULL operands.
    QTest::newRow("|| with a null operand") << s("select 'a' || null || 'b' from dual") << QVariant(s("ab"));
    QTest::newRow("|| of nulls only is null") << s("select nvl(null || '', 'nulo') from dual") << QVariant(s("nulo"));
    QTest::newRow("|| with a null column")
        << s("select r.codigo_raca || '-' || tr.codigo from korvo_pec.raca r, korvo_pec.tb_raca tr "
             "where r.id_tb_raca = tr.id_tb_raca(+) and r.id_raca = 3")
        << QVariant(s("03-"));
    QTest::newRow("|| binds looser than *") << s("select 'n' || 2 * 3 from dual") << QVariant(s("n6"));
    QTest::newRow("|| writes numbers as Oracle") << s("select 'x' || 0.5 || 1 from dual") << QVariant(s("x.51"));
    QTest::newRow("|| inside function arguments") << s("select upper('a' || lower('B')) from dual") << QVariant(s("AB"));
    QTest::newRow("|| in a condition")
        << s("select count(*) from korvo_pec.raca where codigo_raca || descricao = '01Nelore'") << QVariant(1);
    QTest::newRow("|| sign inside a literal stays") << s("select 'a||b' from dual") << QVariant(s("a||b"));

    // Functions.
    QTest::newRow("DECODE picks the matching result") << s("select decode(2, 1, 'um', 2, 'dois', 'outro') from dual") << QVariant(s("dois"));
    QTest::newRow("DECODE default") << s("select decode(7, 1, 'um', 'outro') from dual") << QVariant(s("outro"));
    QTest::newRow("DECODE matches NULL with NULL") << s("select decode(null, null, 'nulo', 'valor') from dual") << QVariant(s("nulo"));
    QTest::newRow("DECODE without default is null") << s("select nvl(decode(3, 1, 'um'), 'nada') from dual") << QVariant(s("nada"));
    QTest::newRow("NVL") << s("select nvl(null, 3) from dual") << QVariant(3);
    QTest::newRow("RPAD pads") << s("select rpad('ab', 5, '*') from dual") << QVariant(s("ab***"));
    QTest::newRow("RPAD cuts") << s("select rpad('abcdef', 3) from dual") << QVariant(s("abc"));
    QTest::newRow("RPAD of a blank") << s("select length(rpad(' ', 40)) from dual") << QVariant(40);
    QTest::newRow("SUBSTR first characters") << s("select substr('Conta contábil', 1, 5) from dual") << QVariant(s("Conta"));
    QTest::newRow("SUBSTR from position 0 counts from 1") << s("select substr('abc', 0, 2) from dual") << QVariant(s("ab"));
    QTest::newRow("SUBSTR from the end") << s("select substr('abcdef', -3, 2) from dual") << QVariant(s("de"));
    QTest::newRow("SUBSTR past the end is null") << s("select nvl(substr('abc', 5), 'nulo') from dual") << QVariant(s("nulo"));
    QTest::newRow("TRIM of blanks only is null") << s("select nvl(trim('   '), 'nulo') from dual") << QVariant(s("nulo"));
    QTest::newRow("RTRIM keeps the left") << s("select rtrim('  ab  ') || '|' from dual") << QVariant(s("  ab|"));
    QTest::newRow("TO_DATE with time")
        << s("select to_date('31/12/2024 23:59:58', 'DD/MM/YYYY HH24:MI:SS') from dual")
        << QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    QTest::newRow("TO_DATE: punctuation need not match the mask")
        << s("select to_date('01/02/2020', 'DD-MM-YYYY') from dual") << QVariant(QDateTime(QDate(2020, 2, 1), QTime(0, 0)));
    QTest::newRow("TO_DATE of null") << s("select count(*) from dual where to_date('', 'DD/MM/YYYY') is null") << QVariant(1);
    QTest::newRow("SYSDATE compares with dates")
        << s("select count(*) from dual where sysdate > to_date('01/01/2000', 'DD/MM/YYYY')") << QVariant(1);
    QTest::newRow("TO_CHAR of a date")
        << s("select to_char(to_date('05/03/2021', 'DD/MM/YYYY'), 'YYYY-MM-DD') from dual") << QVariant(s("2021-03-05"));

    // ROWNUM limits.
    QTest::newRow("ROWNUM <= 3") << s("select count(*) from (select 1 from korvo_pec.raca where rownum <= 3)") << QVariant(3);
    QTest::newRow("ROWNUM < 3") << s("select count(*) from (select 1 from korvo_pec.raca where rownum < 3)") << QVariant(2);
    QTest::newRow("3 >= ROWNUM") << s("select count(*) from (select 1 from korvo_pec.raca where 3 >= rownum)") << QVariant(3);
    QTest::newRow("ROWNUM = 2 is never true") << s("select count(*) from (select 1 from korvo_pec.raca where rownum = 2)") << QVariant(0);
    QTest::newRow("ROWNUM with other conditions")
        << s("select count(*) from (select 1 from korvo_pec.raca where id_raca > 2 and rownum <= 10)") << QVariant(4);
    QTest::newRow("ROWNUM after an inner sort")
        << s("select descricao from (select descricao from korvo_pec.raca order by descricao desc) where rownum = 1")
        << QVariant(s("Senepol"));

    // (+) outer joins of comma-joined tables.
    QTest::newRow("(+) with the optional table first")
        << s("select count(*) from korvo_mat.fornecedor f, korvo_pec.parametro_ordem_compra_gado p where f.codigo_fornecedor(+) = p.niceplanet_fornecedor")
        << QVariant(2);
    QTest::newRow("(+) keeps rows without a match")
        << s("select count(*) from korvo_pec.raca r, korvo_pec.tb_raca t where r.id_tb_raca = t.id_tb_raca(+)") << QVariant(6);
    QTest::newRow("(+) on the only table filters as without it")
        << s("select count(*) from korvo_pec.raca r where r.id_tb_raca(+) = 1") << QVariant(1);
    QTest::newRow("(+) beside a condition on another table")
        << s("select count(*) from korvo_pec.raca r, korvo_pec.tb_raca t where t.id_tb_raca(+) = r.id_tb_raca "
             "and r.id_raca <= 2") << QVariant(2);
    QTest::newRow("plain comma join drops them")
        << s("select count(*) from korvo_pec.raca r, korvo_pec.tb_raca t where r.id_tb_raca = t.id_tb_raca") << QVariant(3);

    // Names.
    QTest::newRow("unquoted names ignore case")
        << s("select Descricao from Korvo_Pec.Raca where Id_Raca = 1") << QVariant(s("Nelore"));
    QTest::newRow("quoted upper-case name finds an unquoted column")
        << s("select \"DESCRICAO\" from korvo_pec.raca where \"ID_RACA\" = 2") << QVariant(s("Angus"));
    QTest::newRow("package function in a condition")
        << s("select razao_social from korvo_fis.empresa where codigo_empresa = korvo.pkg_korvo.get_empresa")
        << QVariant(s("Frigorífico Korvo Carnes Ltda"));
    QTest::newRow("package function with empty argument list")
        << s("select korvo.pkg_korvo.get_empresa() from dual") << QVariant(1);
    QTest::newRow("MINUS") << s("select id_raca from korvo_pec.raca minus select id_raca from korvo_pec.raca where id_raca > 1")
                           << QVariant(1);
    QTest::newRow("FOR UPDATE") << s("select descricao from korvo_pec.raca where id_raca = 2 for update")
                                << QVariant(s("Angus"));
    QTest::newRow("FOR UPDATE OF a column, NOWAIT")
        << s("select r.descricao from korvo_pec.raca r where r.id_raca = 2 for update of r.descricao nowait")
        << QVariant(s("Angus"));
    QTest::newRow("FOR UPDATE WAIT n") << s("select count(*) from korvo_pec.raca for update wait 5") << QVariant(6);
    // What an ORDER BY may name beside its grouped, distinct or compound query.
    QTest::newRow("grouped, sorted by an aggregate's alias")
        << s("select id_tb_raca, count(*) n from korvo_pec.raca group by id_tb_raca order by n desc, id_tb_raca")
        << QVariant();
    QTest::newRow("grouped, sorted by an aggregate and a position")
        << s("select id_tb_raca from korvo_pec.raca group by id_tb_raca order by count(*), 1 nulls last")
        << QVariant(1);
    QTest::newRow("grouped, sorted by an expression of the group")
        << s("select upper(codigo_raca) from korvo_pec.raca group by codigo_raca order by upper(codigo_raca) desc")
        << QVariant(s("06"));
    QTest::newRow("distinct, sorted by the column through its table")
        << s("select distinct r.id_tb_raca from korvo_pec.raca r order by r.id_tb_raca nulls first") << QVariant();
    QTest::newRow("distinct, sorted by a selected expression")
        << s("select distinct nvl(id_tb_raca, 0) from korvo_pec.raca order by nvl(id_tb_raca, 0)") << QVariant(0);
    QTest::newRow("compound, sorted by the first query's name")
        << s("select 2 a from dual union select 1 b from dual order by a") << QVariant(1);
    // Values of one data type group, or of a type the statement does not say.
    QTest::newRow("NVL of a number column and a numeric text")
        << s("select count(*) from korvo_pec.raca where nvl(id_tb_raca, '0') >= 0") << QVariant(6);
    QTest::newRow("DECODE of a number and a numeric text") << s("select decode(1, 1, 10, '5') from dual") << QVariant(10);
    QTest::newRow("CASE of a text column and a text literal")
        << s("select case when 1 = 2 then codigo else 'x' end from korvo_pec.tb_raca where rownum = 1") << QVariant(s("x"));
    QTest::newRow("a text column and NULL in a set")
        << s("select 1 from (select codigo from korvo_pec.tb_raca union all select null from dual) where rownum = 1")
        << QVariant(1);
}

void tst_HostDialect::answer()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QVERIFY2(hostdbtest::sameValue(q.value(0), expected),
             qPrintable(hostdbtest::show(q.value(0)) + QStringLiteral(" != ") + hostdbtest::show(expected)));
}

void tst_HostDialect::error_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // start of the database text

    QTest::newRow("unknown table") << s("select * from korvo_pec.nao_existe") << 942
                                   << s("ORA-00942: table or view does not exist");
    QTest::newRow("unknown column") << s("select nao_existe from dual") << 904
                                    << s("ORA-00904: \"NAO_EXISTE\": invalid identifier");
    QTest::newRow("unknown quoted name in the sort") << s("select id_raca from korvo_pec.raca order by \"Nope\"")
                                                     << 904 << s("ORA-00904: ");
    QTest::newRow("unknown quoted name in a condition")
        << s("select id_raca from korvo_pec.raca where \"Nope\" = 'x'") << 904 << s("ORA-00904: ");
    QTest::newRow("(+) on a table the FROM does not name")
        << s("select count(*) from korvo_pec.raca r where x.id_tb_raca(+) = r.id_tb_raca") << 904 << s("ORA-00904: ");
    QTest::newRow("unknown package function") << s("select korvo.pkg_korvo.nao_existe from dual") << 904 << s("ORA-00904: ");
    QTest::newRow("unknown column in an update")
        << s("update korvo_pec.raca set nao_existe = 1") << 904 << s("ORA-00904: ");
    QTest::newRow("placeholder without a value") << s("select :x from dual") << 1008 << s("ORA-01008: not all variables bound");
    QTest::newRow("unterminated literal") << s("select 'abc from dual") << 1756 << s("ORA-01756: ");
    QTest::newRow("unterminated alternative quoting") << s("select q'[abc]' || q'[d' from dual") << 1756 << s("ORA-01756: ");
    QTest::newRow("unterminated quoted name") << s("select 1 \"abc from dual") << 1740 << s("ORA-01740: ");
    QTest::newRow("missing parenthesis") << s("select (1 from dual") << 907 << s("ORA-00907: ");
    QTest::newRow("invalid statement") << s("selec 1 from dual") << 900 << s("ORA-00900: ");
    // What Oracle 19c refuses and SQLite answers.
    QTest::newRow("a trailing semicolon") << s("select 7 from dual;") << 911 << s("ORA-00911: invalid character");
    QTest::newRow("a table alias with AS") << s("select x.codigo from korvo_pec.tb_raca as x") << 933 << s("ORA-00933: ");
    QTest::newRow("a subquery alias with AS") << s("select * from (select 1 a from dual) as x") << 933 << s("ORA-00933: ");
    QTest::newRow("EXCEPT") << s("select 1 from dual except select 2 from dual") << 933 << s("ORA-00933: ");
    QTest::newRow("CASE of a number and a text")
        << s("select case when 1 = 1 then 1 else 'x' end from dual") << 932
        << s("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR");
    QTest::newRow("a condition as the second select-list item") << s("select 1, 2 = 2 from dual") << 923
                                                                << s("ORA-00923: FROM keyword not found where expected");
    QTest::newRow("a quoted alias in WHERE")
        << s("select id_tb_raca \"X\" from korvo_pec.tb_raca where \"X\" = 1") << 904 << s("ORA-00904: \"X\": invalid identifier");
    QTest::newRow("ORDER BY before MINUS") << s("select 1 from dual order by 1 minus select 2 from dual") << 933
                                           << s("ORA-00933: ");
    QTest::newRow("a text against a number in a set's second column")
        << s("select 1, 2 from dual union all select 1, 'a' from dual") << 1790 << s("ORA-01790: ");
    // Types the schema and the expressions give, beyond literals.
    QTest::newRow("CASE of a number column and a text column")
        << s("select case when 1 = 1 then id_tb_raca else codigo end from korvo_pec.tb_raca") << 932
        << s("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR");
    QTest::newRow("simple CASE of a number column against a text column")
        << s("select case id_tb_raca when codigo then 1 end from korvo_pec.tb_raca") << 932
        << s("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR");
    QTest::newRow("CASE of a DATE and a number inside a subquery")
        << s("select * from (select case when 1 = 1 then sysdate else 1 end x from dual)") << 932
        << s("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
    QTest::newRow("COALESCE of a number column and a text column")
        << s("select coalesce(id_tb_raca, codigo) from korvo_pec.tb_raca") << 932
        << s("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR");
    QTest::newRow("NVL of a DATE and a number") << s("select nvl(sysdate, 1) from dual") << 932
                                               << s("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
    QTest::newRow("DECODE of a number column, then a word")
        << s("select decode(codigo, 'x', id_tb_raca, 'nenhum') from korvo_pec.tb_raca") << 1722
        << s("ORA-01722: invalid number");
    QTest::newRow("a number column against a text column in a set")
        << s("select id_tb_raca from korvo_pec.tb_raca union select codigo from korvo_pec.tb_raca") << 1790
        << s("ORA-01790: ");
    QTest::newRow("a DATE against a number in parenthesized branches")
        << s("(select sysdate from dual) union all (select 1 from dual)") << 1790 << s("ORA-01790: ");
    QTest::newRow("ORDER without BY") << s("select 1 from dual order 1") << 924 << s("ORA-00924: missing BY keyword");
    QTest::newRow("a comparison with nothing after it") << s("select 1 from dual where 1 =") << 936
                                                        << s("ORA-00936: missing expression");
    QTest::newRow("DML on a view is not emulated")
        << s("insert into nao_existe_view values (1)") << 942 << s("ORA-00942: ");
    QTest::newRow("unknown procedure in a block") << s("BEGIN korvo.nao_existe; END;") << 6550
                                                  << s("ORA-06550: line 1, column 7:\nPLS-00201: identifier 'KORVO.NAO_EXISTE' must be declared");
    QTest::newRow("wrong argument count") << s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(1, 2); END;") << 6550
                                          << s("ORA-06550: line 1, column 7:\nPLS-00306: ");
    QTest::newRow("a function called as a procedure") << s("BEGIN korvo.pkg_korvo.get_empresa; END;") << 6550 << s("ORA-06550: ");
    QTest::newRow("wrong role password") << s("SET ROLE KORVO_USER IDENTIFIED BY WRONG") << 1979
                                         << s("ORA-01979: missing or invalid password for role 'KORVO_USER'");
    QTest::newRow("role without its password") << s("SET ROLE KORVO_USER") << 1979 << s("ORA-01979: ");
    QTest::newRow("password starting with digits")
        << s("SET ROLE KORVO_USER IDENTIFIED BY 12ABC") << 1979 << s("ORA-01979: ");
    QTest::newRow("unknown role") << s("SET ROLE NAO_EXISTE IDENTIFIED BY X") << 1919 << s("ORA-01919: ");
    QTest::newRow("duplicate key") << s("insert into korvo_pec.tb_raca values (1, 'XXX', 'Outra')") << 1 << s("ORA-00001: ");
    QTest::newRow("null into a required column") << s("insert into korvo_pec.tb_raca (id_tb_raca) values (50)") << 1400
                                                  << s("ORA-01400: cannot insert NULL into (\"TB_RACA\".\"CODIGO\")");
    QTest::newRow("empty text into a required column")
        << s("insert into korvo_pec.tb_raca (id_tb_raca, codigo) values (50, '')") << 1400 << s("ORA-01400: ");
    QTest::newRow("day past the month's end") << s("select to_date('31/02/2020', 'DD/MM/YYYY') from dual") << 1839 << s("ORA-01839: ");
    QTest::newRow("day past any month's end") << s("select to_date('32/01/2020', 'DD/MM/YYYY') from dual") << 1847 << s("ORA-01847: ");
    QTest::newRow("month 13") << s("select to_date('01/13/2020', 'DD/MM/YYYY') from dual") << 1843 << s("ORA-01843: ");
    QTest::newRow("ISO text against a day-first mask") << s("select to_date('2020-02-01', 'DD/MM/YYYY') from dual") << 1843 << s("ORA-01843: ");
    QTest::newRow("letters where digits belong") << s("select to_date('aa/02/2020', 'DD/MM/YYYY') from dual") << 1858 << s("ORA-01858: ");
    QTest::newRow("text left over") << s("select to_date('01/02/2020 10', 'DD/MM/YYYY') from dual") << 1830 << s("ORA-01830: ");
    QTest::newRow("julian day 0") << s("select to_date('0', 'J') from dual") << 1854 << s("ORA-01854: ");
    QTest::newRow("julian day past 9999") << s("select to_date('5373485', 'J') from dual") << 1854 << s("ORA-01854: ");
    QTest::newRow("julian day before the Gregorian calendar") << s("select to_date('2299160', 'J') from dual") << 3001
                                                              << s("ORA-03001: unimplemented feature: julian date 2299160");
    // Windows come after WHERE, GROUP BY and HAVING.
    QTest::newRow("a window in WHERE, inside a condition")
        << s("select 1 from korvo_pec.raca where (1 = 1 and rank() over (order by id_raca) = 1)") << 30483
        << s("ORA-30483: window functions are not allowed here");
    QTest::newRow("a window in GROUP BY")
        << s("select count(*) from korvo_pec.raca group by row_number() over (order by id_raca)") << 30483
        << s("ORA-30483: ");
    QTest::newRow("a window in HAVING")
        << s("select id_raca from korvo_pec.raca group by id_raca having count(*) over () > 1") << 30483
        << s("ORA-30483: ");
    // The GROUP BY extensions are refused by name wherever the list has them.
    QTest::newRow("ROLLUP after a plain expression")
        << s("select id_raca, count(*) from korvo_pec.raca group by id_raca, rollup (id_tb_raca)") << 3001
        << s("ORA-03001: unimplemented feature: GROUP BY ROLLUP");
    QTest::newRow("CUBE") << s("select count(*) from korvo_pec.raca group by cube (id_raca)") << 3001
                          << s("ORA-03001: unimplemented feature: GROUP BY CUBE");
    QTest::newRow("GROUPING SETS") << s("select count(*) from korvo_pec.raca group by grouping sets ((id_raca), ())")
                                   << 3001 << s("ORA-03001: unimplemented feature: GROUP BY GROUPING SETS");
    QTest::newRow("FOR UPDATE SKIP LOCKED") << s("select id_raca from korvo_pec.raca for update skip locked") << 3001
                                            << s("ORA-03001: unimplemented feature");
    QTest::newRow("FOR UPDATE WAIT without its interval") << s("select id_raca from korvo_pec.raca for update wait")
                                                          << 30005 << s("ORA-30005: ");
    QTest::newRow("FOR UPDATE not at the end") << s("select id_raca from korvo_pec.raca for update order by 1") << 933
                                               << s("ORA-00933: ");
}

void tst_HostDialect::error()
{
    QFETCH(QString, sql);
    QFETCH(int, code);
    QFETCH(QString, text);
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY(!q.exec(sql));
    const QSqlError e = q.lastError();
    QCOMPARE(e.nativeErrorCode(), QString::number(code));
    QVERIFY2(e.databaseText().startsWith(text), qPrintable(e.databaseText()));
    QCOMPARE(e.type(), QSqlError::StatementError);
}

void tst_HostDialect::columnNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("unquoted alias comes back upper case")
        << s("select descricao as descricao_raca, codigo_raca cod from korvo_pec.raca") << QStringList{s("DESCRICAO_RACA"), s("COD")};
    QTest::newRow("plain columns come back upper case")
        << s("select r.id_raca, r.descricao from korvo_pec.raca r") << QStringList{s("ID_RACA"), s("DESCRICAO")};
    QTest::newRow("quoted alias as written")
        << s("select codigo \"Código\", descricao \"Descrição\" from korvo_pec.tb_raca") << QStringList{s("Código"), s("Descrição")};
    QTest::newRow("keywords inside a quoted alias")
        << s("select 1 \"from dual where rownum = 1\" from dual") << QStringList{s("from dual where rownum = 1")};
    QTest::newRow("a double quote inside a quoted alias")
        << s("select 1 \"a\"\"b\" from dual") << QStringList{s("a\"b")};
    QTest::newRow("star over a subquery keeps its aliases")
        << s("select * from (select codigo \"Código\", descricao descr from korvo_pec.tb_raca)") << QStringList{s("Código"), s("DESCR")};
    QTest::newRow("T.* over a subquery")
        << s("SELECT T.*  FROM (select 0 sel, codigo from korvo_pec.tb_raca) T ") << QStringList{s("SEL"), s("CODIGO")};
    QTest::newRow("ROWID keeps its name")
        << s("select rowid, r.rowid, r.rowid x, descricao from korvo_pec.raca r")
        << QStringList{s("ROWID"), s("ROWID"), s("X"), s("DESCRICAO")};
    QTest::newRow("ROWID through a subquery")
        << s("select * from (select t.rowid, t.codigo from korvo_pec.tb_raca t)") << QStringList{s("ROWID"), s("CODIGO")};
    QTest::newRow("concatenation without alias")
        << s("select codigo || descricao, codigo || '-' cod from korvo_pec.tb_raca")
        << QStringList{s("CODIGO||DESCRICAO"), s("COD")};
    QTest::newRow("expression without alias")
        << s("select count(*), 1 from dual") << QStringList{s("COUNT(*)"), s("1")};
    // Oracle's heading of an expression: its text, blanks out, upper case.
    QTest::newRow("CASE with arithmetic")
        << s("select case when id_raca < id_tb_raca - 3 then 'a' end from korvo_pec.raca")
        << QStringList{s("CASEWHENID_RACA<ID_TB_RACA-3THEN'A'END")};
    QTest::newRow("function calls and literals")
        << s("select nvl(descricao, 'x'), count(1 + 1) || 'asdf' from korvo_pec.raca group by descricao")
        << QStringList{s("NVL(DESCRICAO,'X')"), s("COUNT(1+1)||'ASDF'")};
    QTest::newRow("a qualified column inside a function")
        << s("select count(r.descricao), distinct_x.x from korvo_pec.raca r, (select 1 x from dual) distinct_x group by distinct_x.x")
        << QStringList{s("COUNT(R.DESCRICAO)"), s("X")};
    QTest::newRow("SYSDATE and arithmetic on it")
        << s("select sysdate - 1, trunc(sysdate) from dual") << QStringList{s("SYSDATE-1"), s("TRUNC(SYSDATE)")};
    QTest::newRow("forms the translator rewrites keep their text")
        << s("select date '2020-01-01', cast(1 as varchar2(3)), listagg(codigo, ',') within group (order by codigo) "
             "from korvo_pec.tb_raca")
        << QStringList{s("DATE'2020-01-01'"), s("CAST(1ASVARCHAR2(3))"), s("LISTAGG(CODIGO,',')WITHINGROUP(ORDERBYCODIGO)")};
    QTest::newRow("DISTINCT before the first item")
        << s("select distinct upper(codigo) from korvo_pec.tb_raca") << QStringList{s("UPPER(CODIGO)")};
}

void tst_HostDialect::columnNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    TempHostDb db;
    QSqlQuery q(db.database());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QStringList actual;
    for (int i = 0; i < q.record().count(); ++i)
        actual << q.record().fieldName(i);
    QCOMPARE(actual, names);
}

void tst_HostDialect::bindNames()
{
    // Oracle bind names ignore case: :a and :A are one placeholder.
    const hostdb::Translation t = hostdb::translate(s("select :a, :b, :A, ':c' from dual where x = :old_id_raca"));
    QCOMPARE(t.kind, hostdb::Translation::Sql);
    QCOMPARE(t.sql.binds, (QStringList{s("A"), s("B"), s("OLD_ID_RACA")}));
    QVERIFY2(t.sql.sql.contains(s("?1 AS \":A\",?2 AS \":B\",?1 AS \":A\",':c' AS \"':C'\"")), qPrintable(t.sql.sql));
}

void tst_HostDialect::raisedApplicationErrorKeepsItsText()
{
    TempHostDb db;
    // Triggers are written in the engine's own dialect.
    db.exec(s("CREATE TRIGGER korvo_pec.trg_raca_bloqueia BEFORE UPDATE ON raca "
              "BEGIN SELECT RAISE(ABORT, 'ORA-20001: Raça bloqueada para alteração'); END"));
    QSqlQuery q(db.database());
    QVERIFY(!q.exec(s("UPDATE korvo_pec.raca SET id_tb_raca = 1 WHERE id_raca = 3")));
    QCOMPARE(q.lastError().databaseText(), s("ORA-20001: Raça bloqueada para alteração"));
    QCOMPARE(q.lastError().nativeErrorCode(), s("20001"));
    QCOMPARE(db.scalar(s("select nvl(id_tb_raca, 0) from korvo_pec.raca where id_raca = 3")).toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_HostDialect)
#include "tst_hostdialect.moc"
