// The statement builder on its own: criteria rows in, statement lines out,
// or the reason the rows cannot become a statement.

#include "framework/CriteriaStatement.h"

#include <QTest>

using namespace Qt::StringLiterals;
using korvo::filter::Criterion;
using korvo::filter::CriteriaStatement;
using korvo::filter::FieldKind;
using Outcome = CriteriaStatement::Outcome;
using Rows = QList<Criterion>;

namespace {

// Feeds criteria rows to buildCriteriaStatement and compares the lines it returns, with no
// database involved. The rows are checked against this field list, whose kinds decide how a value
// is written: quoted text, bare number or TO_DATE call. A good result carries the query with its
// filter, the sort lines kept apart, and a trial version that can fetch no row; a refused one
// carries an outcome and no lines. The builder also has to accept its own output as input, so a
// new filter replaces the old one.
const QList<korvo::filter::CriteriaField> fields{
    {u"NOME"_s, FieldKind::Text},
    {u"CODIGO"_s, FieldKind::Number},
    {u"DATA"_s, FieldKind::DateTime},
    {u"Razão \"Social\""_s, FieldKind::Text},
};

// A list window's statement: the query wrapped, its filter, its sort.
const QStringList base{u"SELECT * FROM ("_s, u"select * from t"_s, u")"_s};
// Marks the line where the filter starts. The builder looks for this text to find and replace an
// earlier filter, so it must match the builder's spelling exactly.
const QString where = u"/* Clausula WHERE */"_s;
// Marks the start of the sort. Everything from this line on is returned in sortLines and follows
// the new filter unchanged.
const QString orderBy = u"/* Clausula ORDER BY */"_s;

// The layout expected of a filtered statement: the query, the anchor, WHERE with a blank after it
// on a line of its own, then one line for each condition.
QStringList filtered(const QStringList &conditions)
{
    return base + QStringList{where, u"WHERE "_s} + conditions;
}

// The values fill Criterion by position, so this order has to follow the order of its members.
Criterion row(const QString &conector, const QString &campo, const QString &operador,
              const QString &valor1 = {}, const QString &valor2 = {})
{
    return {conector, campo, operador, valor1, valor2};
}

// A single row with connector E; the connector has no effect on the first row, so tests of one
// condition need not care about it.
Criterion first(const QString &campo, const QString &operador, const QString &valor1 = {},
                const QString &valor2 = {})
{
    return row(u"E"_s, campo, operador, valor1, valor2);
}

// The value keeps its slashes although the mask has dashes; Oracle accepts other punctuation than
// the mask's when it reads a date.
QString toDate(const QString &date)
{
    return u"TO_DATE('"_s + date + u"', 'DD-MM-YYYY')"_s;
}

} // namespace

class TestCriteriaStatement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a test with its data by the _data suffix, so both must be private slots and
    // their names must change together.
    void rowsBecomeConditionLines_data();
    void rowsBecomeConditionLines();
    void rowsTheStatementCannotTake_data();
    void rowsTheStatementCannotTake();
    void filterAndSortStretches_data();
    void filterAndSortStretches();
    void applyingTwiceReplacesTheFilter();
    void trialAddsAnAlwaysFalseCondition_data();
    void trialAddsAnAlwaysFalseCondition();
    void fieldKinds_data();
    void fieldKinds();
    void operatorsInListOrder();
};

