// korvo-contracts as its users run it: what each command prints, in text
// and as JSON, and how it refuses what it cannot show.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Holds what one finished tool process left behind. exitCode starts at -1, a value no test
// expects, so a run that never started or never finished cannot pass for one of the tool's own
// codes 0, 1 or 2.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    // Blank lines are dropped, so the newline at the end adds no empty last entry and indexes
    // count printed lines only.
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Starts a new process for each call, so nothing carries over from one command to the next. The
// two channels are read apart, which lets refusals() check that a message went to stderr and not
// into the output.
Run run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KORVO_CONTRACTS_TOOL), args);
    Run r;
    // False means the tool could not be started or ran past 60 seconds. The untouched Run goes
    // back, and the caller's exit code comparison reports the failure.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Trims the ends and turns each run of blanks into one, so expected lines need not repeat the
// column padding, whose width depends on the longest entry.
QString simplified(const QString &line) { return line.simplified(); }

} // namespace

class TestKorvoContracts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listShowsUnitsInOrderWithCounts()
    {
        const Run r = run({QStringLiteral("list")});
        QCOMPARE(r.exitCode, 0);
        QStringList lines;
        for (const auto &l : r.lines())
            lines.append(simplified(l));
        // The order numbers have gaps (1, 3, 4, 5, 9...), so they are not row numbers. The last
        // row sums each column: ParamInfo is 187 + 2 = 189, XSInfo is 1 + 2 + 180 + 1 + 1 = 185.
        QCOMPARE(lines, (QStringList{
            QStringLiteral("order unit port types Interface DefaultSOAPAction InvokeOptions MethodInfo ParamInfo XSClass XSInfo ExternalPropName"),
            QStringLiteral("1 WS_CEP ISDMCep 1 1 0 0 0 1 1 0"),
            QStringLiteral("3 WSIntegracaoSafeTrace LeitorCarnesWS 1 1 1 0 0 0 0 0"),
            QStringLiteral("4 InvoiceCareServices1 InvoiceCareServicesSoap 1 1 1 0 0 0 2 0"),
            QStringLiteral("5 WSCargas ICargas 1 1 1 101 187 468 180 117"),
            QStringLiteral("9 WS_MDE ISDM 1 1 0 0 0 1 1 0"),
            QStringLiteral("10 U_RoterizacaoVisilogWS VisiLog_Rotas_PRO_WSSoap 1 1 1 0 0 0 0 0"),
            QStringLiteral("12 WS_PamCard WSTransacional 1 1 1 1 2 2 1 1"),
            QStringLiteral("13 U_AverbacaoSeguroATM ATMWebSvrPortType 1 1 0 0 0 0 0 0"),
            QStringLiteral("total 8 8 5 102 189 472 185 118"),
        }));
        // Columns are aligned: every count column starts at the same place.
        const QStringList raw = r.lines();
        // Measured on the raw header, since simplified() would have removed the padding under
        // test. Each later row, the total included, must have a digit right at this offset and a
        // blank just before it.
        const int at = int(raw.first().indexOf(QStringLiteral("Interface")));
        for (int i = 1; i < raw.size(); ++i)
            QVERIFY2(raw.at(i).at(at).isDigit() && raw.at(i).at(at - 1) == QLatin1Char(' '), qPrintable(raw.at(i)));
    }

    void listAsJson()
    {
        const Run r = run({QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        // Broken JSON or a missing key gives an empty array here instead of an error, so it shows
        // up as a mismatch in the order list below.
        const QJsonArray units = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("units")).toArray();
        QList<int> orders;
        for (const auto &u : units)
            orders.append(u.toObject().value(QStringLiteral("order")).toInt());
        QCOMPARE(orders, (QList<int>{1, 3, 4, 5, 9, 10, 12, 13}));
        // Index 6 is the seventh unit, the one with order 12. The comparison above has already
        // proved that eight units are there.
        const QJsonObject pam = units.at(6).toObject();
        QCOMPARE(pam.value(QStringLiteral("unit")).toString(), QStringLiteral("WS_PamCard"));
        QCOMPARE(pam.value(QStringLiteral("calls")).toObject().value(QStringLiteral("RegisterParamInfo")).toInt(), 2);
    }

    void portShowsOperationDetails()
    {
        const Run r = run({QStringLiteral("port"), QStringLiteral("WSTransacional")});
        QCOMPARE(r.exitCode, 0);
        QStringList lines;
        for (const auto &l : r.lines())
            lines.append(simplified(l));
        QVERIFY(lines.contains(QStringLiteral("guid {A6A849BF-5D18-B19D-674A-39B261FB9539}")));
        QVERIFY(lines.contains(QStringLiteral("encoding \"\"")));
        QVERIFY(lines.contains(QStringLiteral("style document")));
        // indexOf gives -1 when the line is absent. Asking for more than 0 also requires that
        // something was printed ahead of the operation.
        const int op = int(lines.indexOf(QStringLiteral("1. execute(arg0: requestTO) -> responseTO")));
        QVERIFY(op > 0);
        // mid() takes everything up to the end, so these four lines must also be the last of the
        // output. The empty action has to appear as a pair of quotes and not be left out.
        QCOMPARE(lines.mid(op + 1), (QStringList{
            QStringLiteral("action \"\""),
            QStringLiteral("method '[ReturnName=\"return\"]' flags 9"),
            QStringLiteral("param arg0 '' flags 8"),
            QStringLiteral("param return '[ArrayItemName=\"fields\"]' flags 8"),
        }));
    }

    void portAsJsonCarriesEveryOperation()
    {
        // The option stands before the command here and after it in the other tests; both places
        // must work.
        const Run r = run({QStringLiteral("--json"), QStringLiteral("port"), QStringLiteral("ATMWebSvrPortType")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("encoding")).toString(), QStringLiteral("ISO-8859-1"));
        QCOMPARE(o.value(QStringLiteral("style")).toString(), QStringLiteral("rpc"));
        const QJsonArray ops = o.value(QStringLiteral("operations")).toArray();
        QCOMPARE(ops.size(), 7);
        const QJsonObject averba = ops.at(4).toObject();
        QCOMPARE(averba.value(QStringLiteral("soapAction")).toString(), QStringLiteral("urn:ATMWebSvr#averbaATM"));
        // The 49 parameters belong to the operation itself, while paramInfo holds only registered
        // details. This port type has none, in line with the 0 under ParamInfo in the list output.
        QCOMPARE(averba.value(QStringLiteral("parameters")).toArray().size(), 49);
        QCOMPARE(averba.value(QStringLiteral("paramInfo")).toArray().size(), 0);
    }

    void typeShowsWhatTheLookUpReturns()
    {
        const Run r = run({QStringLiteral("type"), QStringLiteral("urn:ActionWebService"), QStringLiteral("CepStruct")});
        QCOMPARE(r.exitCode, 0);
        QStringList lines;
        for (const auto &l : r.lines())
            lines.append(simplified(l));
        QVERIFY(lines.contains(QStringLiteral("class WS_CEP::CepStruct")));
        QVERIFY(lines.contains(QStringLiteral("external name (none)")));
        const int head = int(lines.indexOf(QStringLiteral("member type flags item name")));
        QVERIFY(head > 0);
        // The item name column is blank for these members, so after simplified() only name, type
        // and flags remain on each line.
        QCOMPARE(lines.mid(head + 1), (QStringList{
            QStringLiteral("cod_munic WideString none"), QStringLiteral("cep WideString none"),
            QStringLiteral("endereco WideString none"), QStringLiteral("uf WideString none"),
            QStringLiteral("nome_munic WideString none"), QStringLiteral("bairro WideString none"),
        }));
    }

    void typeAsJsonKeepsNoFlagsApartFromZero()
    {
        // The namespace is asked from the tool's own roots command and passed on as the argument
        // of type, so the test holds only the key partner.pamcard and not the value behind it.
        const QString pamcard = QJsonDocument::fromJson(run({QStringLiteral("roots"), QStringLiteral("--json")}).out.toUtf8())
                                    .object().value(QStringLiteral("partner.pamcard")).toString();
        QVERIFY(!pamcard.isEmpty());
        const Run r = run({QStringLiteral("type"), pamcard,
                           QStringLiteral("requestTO"), QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray members = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("members")).toArray();
        QCOMPARE(members.size(), 2);
        QCOMPARE(members.at(1).toObject().value(QStringLiteral("flags")).toInt(), 15);
        QCOMPARE(members.at(1).toObject().value(QStringLiteral("itemName")).toString(), QStringLiteral("fields"));
        const Run cep = run({QStringLiteral("type"), QStringLiteral("urn:U_SDM"), QStringLiteral("NFeStruct"),
                             QStringLiteral("--json")});
        const QJsonArray nfe = QJsonDocument::fromJson(cep.out.toUtf8()).object().value(QStringLiteral("members")).toArray();
        QCOMPARE(nfe.size(), 14);
        // isNull() is true only for an explicit null; a missing key would be undefined and fail.
        // Reading with toInt() would give 0 in both cases and hide the difference. The size check
        // above keeps this loop from passing on an empty array.
        for (const auto &m : nfe)
            QVERIFY(m.toObject().value(QStringLiteral("flags")).isNull());
    }

    void callsAreStableForDiffing()
    {
        // Two separate processes are compared because Qt seeds its hashes anew in each one; output
        // that followed hash order could differ between them.
        const Run a = run({QStringLiteral("calls")});
        const Run b = run({QStringLiteral("calls")});
        QCOMPARE(a.exitCode, 0);
        QCOMPARE(a.out, b.out);
        const QStringList lines = a.lines();
        // One line per registration call, so this is the sum of the total row of list: 8 + 8 + 5 +
        // 102 + 189 + 472 + 185 + 118 = 1087. A change in the contract data moves both tests.
        QCOMPARE(lines.size(), 1087);
        // The first and last lines pin the order: calls begin with the unit of order 1 and end
        // with that of order 13.
        QCOMPARE(simplified(lines.first()),
                 QStringLiteral("WS_CEP RegisterInterface(\"ISDMCep\", \"urn:U_SDM-ISDMCep\", \"utf-8\", \"\", \"\")"));
        QCOMPARE(simplified(lines.last()),
                 QStringLiteral("U_AverbacaoSeguroATM RegisterDefaultSOAPAction(\"ATMWebSvrPortType\", \"urn:ATMWebSvr#%operationName%\")"));
        const QJsonArray json = QJsonDocument::fromJson(run({QStringLiteral("calls"), QStringLiteral("--json")}).out.toUtf8()).array();
        QCOMPARE(json.size(), 1087);
    }

    void mapsShowEveryEntry()
    {
        const Run r = run({QStringLiteral("maps"), QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray tables = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(tables.size(), 13);
        // Entries are summed over all tables, so one lost from any of them is noticed even while
        // the table count stays right.
        int entries = 0;
        for (const auto &t : tables)
            entries += int(t.toObject().value(QStringLiteral("entries")).toArray().size());
        QCOMPARE(entries, 182);
        const Run text = run({QStringLiteral("maps")});
        QVERIFY(text.out.contains(QStringLiteral("U_MapeamentoDadosPlugBoleto.MapaTituloBoleto (58 entries)")));
        // Values are printed in quotes so that one made of a single blank stays visible. The
        // newlines at both ends keep the pattern from matching a fragment of a longer row.
        QVERIFY(QRegularExpression(QStringLiteral("\\n\\s+7\\s+\" \"\\s+\" \"\\s+\"faz_num_lar_lau\"\\s+tpString\\n"))
                    .match(text.out).hasMatch());
    }

    void refusals_data()
    {
        // Code 2 stands for a command line that cannot be understood, code 1 for a well-formed
        // request whose name is not found.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{QStringLiteral("show")} << 2;
        QTest::newRow("port without a name") << QStringList{QStringLiteral("port")} << 2;
        QTest::newRow("unknown port type") << QStringList{QStringLiteral("port"), QStringLiteral("INada")} << 1;
        QTest::newRow("unknown type") << QStringList{QStringLiteral("type"), QStringLiteral("urn:x"), QStringLiteral("Y")} << 1;
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        // A refusal must leave stdout empty, so a script reading the output never takes a message
        // or a partial result for data.
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

// The guiless main creates a QCoreApplication, enough for QProcess and usable without a display.
QTEST_GUILESS_MAIN(TestKorvoContracts)
#include "tst_korvocontracts.moc"
