// The JSON writer: each kind rendered one way, column names matched
// without regard to case, blank, empty and missing sources written as null.

#include "contracts/json/JsonTables.h"
#include "contracts/json/JsonWriter.h"
#include "contracts/json/UMapeamentoDadosParaJSON.h"
#include "contracts/json/U_MapeamentoDadosPlugBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace contracts::json;

// Checks the conversion of database values to JSON on two levels. The data-driven tests pass
// single values through jsonValue and expect either a rendered value or a JsonMappingError. The
// later tests build a DataRow and send it through a mapping table with toJson, toJsonText or
// jsonFields, which must agree on fields and values. The tables are built once for the whole
// class, since the tests just read them. The macro here lets the kind travel as a column of test
// data.
Q_DECLARE_METATYPE(TJSONTipoCampo)

namespace {

// Day and month differ, so swapping them shows: "01/03/2026" must become 2026-03-01, while a
// month-first reading would give 2026-01-03.
const QDate kDay(2026, 3, 1);
// Hour, minute and second have one digit each, which makes a missing leading zero visible. kDay
// has to be defined first, as initialization follows the order in the file.
const QDateTime kMoment(kDay, QTime(8, 5, 9));

// Wraps the value in an array because a QJsonDocument holds an array or an object at the top, not
// a bare value. This is why the expected texts have brackets, as in "[12]".
QString compactJson(const QJsonValue &v)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

// Stands in for a database record (QSqlRecord has the same three calls).
struct FakeRecord
{
    // Parallel to values: index i in both lists describes one column, so the two must have the
    // same length. The count is taken from the names.
    QStringList names;
    QVariantList values;
    int count() const { return int(names.size()); }
    QString fieldName(int i) const { return names.at(i); }
    QVariant value(int i) const { return values.at(i); }
};

} // namespace

class TestJsonWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, unlike init. A test added here that changes or releases a
    // table would affect those after it.
    void initTestCase() { buildAllTables(); }
    void cleanupTestCase() { freeAllTables(); }

    // Pairs an input with its exact compact JSON, so the type is checked along with the value: a
    // number written as text would show quotes.
    void kinds_data()
    {
        QTest::addColumn<TJSONTipoCampo>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("json");   // the value as compact JSON, inside [ ]

        using K = TJSONTipoCampo;
        QTest::newRow("text") << K::tpString << QVariant(QStringLiteral("Fazenda São João")) << "[\"Fazenda São João\"]";
        QTest::newRow("text from a date") << K::tpString << QVariant(kDay) << "[\"2026-03-01\"]";
        QTest::newRow("text from a date-time") << K::tpString << QVariant(kMoment) << "[\"2026-03-01T08:05:09\"]";
        QTest::newRow("text from a number") << K::tpString << QVariant(12.5) << "[\"12.5\"]";
        QTest::newRow("text from a whole number") << K::tpString << QVariant(42) << "[\"42\"]";
        QTest::newRow("integer") << K::tpInteger << QVariant(12) << "[12]";
        QTest::newRow("integer from text") << K::tpInteger << QVariant(QStringLiteral(" 12 ")) << "[12]";
        // A decimal is accepted as an integer if it has no fraction; 1.5 appears among the
        // refusals.
        QTest::newRow("integer from a whole decimal") << K::tpInteger << QVariant(12.0) << "[12]";
        // Beyond the 32-bit range but below 2 to the power 53, so a double can still hold it
        // exactly.
        QTest::newRow("large integer") << K::tpInteger << QVariant(qint64(9007199254740)) << "[9007199254740]";
        QTest::newRow("numeric") << K::tpNumeric << QVariant(12.345) << "[12.345]";
        QTest::newRow("numeric from text with comma") << K::tpNumeric << QVariant(QStringLiteral("12,5")) << "[12.5]";
        QTest::newRow("numeric from whole number") << K::tpNumeric << QVariant(7) << "[7]";
        QTest::newRow("money") << K::tpMoney << QVariant(10.5) << "[10.5]";
        // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value
        // to cents would give 2.67. The expected 2.68 follows the decimal digits.
        QTest::newRow("money rounds half up") << K::tpMoney << QVariant(2.675) << "[2.68]";
        // The half moves away from zero, so the negative amount mirrors the positive one; rounding
        // towards the larger number would give -2.67.
        QTest::newRow("money rounds half away from zero") << K::tpMoney << QVariant(-2.675) << "[-2.68]";
        QTest::newRow("money rounds down") << K::tpMoney << QVariant(1.004) << "[1]";
        QTest::newRow("money from text") << K::tpMoney << QVariant(QStringLiteral("1234.565")) << "[1234.57]";
        QTest::newRow("money of a cent") << K::tpMoney << QVariant(0.005) << "[0.01]";
        QTest::newRow("Boolean") << K::tpBoolean << QVariant(true) << "[true]";
        QTest::newRow("Boolean from 0") << K::tpBoolean << QVariant(0) << "[false]";
        QTest::newRow("Boolean from 1") << K::tpBoolean << QVariant(1) << "[true]";
        QTest::newRow("Boolean from S") << K::tpBoolean << QVariant(QStringLiteral("S")) << "[true]";
        QTest::newRow("Boolean from n") << K::tpBoolean << QVariant(QStringLiteral("n")) << "[false]";
        QTest::newRow("Boolean from false") << K::tpBoolean << QVariant(QStringLiteral("FALSE")) << "[false]";
        QTest::newRow("date") << K::tpDate << QVariant(kDay) << "[\"2026-03-01\"]";
        // One minute before midnight still gives the same day, as the time is cut off and not
        // rounded.
        QTest::newRow("date from a date-time") << K::tpDate << QVariant(QDateTime(kDay, QTime(23, 59))) << "[\"2026-03-01\"]";
        QTest::newRow("date from ISO text") << K::tpDate << QVariant(QStringLiteral("2026-03-01")) << "[\"2026-03-01\"]";
        QTest::newRow("date from dd/mm/yyyy text") << K::tpDate << QVariant(QStringLiteral("01/03/2026")) << "[\"2026-03-01\"]";
        QTest::newRow("date-time") << K::tpDateTime << QVariant(kMoment) << "[\"2026-03-01T08:05:09\"]";
        QTest::newRow("date-time from a date") << K::tpDateTime << QVariant(kDay) << "[\"2026-03-01T00:00:00\"]";
        // This null has a type and the integer row below uses a QVariant without one. Both must
        // become null, not an empty text or a zero.
        QTest::newRow("null text") << K::tpString << QVariant(QMetaType(QMetaType::QString)) << "[null]";
        QTest::newRow("null integer") << K::tpInteger << QVariant() << "[null]";
        QTest::newRow("null money") << K::tpMoney << QVariant(QMetaType(QMetaType::Double)) << "[null]";
        QTest::newRow("null date") << K::tpDate << QVariant(QMetaType(QMetaType::QDate)) << "[null]";
    }

    // The name "f" is passed because jsonValue takes a field name; it does not appear in the
    // expected output.
    void kinds()
    {
        QFETCH(TJSONTipoCampo, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, json);
        QCOMPARE(compactJson(jsonValue(kind, value, QStringLiteral("f"))), json);
    }

    // Inputs that must be rejected and not turned into a nearby value. Several would pass a loose
    // conversion: true could become 1, and 1.5 could be cut to 1.
    void refusals_data()
    {
        QTest::addColumn<TJSONTipoCampo>("kind");
        QTest::addColumn<QVariant>("value");
        using K = TJSONTipoCampo;
        QTest::newRow("integer from letters") << K::tpInteger << QVariant(QStringLiteral("abc"));
        QTest::newRow("integer from a fraction") << K::tpInteger << QVariant(1.5);
        QTest::newRow("integer from a Boolean") << K::tpInteger << QVariant(true);
        QTest::newRow("numeric from letters") << K::tpNumeric << QVariant(QStringLiteral("x1"));
        QTest::newRow("money in exponent form") << K::tpMoney << QVariant(QStringLiteral("1e3"));
        QTest::newRow("Boolean from maybe") << K::tpBoolean << QVariant(QStringLiteral("talvez"));
        // Fits the dd/mm/yyyy pattern, but February has no day 31, so a check of the pattern alone
        // is not enough.
        QTest::newRow("date that does not exist") << K::tpDate << QVariant(QStringLiteral("31/02/2026"));
        QTest::newRow("date from a number") << K::tpDate << QVariant(3);
    }

    void refusals()
    {
        QFETCH(TJSONTipoCampo, kind);
        QFETCH(QVariant, value);
        try {
            jsonValue(kind, value, QStringLiteral("in_peso"));
            // Reached if jsonValue returns normally. The macro records the failure and leaves the
            // slot, so a missing exception cannot pass as success.
            QFAIL("the value was accepted");
        } catch (const JsonMappingError &e) {
            // The message has to begin with the field name passed above, which tells a caller
            // which field of a row was at fault.
            QVERIFY2(e.message().startsWith(QStringLiteral("in_peso: ")), qPrintable(e.message()));
        }
    }

    // Also converts on the way: the date-time loses its time and the text "2" becomes the number
    // 2. Comparing whole objects means that a field made from the unmapped column OUTRA would fail
    // the test.
    void rowByTableUpperCaseColumns()
    {
        const DataRow row{{QStringLiteral("DATA_ABATE"), QDateTime(kDay, QTime(6, 0))},
                          {QStringLiteral("SEQUENCIA"), 15},
                          {QStringLiteral("CARCACA"), QStringLiteral("2")},
                          {QStringLiteral("PESO"), 131.25},
                          {QStringLiteral("ID_LOTE_ECOTRACE"), QStringLiteral("L-77")},
                          {QStringLiteral("OUTRA"), QStringLiteral("ignored")}};
        const QJsonObject expected{{QStringLiteral("in_dt_abate"), QStringLiteral("2026-03-01")},
                                   {QStringLiteral("in_nr_sequencial"), 15},
                                   {QStringLiteral("in_nr_banda"), 2},
                                   {QStringLiteral("in_peso"), 131.25},
                                   {QStringLiteral("in_nr_lote_abate"), QStringLiteral("L-77")}};
        QCOMPARE(toJson(*MapaPesagemCarcacaLote, row), expected);
        // The table without the lot writes no lot field.
        QVERIFY(!toJson(*MapaPesagemCarcaca, row).contains(QStringLiteral("in_nr_lote_abate")));
    }

    // QJsonObject sorts its keys, so the object form cannot show the order of a table. The order
    // is therefore checked on the text and on the list from jsonFields.
    void textKeepsTheTableOrder()
    {
        const DataRow row{{QStringLiteral("DATA_ABATE"), QDateTime(kDay, QTime(6, 0))},
                          {QStringLiteral("SEQUENCIA"), 15},
                          {QStringLiteral("CARCACA"), QStringLiteral("2")},
                          {QStringLiteral("PESO"), 131.25},
                          {QStringLiteral("ID_LOTE_ECOTRACE"), QStringLiteral("L-\"77\"\\")}};
        const QByteArray ordered = "{\"in_dt_abate\":\"2026-03-01\",\"in_nr_sequencial\":15,\"in_nr_banda\":2,"
                                   "\"in_peso\":131.25,\"in_nr_lote_abate\":\"L-\\\"77\\\"\\\\\"}";
        QCOMPARE(toJsonText(*MapaPesagemCarcacaLote, row), ordered);

        // Every table: the text's fields in the table's own order, each with
        // the value of the object form.
        for (const NamedTable &named : allTables()) {
            const TMapeamento &table = *named.table;
            const QByteArray text = toJsonText(table, row);
            QJsonParseError error{};
            const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(named.name));
            // Compares content without regard to order; the position of the fields is examined
            // below.
            QCOMPARE(parsed.object(), toJson(table, row));
            QStringList expected;
            for (int i = 0; i < table.count(); ++i) {
                const QString api = table.mapping(i).NomeColunaAPI();
                // The field takes the JSON name of the mapping, or the key when both names are
                // empty. NUMERO_CAR gives faz_num_car, while the mapping under ContaNumero has no
                // names and gives ContaNumero.
                const QString field = api.isEmpty() && table.mapping(i).NomeColunaDataSet().isEmpty()
                                          ? table.key(i) : api;
                // A field name that occurs twice is expected once, at its first place.
                if (!expected.contains(field))
                    expected << field;
            }
            QStringList written;
            for (const auto &[name, value] : jsonFields(table, row))
                written << name;
            QCOMPARE(written, expected);
            qsizetype at = 0;
            for (const QString &name : std::as_const(written)) {
                // The search starts at the previous hit, so a field out of order is not found and
                // gives -1, which is less than at. The quotes and colon belong to the search text:
                // without them TituloCodDesconto would also match the start of TituloCodDesconto2.
                const qsizetype next = text.indexOf(QByteArray('"' + name.toUtf8() + "\":"), at);
                QVERIFY2(next >= at, qPrintable(named.name + u' ' + name));
                at = next;
            }
        }
    }

    // The reverse of the upper-case test: this table has lower-case keys, and the row mixes upper
    // and mixed case.
    void lowerCaseTableMatchesUpperCaseColumns()
    {
        const DataRow row{{QStringLiteral("DT_ABATE"), kDay},
                          {QStringLiteral("NR_SEQUENCIAL"), 3},
                          {QStringLiteral("Nr_Lote_Abate"), QStringLiteral("9")},
                          {QStringLiteral("NR_LADO"), 1}};
        const QJsonObject o = toJson(*MapaLadoCarcaca, row);
        QCOMPARE(o.value(QStringLiteral("in_dt_abate")).toString(), QStringLiteral("2026-03-01"));
        QCOMPARE(o.value(QStringLiteral("in_nr_sequencial")).toInteger(), 3);
        QCOMPARE(o.value(QStringLiteral("in_nr_lote_abate")).toString(), QStringLiteral("9"));
        QCOMPARE(o.value(QStringLiteral("in_nr_lado")).toInteger(), 1);
    }

    void blankEmptyAndMissingSourcesAreNull()
    {
        // A row that even has columns named " " and "" must not feed them.
        DataRow row{{QStringLiteral(" "), QStringLiteral("x")}, {QString(), QStringLiteral("y")},
                    {QStringLiteral("NIRF"), QStringLiteral("123")}};
        const QJsonObject escala = toJson(*MapaEscalaAbate, row);
        // An entry without a source still yields a field, so the object has as many fields as the
        // table has entries.
        QCOMPARE(escala.size(), 36);
        // QJsonObject returns an undefined value for an absent name, and isNull is false for that.
        // The check therefore proves that the field is present and holds null.
        for (const char *field : {"faz_num_lar_lau", "faz_num_licenca_ambiental", "faz_num_licenca_operacao",
                                  "faz_num_sisbov", "dt_alteracao_escala"})
            QVERIFY2(escala.value(QLatin1String(field)).isNull(), field);
        QCOMPARE(escala.value(QStringLiteral("faz_num_nirf")).toString(), QStringLiteral("123"));
        QVERIFY(escala.value(QStringLiteral("nr_op")).isNull());   // column absent from the row
        const QJsonObject titulo = toJson(*MapaTituloBoleto, row);
        QCOMPARE(titulo.size(), 58);
        QVERIFY(titulo.value(QStringLiteral("TituloCodDesconto")).isNull());
        QVERIFY(titulo.value(QStringLiteral("TituloTipoCobranca")).isNull());
    }

    // The key serves as both column to look up and field to write. CONTAAGENCIA in the row feeds
    // ContaAgencia, and the output keeps the spelling of the table.
    void tablesKeyedByJsonName()
    {
        const DataRow row{{QStringLiteral("CONTAAGENCIA"), QStringLiteral("0001")},
                          {QStringLiteral("ContaValidacaoAtiva"), 1},
                          {QStringLiteral("CONTAIMPRESSAOATUALIZADA"), QStringLiteral("N")}};
        const QJsonObject o = toJson(*MapaContaBoleto, row);
        QCOMPARE(o.size(), 10);
        QCOMPARE(o.value(QStringLiteral("ContaAgencia")).toString(), QStringLiteral("0001"));
        // Compared as a JSON value, so the number 1 passed through unchanged would not equal true.
        QCOMPARE(o.value(QStringLiteral("ContaValidacaoAtiva")), QJsonValue(true));
        QCOMPARE(o.value(QStringLiteral("ContaImpressaoAtualizada")), QJsonValue(false));
        QVERIFY(o.value(QStringLiteral("ContaNumero")).isNull());
    }

    void moneyInTheBoleto()
    {
        const DataRow row{{QStringLiteral("VALOR"), 1500.0}, {QStringLiteral("DATA_VENCIMENTO"), kDay}};
        const QJsonObject o = toJson(*MapaTituloBoleto, row);
        QCOMPARE(o.value(QStringLiteral("TituloValor")).toDouble(), 1500.0);
        // This column has the text kind in the table, so the date takes the route of text from a
        // date and still comes out in ISO form.
        QCOMPARE(o.value(QStringLiteral("TituloDataVencimento")).toString(), QStringLiteral("2026-03-01"));
    }

    // Fills a row through count, fieldName and value of the record. The integer 1 under SERIE
    // becomes the text "1" by the kind of its entry, and the column the record lacks gives null.
    void rowFromARecord()
    {
        FakeRecord rec{{QStringLiteral("CHAVE_ACESSO"), QStringLiteral("SERIE")},
                       {QStringLiteral("3526"), 1}};
        const QJsonObject o = toJson(*MapaNotaFiscalProdutor, DataRow::fromRecord(rec));
        QCOMPARE(o.value(QStringLiteral("chave")).toString(), QStringLiteral("3526"));
        QCOMPARE(o.value(QStringLiteral("serie")).toString(), QStringLiteral("1"));
        QVERIFY(o.value(QStringLiteral("numero")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