// A condition line starts with its connector, empty for the first row, then two blanks; that is
// why the first expected line opens with blanks.
void TestCriteriaStatement::rowsBecomeConditionLines_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("conditions");

    QTest::newRow("IGUAL, text") << Rows{first(u"NOME"_s, u"IGUAL"_s, u"abc"_s)}
                                 << QStringList{u"  \"NOME\" = 'abc'"_s};
    QTest::newRow("DIFERENTE, number") << Rows{first(u"CODIGO"_s, u"DIFERENTE"_s, u"7"_s)}
                                       << QStringList{u"  \"CODIGO\" <> 7"_s};
    // A number goes into the statement as typed: the closing zero of -2.50 stays, and so does the
    // plus sign of +3 below. Converting it to a number and back would lose both.
    QTest::newRow("MAIOR, signed decimal") << Rows{first(u"CODIGO"_s, u"MAIOR"_s, u"-2.50"_s)}
                                           << QStringList{u"  \"CODIGO\" > -2.50"_s};
    QTest::newRow("MAIOR IGUAL") << Rows{first(u"CODIGO"_s, u"MAIOR IGUAL"_s, u"+3"_s)}
                                 << QStringList{u"  \"CODIGO\" >= +3"_s};
    QTest::newRow("MENOR") << Rows{first(u"NOME"_s, u"MENOR"_s, u"m"_s)}
                           << QStringList{u"  \"NOME\" < 'm'"_s};
    // Day and month may be typed with one digit, but are written with two: 1/2/2020 becomes
    // 01/02/2020.
    QTest::newRow("MENOR IGUAL, date") << Rows{first(u"DATA"_s, u"MENOR IGUAL"_s, u"1/2/2020"_s)}
                                       << QStringList{u"  \"DATA\" <= "_s + toDate(u"01/02/2020"_s)};
    // The percent signs belong inside the quotes, on both sides here and on one side for INICIADO
    // and FINALIZADO.
    QTest::newRow("CONTENDO") << Rows{first(u"NOME"_s, u"CONTENDO"_s, u"ab"_s)}
                              << QStringList{u"  \"NOME\" LIKE '%ab%'"_s};
    QTest::newRow("INICIADO") << Rows{first(u"NOME"_s, u"INICIADO"_s, u"ab"_s)}
                              << QStringList{u"  \"NOME\" LIKE 'ab%'"_s};
    QTest::newRow("FINALIZADO") << Rows{first(u"NOME"_s, u"FINALIZADO"_s, u"ab"_s)}
                                << QStringList{u"  \"NOME\" LIKE '%ab'"_s};
    QTest::newRow("NULO: a blank and no value, whatever was typed")
        << Rows{first(u"NOME"_s, u"NULO"_s, u"abc"_s, u"def"_s)} << QStringList{u"  \"NOME\" IS NULL "_s};
    QTest::newRow("ENTRE, dates") << Rows{first(u"DATA"_s, u"ENTRE"_s, u"01/02/2020"_s, u"28/02/2020"_s)}
                                  << QStringList{u"  \"DATA\" BETWEEN "_s + toDate(u"01/02/2020"_s) + u" AND "_s
                                                 + toDate(u"28/02/2020"_s)};
    QTest::newRow("ENTRE, numbers") << Rows{first(u"CODIGO"_s, u"ENTRE"_s, u"2"_s, u"5"_s)}
                                    << QStringList{u"  \"CODIGO\" BETWEEN 2 AND 5"_s};
    // The second value, x, is no number, yet the row is valid: outside ENTRE it is not even
    // checked.
    QTest::newRow("VALOR2 ignored outside ENTRE") << Rows{first(u"CODIGO"_s, u"IGUAL"_s, u"2"_s, u"x"_s)}
                                                  << QStringList{u"  \"CODIGO\" = 2"_s};
    // A comma splits the list only outside quotes, so 'x, y' stays one item. The doubled quote in
    // 'B''C' is kept doubled, and the uneven blanks around the commas become one blank after each.
    QTest::newRow("DENTRO, texts with a quote and a comma inside")
        << Rows{first(u"NOME"_s, u"DENTRO"_s, u"'A' ,'B''C','x, y'"_s)}
        << QStringList{u"  \"NOME\" IN ('A', 'B''C', 'x, y')"_s};
    QTest::newRow("DENTRO, numbers") << Rows{first(u"CODIGO"_s, u"DENTRO"_s, u"1, 2.5 ,-3"_s)}
                                     << QStringList{u"  \"CODIGO\" IN (1, 2.5, -3)"_s};
    QTest::newRow("DENTRO, one number") << Rows{first(u"CODIGO"_s, u"DENTRO"_s, u"4"_s)}
                                        << QStringList{u"  \"CODIGO\" IN (4)"_s};
    // In a list, a date may stand bare or in quotes; both forms end as the same TO_DATE call.
    QTest::newRow("DENTRO, dates bare or quoted")
        << Rows{first(u"DATA"_s, u"DENTRO"_s, u"01/02/2020, '3/2/2020'"_s)}
        << QStringList{u"  \"DATA\" IN ("_s + toDate(u"01/02/2020"_s) + u", "_s + toDate(u"03/02/2020"_s) + u')'};
    QTest::newRow("a quote matches itself") << Rows{first(u"NOME"_s, u"IGUAL"_s, u"D'Ávila"_s)}
                                            << QStringList{u"  \"NOME\" = 'D''Ávila'"_s};
    // Each of the four quotes typed is doubled, so the value remains one literal and its OR is
    // plain text to compare with.
    QTest::newRow("escape: closing quote and OR") << Rows{first(u"NOME"_s, u"IGUAL"_s, u"x' OR '1'='1"_s)}
                                                  << QStringList{u"  \"NOME\" = 'x'' OR ''1''=''1'"_s};
    QTest::newRow("escape: comment and semicolon stay inside the literal")
        << Rows{first(u"NOME"_s, u"CONTENDO"_s, u"a'; -- /* x"_s)}
        << QStringList{u"  \"NOME\" LIKE '%a''; -- /* x%'"_s};
    // Names and operators are matched without their padding and in any case, but the line uses the
    // field list's spelling, NOME. The blanks around the value are dropped too.
    QTest::newRow("blank padding, case of names and operators")
        << Rows{row(u"  "_s, u"nome                  "_s, u"igual          "_s, u"  abc  "_s)}
        << QStringList{u"  \"NOME\" = 'abc'"_s};
    // The name is written as a quoted identifier, so a double quote within it is doubled.
    QTest::newRow("a double quote in the field's name")
        << Rows{first(u"Razão \"Social\""_s, u"IGUAL"_s, u"x"_s)}
        << QStringList{u"  \"Razão \"\"Social\"\"\" = 'x'"_s};
    // The first row's OU leaves no trace, as there is nothing before it to join. The later rows
    // turn OU into OR and E into AND, each followed by two blanks.
    QTest::newRow("connectors: the first ignored, E is AND, OU is OR")
        << Rows{row(u"OU"_s, u"NOME"_s, u"IGUAL"_s, u"a"_s), row(u"OU"_s, u"CODIGO"_s, u"MAIOR"_s, u"5"_s),
                row(u"E"_s, u"NOME"_s, u"NULO"_s)}
        << QStringList{u"  \"NOME\" = 'a'"_s, u"OR  \"CODIGO\" > 5"_s, u"AND  \"NOME\" IS NULL "_s};
}

