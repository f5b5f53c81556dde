#include "data/U_FuncoesBanco.h"
#include "hostdb/testing/TempHostDb.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(QList<QVariantList>)

namespace {

// The module's connection over a fresh host database, as after DBSync.
struct Fixture
{
    hostdb::TempHostDb host{hostdb::TempHostDb::Data::Empty};
    korvo::Database database;

    Fixture()
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.attach(host.driver());
    }

    QList<hostdb::ObservedStatement> sent(const QString &containing) const
    {
        QList<hostdb::ObservedStatement> found;
        for (const auto &s : host.statements())
            if (s.text.contains(containing, Qt::CaseInsensitive))
                found << s;
        return found;
    }
};

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestFuncoesBanco : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void nomeEmpresa_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("queried");
        QTest::newRow("zero is every company") << 0.0 << "<Todas>" << false;
        QTest::newRow("negative is every company") << -3.0 << "<Todas>" << false;
        QTest::newRow("only a to z raised") << 77.0 << "FRIGORíFICO SãO JOãO LTDA" << true;
        QTest::newRow("unknown company") << 78.0 << "" << true;
    }

    void nomeEmpresa()
    {
        QFETCH(double, codigo);
        QFETCH(QString, expected);
        QFETCH(bool, queried);
        f->host.exec(QStringLiteral("INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                    "VALUES (77, 'Frigorífico São João ltda')"));
        f->host.clearStatements();
        QCOMPARE(NomeEmpresa(codigo), expected);
        const auto sent = f->sent(QStringLiteral("KORVO_FIS.EMPRESA"));
        QCOMPARE(sent.size(), queried ? 1 : 0);
        if (queried) {
            const QVariant bound = sent.first().binds.value(QStringLiteral("empresa"));
            QCOMPARE(bound.metaType().id(), int(QMetaType::Double));
            QCOMPARE(bound.toDouble(), codigo);
        }
    }

    void logotipoEmpresa_data()
    {
        QTest::addColumn<int>("sessionCompany");
        QTest::addColumn<QByteArray>("logo");      // stored for company 10
        QTest::addColumn<QSize>("expected");       // invalid: no image
        QTest::newRow("valid picture") << 10 << pngOf(QSize(64, 32)) << QSize(64, 32);
        QTest::newRow("no logo") << 10 << QByteArray() << QSize();
        QTest::newRow("not a picture") << 10 << QByteArray("not an image at all") << QSize();
        QTest::newRow("another company") << 11 << pngOf(QSize(8, 8)) << QSize();
    }

    void logotipoEmpresa()
    {
        QFETCH(int, sessionCompany);
        QFETCH(QByteArray, logo);
        QFETCH(QSize, expected);
        f->host.exec(QStringLiteral("INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) "
                                    "VALUES (10, 'Com logo', :logo)"),
                     {{QStringLiteral("logo"), logo.isEmpty() ? QVariant() : QVariant(logo)}});
        f->host.exec(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:e); END;"),
                     {{QStringLiteral("e"), double(sessionCompany)}});
        const QImage image = LogotipoEmpresa();
        QCOMPARE(image.isNull(), !expected.isValid());
        if (expected.isValid())
            QCOMPARE(image.size(), expected);
    }

    void logotipoEmpresaSwallowsErrors()
    {
        f->database.detach();   // nothing to run on: the query fails
        QVERIFY(LogotipoEmpresa().isNull());
    }

    void buscaValor_data()
    {
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QVariant>("chave");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariant>("bound");
        // A date's text against the NUMBER key is no number: Oracle refuses it.
        QTest::addColumn<QString>("refusal");

        const QString base = QStringLiteral("SELECT %1 FROM KORVO_PEC.TB_RACA WHERE ID_TB_RACA = :1");
        QTest::newRow("found by number")
            << "DESCRICAO" << "" << QVariant(901) << QVariant(QStringLiteral("Nelore"))
            << base.arg(QStringLiteral("DESCRICAO")) << QVariant(QStringLiteral("901"))
            << QString();
        QTest::newRow("first of several columns")
            << "CODIGO, DESCRICAO" << "" << QVariant(902.0) << QVariant(QStringLiteral("ANG"))
            << base.arg(QStringLiteral("CODIGO, DESCRICAO")) << QVariant(QStringLiteral("902"))
            << QString();
        QTest::newRow("condition on its own line")
            << "DESCRICAO" << "CODIGO = 'NEL'" << QVariant(901) << QVariant(QStringLiteral("Nelore"))
            << base.arg(QStringLiteral("DESCRICAO")) + QStringLiteral("\nAND (CODIGO = 'NEL')")
            << QVariant(QStringLiteral("901"))
            << QString();
        QTest::newRow("condition excludes the row")
            << "DESCRICAO" << "CODIGO = 'XXX'" << QVariant(901) << QVariant()
            << base.arg(QStringLiteral("DESCRICAO")) + QStringLiteral("\nAND (CODIGO = 'XXX')")
            << QVariant(QStringLiteral("901"))
            << QString();
        QTest::newRow("null key is the empty text")
            << "DESCRICAO" << "" << QVariant() << QVariant()
            << base.arg(QStringLiteral("DESCRICAO")) << QVariant(QString())
            << QString();
        QTest::newRow("date key in the short date format")
            << "DESCRICAO" << "" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QVariant()
            << base.arg(QStringLiteral("DESCRICAO")) << QVariant(QStringLiteral("05/03/2024"))
            << QStringLiteral("ORA-01722");
        QTest::newRow("date key with its time")
            << "DESCRICAO" << "" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 45, 10))) << QVariant()
            << base.arg(QStringLiteral("DESCRICAO")) << QVariant(QStringLiteral("05/03/2024 13:45:10"))
            << QStringLiteral("ORA-01722");
        QTest::newRow("large number without an exponent")
            << "DESCRICAO" << "" << QVariant(1e6) << QVariant()
            << base.arg(QStringLiteral("DESCRICAO")) << QVariant(QStringLiteral("1000000"))
            << QString();
        QTest::newRow("null column")
            << "DESCRICAO" << "" << QVariant(903) << QVariant()
            << base.arg(QStringLiteral("DESCRICAO")) << QVariant(QStringLiteral("903"))
            << QString();
        QTest::newRow("key as text")
            << "CODIGO" << "" << QVariant(QStringLiteral("902")) << QVariant(QStringLiteral("ANG"))
            << base.arg(QStringLiteral("CODIGO")) << QVariant(QStringLiteral("902"))
            << QString();
    }

    void buscaValor()
    {
        QFETCH(QString, campos);
        QFETCH(QString, condicao);
        QFETCH(QVariant, chave);
        QFETCH(QVariant, expected);
        QFETCH(QString, statement);
        QFETCH(QVariant, bound);
        QFETCH(QString, refusal);
        insertBreeds();
        f->host.clearStatements();

        QVariant result;
        QString refused;
        try {
            result = BuscaValor(QStringLiteral("KORVO_PEC.TB_RACA"), campos, QStringLiteral("ID_TB_RACA"),
                                condicao, chave);
        } catch (const korvo::DatabaseError &e) {
            refused = e.message().left(9);
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(result.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(result.toString(), expected.toString());

        const auto sent = f->sent(QStringLiteral("TB_RACA"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().text, statement);
        const QVariant key = sent.first().binds.value(QStringLiteral("1"));
        QCOMPARE(key.metaType().id(), int(QMetaType::QString));
        QCOMPARE(key.toString(), bound.toString());
    }

    void lookupErrorsPropagate_data()
    {
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QString>("condicao");
        QTest::newRow("unknown column") << "NO_SUCH_COLUMN" << "";
        QTest::newRow("invalid condition") << "DESCRICAO" << "CODIGO ==";
    }

    void lookupErrorsPropagate()
    {
        QFETCH(QString, campos);
        QFETCH(QString, condicao);
        insertBreeds();
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError,
            BuscaValor(QStringLiteral("KORVO_PEC.TB_RACA"), campos, QStringLiteral("ID_TB_RACA"), condicao, 901));
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError,
            BuscaRegistro(QStringLiteral("KORVO_PEC.TB_RACA"), campos, QStringLiteral("ID_TB_RACA"), condicao, 901));
    }

    void buscaRegistro()
    {
        insertBreeds();
        f->host.clearStatements();
        const auto found = BuscaRegistro(QStringLiteral("korvo_pec.tb_raca"), QStringLiteral("ID_TB_RACA, DESCRICAO"),
                                         QStringLiteral("ID_TB_RACA"), {}, QVariant(903));
        QVERIFY(found.has_value());
        QCOMPARE(found->count(), 2);
        QCOMPARE(found->at(0).name, QStringLiteral("ID_TB_RACA"));
        QCOMPARE(found->at(0).value, QStringLiteral("903"));
        QCOMPARE(found->at(1).name, QStringLiteral("DESCRICAO"));
        QCOMPARE(found->at(1).value, QString());       // null reads as the empty text
        QCOMPARE(found->value(QStringLiteral("id_tb_raca")), QStringLiteral("903"));
        QCOMPARE(found->indexOf(QStringLiteral("nothing")), -1);


        // The key keeps its own type.
        const auto sent = f->sent(QStringLiteral("tb_raca"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().binds.value(QStringLiteral("1")).metaType().id(), int(QMetaType::Int));

        QVERIFY(!BuscaRegistro(QStringLiteral("korvo_pec.tb_raca"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("ID_TB_RACA"), {}, QVariant(999)).has_value());

        // Values become text in the module's formats.
        const auto formatted = BuscaRegistro(
            QStringLiteral("korvo_pec.tb_raca"),
            QStringLiteral("TO_DATE('05/03/2024','dd/mm/yyyy') DIA, ID_TB_RACA * 1000000.5 GRANDE"),
            QStringLiteral("ID_TB_RACA"), {}, QVariant(903));
        QVERIFY(formatted.has_value());
        QCOMPARE(formatted->value(QStringLiteral("DIA")), QStringLiteral("05/03/2024"));
        QCOMPARE(formatted->value(QStringLiteral("GRANDE")), QStringLiteral("903000451.5"));
    }

    void empresaAtual_data()
    {
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<int>("expected");
        QTest::newRow("company 5") << QVariant(5.0) << 5;
        QTest::newRow("company 1") << QVariant(1.0) << 1;
        QTest::newRow("no company") << QVariant() << 0;
    }

    void empresaAtual()
    {
        QFETCH(QVariant, company);
        QFETCH(int, expected);
        f->host.exec(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:e); END;"),
                     {{QStringLiteral("e"), company}});
        const QVariant result = EmpresaAtual();
        QCOMPARE(result.metaType().id(), int(QMetaType::Int));
        QCOMPARE(result.toInt(), expected);
    }

    void dataHoraServidorFollowsTheServerClock()
    {
        f->host.setClockOffset(-2 * 24 * 3600);   // two days behind
        const QDateTime server = DataHoraServidor();
        QVERIFY(server.isValid());
        const qint64 behind = server.secsTo(QDateTime::currentDateTime());
        QVERIFY2(qAbs(behind - 2 * 24 * 3600) < 120, qPrintable(QString::number(behind)));
    }

    void parametrosSessaoBDE_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");     // name, c_value, n_value
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("left");             // names still in the table

        QTest::newRow("n_value order")
            << QList<QVariantList>{{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2},
                                   {QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1}}
            << "DEFAULT COMPANY=5\r\nLANGUAGE=2\r\n" << QStringList();
        QTest::newRow("every marker removed")
            << QList<QVariantList>{{QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("v"), 1}}
            << "XY=v\r\n" << QStringList();
        QTest::newRow("marker case and position matter")
            << QList<QVariantList>{{QStringLiteral("*bde*LOWER"), QStringLiteral("a"), 1},
                                   {QStringLiteral("HOST*BDE*"), QStringLiteral("b"), 2},
                                   {QStringLiteral("*BDE*X*bde*"), QStringLiteral("c"), 3}}
            << "X*bde*=c\r\n" << QStringList{QStringLiteral("*bde*LOWER"), QStringLiteral("HOST*BDE*")};
        QTest::newRow("null value")
            << QList<QVariantList>{{QStringLiteral("*BDE*SCHEMA CACHE DIR"), QVariant(), 1}}
            << "SCHEMA CACHE DIR=\r\n" << QStringList();
        QTest::newRow("no rows") << QList<QVariantList>{} << "" << QStringList();
    }

    void parametrosSessaoBDE()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QString, expected);
        QFETCH(QStringList, left);
        for (const QVariantList &row : rows)
            f->host.exec(QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                                        "values (:n, :c, :v)"),
                         {{QStringLiteral("n"), row.at(0)}, {QStringLiteral("c"), row.at(1)},
                          {QStringLiteral("v"), row.at(2)}});
        f->host.clearStatements();

        QCOMPARE(ParametrosSessaoBDE(), expected);

        QStringList remaining;
        for (const QVariantList &row : f->host.rows(QStringLiteral("select name from korvo.korvo_session order by n_value")))
            remaining << row.at(0).toString();
        QCOMPARE(remaining, left);
        // Read, then deleted on the same connection, and never committed by us.
        const auto sent = f->host.statements();
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent.at(0).text.startsWith(QStringLiteral("select * from korvo.korvo_session")));
        QVERIFY(sent.at(1).text.startsWith(QStringLiteral("delete korvo.korvo_session")));
        for (const auto &s : sent)
            QVERIFY(!s.text.contains(QStringLiteral("commit"), Qt::CaseInsensitive));

        // A second call finds nothing.
        QCOMPARE(ParametrosSessaoBDE(), QString());
    }

    void iif_data()
    {
        QTest::addColumn<QVariant>("condicao");
        QTest::addColumn<QString>("expected");   // "error" when it raises
        QTest::newRow("true") << QVariant(true) << "yes";
        QTest::newRow("false") << QVariant(false) << "no";
        QTest::newRow("non-zero int") << QVariant(-1) << "yes";
        QTest::newRow("zero int") << QVariant(0) << "no";
        QTest::newRow("fraction") << QVariant(0.25) << "yes";
        QTest::newRow("text true") << QVariant(QStringLiteral("True")) << "yes";
        QTest::newRow("text FALSE") << QVariant(QStringLiteral("FALSE")) << "no";
        QTest::newRow("numeric text") << QVariant(QStringLiteral(" 2 ")) << "yes";
        QTest::newRow("numeric text zero") << QVariant(QStringLiteral("0")) << "no";
        QTest::newRow("word") << QVariant(QStringLiteral("sim")) << "error";
        QTest::newRow("empty text") << QVariant(QString()) << "error";
        QTest::newRow("null") << QVariant() << "error";
        QTest::newRow("date-time counts its days") << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0))) << "yes";
        QTest::newRow("date-time at day zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << "no";
        QTest::newRow("an hour after day zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(1, 0))) << "yes";
    }

    void iif()
    {
        QFETCH(QVariant, condicao);
        QFETCH(QString, expected);
        const QVariant yes(QStringLiteral("yes"));
        const QVariant no(QStringLiteral("no"));
        if (expected == QLatin1String("error")) {
            QVERIFY_THROWS_EXCEPTION(korvo::ConversionError, IIF(condicao, yes, no));
            return;
        }
        QCOMPARE(IIF(condicao, yes, no).toString(), expected);
    }

private:
    void insertBreeds()
    {
        f->host.exec(QStringLiteral("INSERT INTO KORVO_PEC.TB_RACA (ID_TB_RACA, CODIGO, DESCRICAO) VALUES (901, 'NEL', 'Nelore')"));
        f->host.exec(QStringLiteral("INSERT INTO KORVO_PEC.TB_RACA (ID_TB_RACA, CODIGO, DESCRICAO) VALUES (902, 'ANG', 'Angus')"));
        f->host.exec(QStringLiteral("INSERT INTO KORVO_PEC.TB_RACA (ID_TB_RACA, CODIGO, DESCRICAO) VALUES (903, 'SRD', NULL)"));
    }
};

QTEST_MAIN(TestFuncoesBanco)
#include "tst_funcoesbanco.moc"
