// Statement building of the search dialogs: every statement that carries
// typed text is checked as rows of (text typed, statement produced).

#include "platform/base/AsciiCase.h"
#include "search/SearchSql.h"

#include <QTest>

using namespace korvo::search;

namespace {

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

class TestSearchSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void predicateKeepsTypedTextLiteral_data();
    void predicateKeepsTypedTextLiteral();
    void caseChangeIsAsciiOnly_data();
    void caseChangeIsAsciiOnly();
    void searchConditionPerCaseMode_data();
    void searchConditionPerCaseMode();
    void wrappedStatementLines_data();
    void wrappedStatementLines();
    void conditionAndSortReplaceOnlyTheirStretch();
    void conditionAnchorsInsideCallerSqlAreNotTheDialogs();
    void wordSearchPattern_data();
    void wordSearchPattern();
    void titleSort_data();
    void titleSort();
    void titleSortAlternatesOnRepeatedClicks();
};

void TestSearchSql::predicateKeepsTypedTextLiteral_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("contendo") << "Contendo" << "abc" << "LIKE '%abc%' ";
    QTest::newRow("iniciado") << "Iniciado" << "abc" << "LIKE 'abc%' ";
    QTest::newRow("finalizado") << "Finalizado" << "abc" << "LIKE '%abc' ";
    QTest::newRow("equal") << "=" << "10" << "= '10' ";
    QTest::newRow("less") << "<" << "10" << "< '10' ";
    QTest::newRow("less-equal") << "<=" << "10" << "<= '10' ";
    QTest::newRow("greater") << ">" << "10" << "> '10' ";
    QTest::newRow("greater-equal") << ">=" << "10" << ">= '10' ";
    QTest::newRow("different") << "<>" << "10" << "<> '10' ";
    QTest::newRow("empty contendo") << "Contendo" << "" << "LIKE '%%' ";
    QTest::newRow("blanks trimmed") << "Contendo" << "  ab c \t" << "LIKE '%ab c%' ";
    QTest::newRow("control chars trimmed") << "=" << "\x01x\r\n" << "= 'x' ";
    QTest::newRow("single quote doubled") << "Contendo" << "D'Ávila" << "LIKE '%D''Ávila%' ";
    QTest::newRow("quote breakout") << "=" << "x' OR '1'='1"
                                    << "= 'x'' OR ''1''=''1' ";
    QTest::newRow("quote at the end") << "Iniciado" << "abc'" << "LIKE 'abc''%' ";
    QTest::newRow("percent keeps LIKE meaning") << "Iniciado" << "a%b" << "LIKE 'a%b%' ";
    QTest::newRow("underscore keeps LIKE meaning") << "Finalizado" << "a_b" << "LIKE '%a_b' ";
    QTest::newRow("line comment stays inside") << "=" << "1 -- x" << "= '1 -- x' ";
    QTest::newRow("block comment stays inside") << "Contendo" << "/* x */" << "LIKE '%/* x */%' ";
    QTest::newRow("unknown operator as written") << "LIKE" << "a" << "LIKE 'a' ";
}

void TestSearchSql::predicateKeepsTypedTextLiteral()
{
    QFETCH(QString, op);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(predicate(op, typed), expected);
}

void TestSearchSql::caseChangeIsAsciiOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");

    QTest::newRow("plain") << "abcXYZ" << "ABCXYZ" << "abcxyz";
    QTest::newRow("accents stay") << "ação Ávila" << "AçãO ÁVILA" << "ação Ávila";
    QTest::newRow("digits and signs") << "a1_%'-z" << "A1_%'-Z" << "a1_%'-z";
    QTest::newRow("german sharp s stays") << "straße" << "STRAßE" << "straße";
}

void TestSearchSql::caseChangeIsAsciiOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(korvo::asciiUpper(text), upper);
    QCOMPARE(korvo::asciiLower(text), lower);
}

void TestSearchSql::searchConditionPerCaseMode_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upper") << "CODIGO" << "Contendo" << "abc" << int(CaseMode::Upper)
                           << "WHERE Upper(\"CODIGO\") LIKE '%ABC%' ";
    QTest::newRow("lower") << "Razão Social" << "Iniciado" << "AbÇ" << int(CaseMode::Lower)
                           << "WHERE Lower(\"Razão Social\") LIKE 'abç%' ";
    QTest::newRow("as typed") << "Nome" << "=" << "AbC" << int(CaseMode::AsTyped)
                              << "WHERE \"Nome\" = 'AbC' ";
    QTest::newRow("quote in upper mode") << "Nome" << "Contendo" << "d'avila" << int(CaseMode::Upper)
                                         << "WHERE Upper(\"Nome\") LIKE '%D''AVILA%' ";
    QTest::newRow("double quote in the field name") << "a\"b" << "=" << "1" << int(CaseMode::AsTyped)
                                                    << "WHERE \"a\"\"b\" = '1' ";
}

void TestSearchSql::searchConditionPerCaseMode()
{
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(searchCondition(field, op, typed, CaseMode(mode)), expected);
}

void TestSearchSql::wrappedStatementLines_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("tail");

    const QString where = korvo::sql::WhereAnchor;
    const QString orderBy = korvo::sql::OrderByAnchor;
    QTest::newRow("no sort") << "" << QStringList{where, orderBy};
    QTest::newRow("blank sort") << "  " << QStringList{where, orderBy};
    QTest::newRow("sort trimmed") << " Código " << QStringList{where, orderBy, QStringLiteral("ORDER BY \"Código\"")};
    QTest::newRow("sort name quoted") << "a\"b" << QStringList{where, orderBy, QStringLiteral("ORDER BY \"a\"\"b\"")};
}