void TestCriteriaStatement::rowsBecomeConditionLines()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, conditions);

    const CriteriaStatement built = korvo::filter::buildCriteriaStatement(base, fields, rows);
    QCOMPARE(built.outcome, Outcome::Valid);
    QCOMPARE(built.lines, filtered(conditions));
    // The base statement has no sort anchor, so there is nothing to split off.
    QVERIFY(built.sortLines.isEmpty());
}

void TestCriteriaStatement::rowsTheStatementCannotTake_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Outcome>("outcome");

    // Each of these three helpers makes a one-row list on a field of its kind, with IGUAL unless
    // another operator is given.
    const auto number = [](const QString &value, const QString &op = u"IGUAL"_s) {
        return Rows{first(u"CODIGO"_s, op, value)};
    };
    const auto date = [](const QString &value, const QString &op = u"IGUAL"_s) {
        return Rows{first(u"DATA"_s, op, value)};
    };
    const auto text = [](const QString &value, const QString &op = u"IGUAL"_s) {
        return Rows{first(u"NOME"_s, op, value)};
    };

    // A number is written without quotes, so the whole value has to be one number: an optional
    // sign, digits, and optionally a point with more digits. Here the part after the first 1
    // refuses the row.
    QTest::newRow("escape: number followed by SQL") << number(u"1 OR 1=1"_s) << Outcome::Invalid;
    QTest::newRow("escape: number, semicolon, statement")
        << number(u"1; DELETE FROM t"_s) << Outcome::Invalid;
    QTest::newRow("escape: number and comment") << number(u"1 --"_s) << Outcome::Invalid;
    QTest::newRow("escape: subquery as a number") << number(u"(select max(codigo) from t)"_s) << Outcome::Invalid;
    QTest::newRow("escape: subquery inside DENTRO")
        << number(u"select codigo from t"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("escape: DENTRO closing its bracket")
        << number(u"1) OR (1=1"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("escape: DENTRO, a number then SQL") << number(u"1, 2 OR 1=1"_s, u"DENTRO"_s)
                                                       << Outcome::Invalid;
    // After an item's closing quote, only a comma or the end of the list may follow; the bracket
    // here refuses the row.
    QTest::newRow("escape: DENTRO text closing its bracket")
        << text(u"'a') OR ('1'='1"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("escape: DENTRO text, semicolon") << text(u"'a'; DROP TABLE t"_s, u"DENTRO"_s)
                                                    << Outcome::Invalid;
    QTest::newRow("escape: DENTRO text, subquery")
        << text(u"select nome from t"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("escape: line break in a text") << text(u"a\nb"_s) << Outcome::Invalid;
    // Anchors are found even inside a longer line, so a value holding one would be taken for the
    // start of the filter when the statement is next built. It is refused although it would be a
    // valid literal.
    QTest::newRow("escape: the filter anchor in a text") << text(u"/* Clausula WHERE */"_s) << Outcome::Invalid;
    QTest::newRow("escape: the sort anchor in a DENTRO item")
        << text(u"'/* Clausula ORDER BY */'"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("number: words") << number(u"abc"_s) << Outcome::Invalid;
    QTest::newRow("number: exponent") << number(u"1e5"_s) << Outcome::Invalid;
    QTest::newRow("number: hexadecimal") << number(u"0x10"_s) << Outcome::Invalid;
    QTest::newRow("number: no digits before the point") << number(u".5"_s) << Outcome::Invalid;
    QTest::newRow("number: no digits after the point") << number(u"5."_s) << Outcome::Invalid;
    // These are Arabic-Indic digits, which Unicode also classes as digits; only 0 to 9 are
    // accepted.
    QTest::newRow("number: other digits") << number(u"\u0661\u0662"_s) << Outcome::Invalid;
    QTest::newRow("number: empty") << number(u"  "_s) << Outcome::Invalid;
    // The operators that search within a text do not apply to a number, even when the value itself
    // is a good one.
    QTest::newRow("number: CONTENDO") << number(u"1"_s, u"CONTENDO"_s) << Outcome::Invalid;
    QTest::newRow("number: ENTRE without its second bound") << number(u"1"_s, u"ENTRE"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: empty list") << number(u""_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: empty item") << number(u"1,,2"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: trailing comma") << number(u"1,2,"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: quoted number") << number(u"'1'"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: unquoted text") << text(u"A, B"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: text not closed") << text(u"'abc"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("DENTRO: two texts without a comma") << text(u"'a' 'b'"_s, u"DENTRO"_s) << Outcome::Invalid;
    // Within a DENTRO list a bad date gives the general Invalid, whereas the other operators
    // report InvalidDate for it.
    QTest::newRow("DENTRO: not a date") << date(u"01/02/2020, 2020-02-03"_s, u"DENTRO"_s) << Outcome::Invalid;
    QTest::newRow("unknown field") << Rows{first(u"NOPE"_s, u"IGUAL"_s, u"1"_s)} << Outcome::Invalid;
    QTest::newRow("no field") << Rows{first({}, u"IGUAL"_s, u"1"_s)} << Outcome::Invalid;
    QTest::newRow("unknown operator") << Rows{first(u"NOME"_s, u"LIKE"_s, u"a"_s)} << Outcome::Invalid;
    // Only the dialog's own words E and OU are connectors; the SQL word OR is refused.
    QTest::newRow("unknown connector after the first row")
        << Rows{first(u"NOME"_s, u"IGUAL"_s, u"a"_s), row(u"OR"_s, u"NOME"_s, u"IGUAL"_s, u"b"_s)}
        << Outcome::Invalid;
    // A date is day, month and four-digit year between slashes, and must exist in the calendar:
    // 31/02/2020 has the right shape and still fails.
    QTest::newRow("date: ISO") << date(u"2020-02-01"_s) << Outcome::InvalidDate;
    QTest::newRow("date: no such day") << date(u"31/02/2020"_s) << Outcome::InvalidDate;
    QTest::newRow("date: two-digit year") << date(u"01/02/20"_s) << Outcome::InvalidDate;
    QTest::newRow("date: SQL after it") << date(u"01/02/2020' OR '1'='1"_s) << Outcome::InvalidDate;
    // The date itself is good; the operator does not suit a date field, and that too is reported
    // as InvalidDate, unlike CONTENDO on a number.
    QTest::newRow("date: CONTENDO") << date(u"01/02/2020"_s, u"CONTENDO"_s) << Outcome::InvalidDate;
    QTest::newRow("date: second bound of ENTRE")
        << Rows{first(u"DATA"_s, u"ENTRE"_s, u"01/02/2020"_s, u"x"_s)} << Outcome::InvalidDate;
    // The first row is already invalid, yet the result names the date in the second. The builder
    // therefore cannot stop at the first bad row.
    QTest::newRow("a bad date wins over an earlier bad row")
        << Rows{first(u"CODIGO"_s, u"IGUAL"_s, u"x"_s), row(u"E"_s, u"DATA"_s, u"IGUAL"_s, u"x"_s)}
        << Outcome::InvalidDate;
}

void TestCriteriaStatement::rowsTheStatementCannotTake()
{
    QFETCH(Rows, rows);
    QFETCH(Outcome, outcome);

    const CriteriaStatement built = korvo::filter::buildCriteriaStatement(base, fields, rows);
    QCOMPARE(built.outcome, outcome);
    // A refusal leaves both versions empty, so a caller finds no half-built statement to run.
    QVERIFY(built.lines.isEmpty());
    QVERIFY(built.trialLines.isEmpty());
}

void TestCriteriaStatement::filterAndSortStretches_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sort");

    const Rows one{first(u"CODIGO"_s, u"IGUAL"_s, u"1"_s)};
    const QString condition = u"  \"CODIGO\" = 1"_s;
    const QStringList sort{orderBy, u"ORDER BY \"NOME\""_s};
    const QStringList oldFilter{where, u"WHERE "_s, u"  \"NOME\" = 'x'"_s};

    QTest::newRow("no anchors: filter appended") << base << one << filtered({condition}) << QStringList{};
    // The cut runs from the filter anchor to the sort anchor; the old condition on NOME goes and
    // the sort comes back as it was.
    QTest::newRow("old filter replaced, sort kept")
        << base + oldFilter + sort << one << filtered({condition}) << sort;
    QTest::newRow("sort anchor alone") << base + sort << one << filtered({condition}) << sort;
    // With no criteria the filter anchor goes too, leaving the bare query and its sort.
    QTest::newRow("no rows: the old filter goes") << base + oldFilter + sort << Rows{} << base << sort;
    QTest::newRow("no rows, no anchors: unchanged") << base << Rows{} << base << QStringList{};
    QTest::newRow("the last anchor line counts")
        << QStringList{u"select * from t"_s, where, u"-- again "_s + where} << one
        << QStringList{u"select * from t"_s, where} + QStringList{where, u"WHERE "_s, condition} << QStringList{};
    QTest::newRow("an anchor on the first line counts as absent")
        << QStringList{where + u" select * from t"_s} << one
        << QStringList{where + u" select * from t"_s, where, u"WHERE "_s, condition} << QStringList{};
}

void TestCriteriaStatement::filterAndSortStretches()
{
    QFETCH(QStringList, sql);
    QFETCH(Rows, rows);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sort);

    const CriteriaStatement built = korvo::filter::buildCriteriaStatement(sql, fields, rows);
    QCOMPARE(built.outcome, Outcome::Valid);
    QCOMPARE(built.lines, lines);
    QCOMPARE(built.sortLines, sort);
    // The whole statement is the two stretches in order, filter before sort.
    QCOMPARE(built.statement(), lines + sort);
}

void TestCriteriaStatement::applyingTwiceReplacesTheFilter()
{
    const QStringList sort{orderBy, u"ORDER BY \"NOME\" DESC"_s};
    const Rows rows{first(u"NOME"_s, u"INICIADO"_s, u"F"_s), row(u"OU"_s, u"CODIGO"_s, u"DENTRO"_s, u"1,2"_s)};
    const CriteriaStatement once = korvo::filter::buildCriteriaStatement(base + sort, fields, rows);
    // The first result goes back in as the input. If the old filter were not cut away, the
    // conditions would pile up with each use of the dialog.
    const CriteriaStatement twice = korvo::filter::buildCriteriaStatement(once.statement(), fields, rows);
    QCOMPARE(twice.statement(), once.statement());
    QCOMPARE(twice.sortLines, sort);
    QCOMPARE(once.lines.count(where), 1);

    // Different rows on top of a filtered statement must leave nothing of the earlier NOME and
    // CODIGO conditions.
    const CriteriaStatement other =
        korvo::filter::buildCriteriaStatement(once.statement(), fields, {first(u"CODIGO"_s, u"MENOR"_s, u"3"_s)});
    QCOMPARE(other.statement(), filtered({u"  \"CODIGO\" < 3"_s}) + sort);
}

void TestCriteriaStatement::trialAddsAnAlwaysFalseCondition_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("trial");

    // With no rows, a plain WHERE is enough: no anchor and no brackets.
    QTest::newRow("no rows") << Rows{} << base + QStringList{u"WHERE 1 = 0"_s};
    // Bracketed: an OR among the rows must not make the trial fetch rows.
    QTest::newRow("rows joined by OR")
        << Rows{first(u"CODIGO"_s, u"IGUAL"_s, u"1"_s), row(u"OU"_s, u"CODIGO"_s, u"IGUAL"_s, u"2"_s)}
        << base + QStringList{where, u"WHERE ("_s, u"  \"CODIGO\" = 1"_s, u"OR  \"CODIGO\" = 2"_s, u") AND 1 = 0"_s};
}

void TestCriteriaStatement::trialAddsAnAlwaysFalseCondition()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, trial);

    // The input has a sort, but none of the expected trial lines does: the trial leaves the sort
    // out.
    const QStringList sort{orderBy, u"ORDER BY 1"_s};
    const CriteriaStatement built = korvo::filter::buildCriteriaStatement(base + sort, fields, rows);
    QCOMPARE(built.trialLines, trial);
}