void TestSearchSql::wrappedStatementLines()
{
    QFETCH(QString, order);
    QFETCH(QStringList, tail);
    const QString caller = QStringLiteral("select 1 a\nfrom dual");
    const QStringList expected = QStringList{QStringLiteral("SELECT * FROM ("), caller, QStringLiteral(")")} + tail;
    QCOMPARE(wrappedStatement(caller, order), expected);
}

void TestSearchSql::conditionAndSortReplaceOnlyTheirStretch()
{
    QStringList sql = wrappedStatement(QStringLiteral("select a from t"));
    replaceCondition(sql, QStringLiteral("WHERE c1"));
    replaceCondition(sql, QStringLiteral("WHERE c2"));
    QCOMPARE(sql, lines({"SELECT * FROM (", "select a from t", ")", "/* Clausula WHERE */",
                        "WHERE c2", "/* Clausula ORDER BY */"}));

    replaceSort(sql, QStringLiteral("A"));
    replaceSort(sql, QStringLiteral("B"));
    QCOMPARE(sql.mid(3), lines({"/* Clausula WHERE */", "WHERE c2", "/* Clausula ORDER BY */",
                               "ORDER BY \"B\""}));

    replaceCondition(sql, QStringLiteral("WHERE c3"));
    QCOMPARE(sql.mid(3), lines({"/* Clausula WHERE */", "WHERE c3", "/* Clausula ORDER BY */",
                               "ORDER BY \"B\""}));
}

void TestSearchSql::conditionAnchorsInsideCallerSqlAreNotTheDialogs()
{
    // A caller statement that carries the anchors itself (a list window's
    // SQL): the dialog works on its own, the last ones.
    const QString caller = QStringLiteral("select a from t\n/* Clausula WHERE */\nwhere a > 0\n"
                                          "/* Clausula ORDER BY */\norder by a");
    QStringList sql = wrappedStatement(caller);
    replaceCondition(sql, QStringLiteral("WHERE x"));
    replaceSort(sql, QStringLiteral("A"));
    QCOMPARE(sql, lines({"SELECT * FROM ("}) + QStringList{caller}
                      + lines({")", "/* Clausula WHERE */", "WHERE x", "/* Clausula ORDER BY */",
                               "ORDER BY \"A\""}));
}

void TestSearchSql::wordSearchPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("contains") << "abc" << int(PatternMode::Contains) << "%ABC%";
    QTest::newRow("starts, blanks trimmed") << "  ab  " << int(PatternMode::StartsWith) << "AB%";
    QTest::newRow("ends") << "ab" << int(PatternMode::EndsWith) << "%AB";
    QTest::newRow("empty contains") << "" << int(PatternMode::Contains) << "%%";
    QTest::newRow("accented letters change too") << "ção" << int(PatternMode::Contains) << "%ÇÃO%";
    QTest::newRow("quote stays as typed") << "d'x" << int(PatternMode::Contains) << "%D'X%";
}

void TestSearchSql::wordSearchPattern()
{
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(korvo::search::wordSearchPattern(typed, PatternMode(mode)), expected);
}

void TestSearchSql::titleSort_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("flat statement")
        << "select a, b from t\n" << "A"
        << "select a, b from t\n order by \"A\" ASC /* ORDER ASC */";
    QTest::newRow("where kept")
        << "select a from t\nwhere upper(a) like :WordSearch\n" << "A"
        << "select a from t\n where upper(a) like :WordSearch order by \"A\" ASC /* ORDER ASC */";
    QTest::newRow("order replaced, where kept")
        << "select a, b from t\nwhere b like :WordSearch\norder by b\n" << "A"
        << "select a, b from t\n where b like :WordSearch order by \"A\" ASC /* ORDER ASC */";
    QTest::newRow("order only")
        << "select a from t order by a desc\n" << "B"
        << "select a from t  order by \"B\" ASC /* ORDER ASC */";
    QTest::newRow("order text is exactly the column")
        << "select a from t order by \"A\"\n" << "A"
        << "select a from t ";
    QTest::newRow("field with double quote")
        << "select 1 \"x\"\"y\" from t\n" << "x\"y"
        << "select 1 \"x\"\"y\" from t\n order by \"x\"\"y\" ASC /* ORDER ASC */";
    QTest::newRow("upper-case keywords found")
        << "SELECT A FROM T\nWHERE A = 1\nORDER BY A\n" << "A"
        << "SELECT A FROM T\n where A = 1 order by \"A\" ASC /* ORDER ASC */";
}

void TestSearchSql::titleSort()
{
    QFETCH(QString, statement);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(titleSortStatement(statement, field), expected);
}

void TestSearchSql::titleSortAlternatesOnRepeatedClicks()
{
    QString s = QStringLiteral("select a, b from t\nwhere a like :WordSearch\n");
    const auto click = [&](const char *field) {
        s = titleSortStatement(s + u'\n', QString::fromUtf8(field));
        return s.mid(s.indexOf(QStringLiteral(" order by ")));
    };
    QCOMPARE(click("A"), QStringLiteral(" order by \"A\" ASC /* ORDER ASC */"));
    QCOMPARE(click("A"), QStringLiteral(" order by \"A\" DESC /* ORDER DESC */"));
    QCOMPARE(click("A"), QStringLiteral(" order by \"A\" ASC /* ORDER ASC */"));
    QCOMPARE(click("B"), QStringLiteral(" order by \"B\" ASC /* ORDER ASC */"));
    QVERIFY(s.contains(QStringLiteral(" where a like :WordSearch order by")));
    QCOMPARE(s.count(QStringLiteral("where")), 1);
}

QTEST_GUILESS_MAIN(TestSearchSql)
#include "tst_search_sql.moc"