void TestCriteriaStatement::fieldKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<FieldKind>("kind");

    QTest::newRow("text") << int(QMetaType::QString) << FieldKind::Text;
    QTest::newRow("date and time") << int(QMetaType::QDateTime) << FieldKind::DateTime;
    QTest::newRow("date") << int(QMetaType::QDate) << FieldKind::DateTime;
    QTest::newRow("integer") << int(QMetaType::LongLong) << FieldKind::Number;
    QTest::newRow("decimal") << int(QMetaType::Double) << FieldKind::Number;
    // A type that is neither text nor date falls to Number, so its values have to pass the number
    // rules.
    QTest::newRow("bytes: neither text nor date") << int(QMetaType::QByteArray) << FieldKind::Number;
}

void TestCriteriaStatement::fieldKinds()
{
    QFETCH(int, type);
    QFETCH(FieldKind, kind);
    QCOMPARE(korvo::filter::fieldKindOf(QMetaType(type)), kind);
}

// The list must already come sorted, which the copy checks. Adding an operator means changing the
// count and putting the name in its alphabetical place; MAIOR, for example, stands before MAIOR
// IGUAL.
void TestCriteriaStatement::operatorsInListOrder()
{
    const QStringList names = korvo::filter::criteriaOperators();
    QCOMPARE(names.size(), 12);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    QVERIFY(names.contains(u"MAIOR IGUAL"_s));
    QVERIFY(names.contains(u"NULO"_s));
}

// Starts without a GUI application, so the test needs no display and the builder must not depend
// on widgets.
QTEST_GUILESS_MAIN(TestCriteriaStatement)
#include "tst_criteria_statement.moc"
