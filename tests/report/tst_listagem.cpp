#include "ReportHarness.h"

#include "framework/U_Listagem5.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridTableView.h"

#include <QHeaderView>
#include <QTest>

Q_DECLARE_METATYPE(QList<int>)

using namespace Qt::StringLiterals;

namespace {

// A statement of n text columns C1..Cn.
QString textColumns(int n)
{
    QStringList fields;
    for (int i = 1; i <= n; ++i)
        fields << QStringLiteral("'x' C%1").arg(i);
    return QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" from dual");
}

struct FooterLefts
{
    qreal emissao, data, pagina, numero;
    static FooterLefts of(const TF_Listagem5 &r)
    {
        return {r.QRLabel5->left(), r.QRSysData1->left(), r.QRLabel6->left(), r.QRSysData2->left()};
    }
};

} // namespace

class TestListagem : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportHarness> h;

private Q_SLOTS:
    void init() { h = std::make_unique<ReportHarness>(); }
    void cleanup() { h.reset(); }

    // The band layout of the base report and of the listing.
    void layout()
    {
        TF_Relatorio_Default5 base;
        QCOMPARE(base.bandWidth(), 718);
        QCOMPARE(base.title(), QStringLiteral("Visualização"));
        QCOMPARE(base.QRBand2->height(), 56);
        QCOMPARE(base.QRBand4->height(), 33);
        QCOMPARE(base.QRLabel1->caption(), QStringLiteral("Título do Relatório"));
        QCOMPARE(base.QRLabel1->font().pointSizeF(), 14);
        QCOMPARE(base.QRImage1->geometry(), QRectF(4, 2, 145, 47));
        QCOMPARE(base.QRLabel4->caption(), QStringLiteral(" KORVO - Sistemas Corporativos"));
        QCOMPARE(base.QRLabel5->left(), 388);
        QCOMPARE(base.QRSysData1->left(), 446);
        QCOMPARE(base.QRLabel6->left(), 624);
        QVERIFY(base.QRShape2->isEnabled());
        QVERIFY(base.ShapeRodape->isEnabled());

        TF_Listagem5 listing;
        QCOMPARE(listing.QRBand2->height(), 66);
        QCOMPARE(listing.QRLabel1->top(), 40);
        QCOMPARE(listing.QRImage1->height(), 61);
        QCOMPARE(listing.QRShape2->top(), 61);
        QVERIFY(!listing.QRShape2->isEnabled());
        QVERIFY(!listing.ShapeRodape->isEnabled());
        QVERIFY(listing.QRBand4->frameTop());
        QCOMPARE(listing.QRLabel5->left(), 393);
        QCOMPARE(listing.QRSysData1->left(), 451);
        for (const char *name : {"QRLabel4", "QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
            QCOMPARE(listing.findChild<korvo::ReportPrintable *>(QLatin1String(name))->top(), 4);
        QCOMPARE(listing.ColumnHeaderBand1->height(), 20);
        QCOMPARE(listing.ColumnHeaderBand1->color(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(listing.DetailBand1->height(), 17);
        QCOMPARE(listing.orientation(), QPageLayout::Portrait);
    }

    // Columns of the given widths: where each lands (-1 left out) and
    // whether the page turned.
    void placement_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("no columns") << QList<int>{} << QList<int>{} << false;
        QTest::newRow("fit portrait, 10 apart") << QList<int>{100, 200, 300} << QList<int>{1, 111, 321} << false;
        QTest::newRow("ends on the band's edge") << QList<int>{100, 607} << QList<int>{1, 111} << false;
        QTest::newRow("one past the edge turns the page") << QList<int>{100, 608} << QList<int>{1, 111} << true;
        QTest::newRow("turns once, then drops") << QList<int>{500, 500, 30} << QList<int>{1, 511, -1} << true;
        QTest::newRow("next fits where the dropped one began")
            << QList<int>{600, 500, 200, 20} << QList<int>{1, -1, 611, 821} << true;
        QTest::newRow("wider than landscape alone") << QList<int>{1100, 50} << QList<int>{-1, 1} << true;
        QTest::newRow("many narrow columns") << QList<int>{300, 300, 300, 300}
                                             << QList<int>{1, 311, 621, -1} << true;
    }

    void placement()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, lefts);
        QFETCH(bool, landscape);
        auto query = h->open(textColumns(qMax(1, int(widths.size()))));
        QList<ColunaListagem> columns;
        for (int i = 0; i < widths.size(); ++i)
            columns.append({QStringLiteral("Coluna %1").arg(i + 1), widths.at(i), QStringLiteral("C%1").arg(i + 1)});

        TF_Listagem5 report;
        const FooterLefts before = FooterLefts::of(report);
        report.CriaRelatorio(query.get(), columns, TipoGradeListagem::TableView);

        QCOMPARE(report.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(report.DetailBand1->width(), landscape ? 1047 : 718);
        const qreal moved = landscape ? 328 : 0;
        const FooterLefts after = FooterLefts::of(report);
        QCOMPARE(after.emissao, before.emissao + moved);
        QCOMPARE(after.data, before.data + moved);
        QCOMPARE(after.pagina, before.pagina + moved);
        QCOMPARE(after.numero, before.numero + moved);

        // Each column kept is a caption over a data text of the same place.
        const auto captions = report.ColumnHeaderBand1->printables();
        const auto texts = report.DetailBand1->printables();
        QCOMPARE(captions.size(), texts.size());
        int kept = 0;
        for (int i = 0; i < widths.size(); ++i) {
            if (lefts.at(i) < 0)
                continue;
            auto *label = qobject_cast<korvo::ReportLabel *>(captions.at(kept));
            auto *text = qobject_cast<korvo::ReportDataText *>(texts.at(kept));
            QVERIFY(label && text);
            QCOMPARE(label->caption(), columns.at(i).caption);
            QCOMPARE(label->left(), lefts.at(i));
            QCOMPARE(label->width(), widths.at(i));
            QVERIFY(label->font().bold());
            QCOMPARE(text->dataField(), columns.at(i).field);
            QCOMPARE(text->dataSet(), query.get());
            QCOMPARE(text->left(), label->left());
            QCOMPARE(text->width(), label->width());
            ++kept;
        }
        QCOMPARE(kept, captions.size());
    }

    void alignment_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dataGrid");
        QTest::addColumn<int>("tableView");
        const int L = Qt::AlignLeft, R = Qt::AlignRight;
        QTest::newRow("text") << int(QMetaType::QString) << L << R;
        QTest::newRow("small integer") << int(QMetaType::Short) << R << R;
        QTest::newRow("integer") << int(QMetaType::Int) << R << R;
        QTest::newRow("word") << int(QMetaType::UShort) << R << R;
        QTest::newRow("boolean") << int(QMetaType::Bool) << L << L;
        QTest::newRow("float") << int(QMetaType::Double) << R << R;
        QTest::newRow("date") << int(QMetaType::QDate) << L << L;
        QTest::newRow("time") << int(QMetaType::QTime) << L << L;
        QTest::newRow("date and time") << int(QMetaType::QDateTime) << L << R;
        QTest::newRow("large integer") << int(QMetaType::LongLong) << R << R;
        QTest::newRow("blob") << int(QMetaType::QByteArray) << L << L;
        QTest::newRow("unknown") << int(QMetaType::UnknownType) << L << L;
    }

    void alignment()
    {
        QFETCH(int, type);
        QFETCH(int, dataGrid);
        QFETCH(int, tableView);
        const QMetaType metaType(type);
        QCOMPARE(int(TF_Listagem5::Alinhamento(metaType, TipoGradeListagem::DataGrid)), dataGrid);
        QCOMPARE(int(TF_Listagem5::Alinhamento(metaType, TipoGradeListagem::TableView)), tableView);
        QCOMPARE(int(TF_Listagem5::Alinhamento(metaType, TipoGradeListagem::BandedTableView)), tableView);
    }

    // Which columns each grid kind lists, and the justification they get
    // from the data set's real field types.
    void columnsTaken_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<int>>("alignments");
        const int L = Qt::AlignLeft, R = Qt::AlignRight;
        QTest::newRow("table view: hidden listed")
            << int(TipoGradeListagem::TableView)
            << QStringList{u"CODIGO"_s, u"NOME"_s, u"CADASTRO"_s} << QList<int>{R, R, R};
        QTest::newRow("banded view: hidden left out")
            << int(TipoGradeListagem::BandedTableView)
            << QStringList{u"CODIGO"_s, u"CADASTRO"_s} << QList<int>{R, R};
        QTest::newRow("data grid: hidden listed")
            << int(TipoGradeListagem::DataGrid)
            << QStringList{u"CODIGO"_s, u"NOME"_s, u"CADASTRO"_s} << QList<int>{R, L, L};
    }

    void columnsTaken()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, alignments);
        auto query = h->open(QStringLiteral(
            "select f.codigo_fornecedor CODIGO, f.razao_social NOME, f.data_cadastro CADASTRO "
            "from korvo_mat.fornecedor f"));
        const QList<ColunaListagem> columns{{QStringLiteral("Código"), 60, QStringLiteral("CODIGO"), true},
                                            {QStringLiteral("Nome"), 200, QStringLiteral("NOME"), false},
                                            {QStringLiteral("Cadastro"), 80, QStringLiteral("CADASTRO"), true}};
        TF_Listagem5 report;
        report.CriaRelatorio(query.get(), columns, TipoGradeListagem(kind));
        const auto texts = report.DetailBand1->printables();
        const auto captions = report.ColumnHeaderBand1->printables();
        QCOMPARE(texts.size(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            auto *text = qobject_cast<korvo::ReportDataText *>(texts.at(i));
            auto *label = qobject_cast<korvo::ReportLabel *>(captions.at(i));
            QCOMPARE(text->dataField(), fields.at(i));
            QCOMPARE(int(text->alignment()), alignments.at(i));
            QCOMPARE(int(label->alignment()), alignments.at(i));
        }
    }

    // From a data grid: its query, titles and widths, a hidden column with
    // the width it had.
    void fromDataGrid()
    {
        auto query = h->open(QStringLiteral(
            "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", f.cidade \"Cidade\" "
            "from korvo_mat.fornecedor f"));
        korvo::DataGrid grid;
        grid.setQuery(query.get());
        grid.resize(800, 300);
        grid.setColumnWidth(0, 64);
        grid.setColumnWidth(1, 250);
        grid.setColumnWidth(2, 120);
        grid.setColumnVisible(1, false);

        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        QCOMPARE(report.dataSet(), query.get());
        QStringList captions;
        QList<qreal> lefts, widths;
        for (korvo::ReportPrintable *p : report.ColumnHeaderBand1->printables()) {
            captions << qobject_cast<korvo::ReportLabel *>(p)->caption();
            lefts << p->left();
            widths << p->width();
        }
        QCOMPARE(captions, (QStringList{u"Código"_s, u"Razão Social"_s, u"Cidade"_s}));
        QCOMPARE(widths, (QList<qreal>{64, 250, 120}));
        QCOMPARE(lefts, (QList<qreal>{1, 75, 335}));
        QCOMPARE(report.orientation(), QPageLayout::Portrait);
        QVERIFY(!grid.isColumnVisible(1));   // the grid is left as it was
    }

    // The listing prints each value as the grid shows it: one formatter.
    void printsWhatTheGridShows()
    {
        auto query = h->open(QStringLiteral(
            "select 1e15 \"Big\", 0.5 \"Half\", -2.25 \"Neg\", to_date('28/09/2017', 'dd/mm/yyyy') \"Day\", "
            "to_date('28/09/2017 09:00:00', 'dd/mm/yyyy hh24:mi:ss') \"Moment\", 'texto' \"Text\" from dual"));
        korvo::DataGrid grid;
        grid.setQuery(query.get());
        grid.resize(900, 200);
        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        korvo::ReportContext context;
        context.dataSet = query.get();
        context.row = 0;
        QStringList printed;
        for (korvo::ReportPrintable *p : report.DetailBand1->printables()) {
            auto *data = qobject_cast<korvo::ReportDataText *>(p);
            QVERIFY(data);
            data->prepare(context);
            printed << data->text(context);
        }
        QStringList shown;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            shown << grid.model()->index(0, c).data().toString();
        QCOMPARE(printed, shown);
        QCOMPARE(printed.first(), QStringLiteral("1000000000000000"));
        QCOMPARE(printed.at(3), QStringLiteral("28/09/2017"));
        QCOMPARE(printed.at(4), QStringLiteral("28/09/2017 09:00:00"));
    }

    void fromGridTableView_data()
    {
        QTest::addColumn<bool>("banded");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("table view: hidden columns too") << false << QStringList{u"Código"_s, u"Nome"_s, u"Cidade"_s};
        QTest::newRow("banded view: visible columns only") << true << QStringList{u"Código"_s, u"Cidade"_s};
    }

    // The described columns, captions and widths of a table view, in order.
    void fromGridTableView()
    {
        QFETCH(bool, banded);
        QFETCH(QStringList, captions);
        auto query = h->open(QStringLiteral(
            "select f.codigo_fornecedor, f.razao_social, f.cidade, f.uf from korvo_mat.fornecedor f"));
        korvo::GridTableView view;
        view.setBanded(banded);
        view.addColumn(u"colCodigo"_s, u"CODIGO_FORNECEDOR"_s, u"Código"_s)->width = 60;
        view.addColumn(u"colNome"_s, u"RAZAO_SOCIAL"_s, u"Nome"_s)->width = 200;
        view.addColumn(u"colCidade"_s, u"CIDADE"_s, u"Cidade"_s)->width = 120;
        view.setColumnsFitted(false);
        view.setQuery(query.get());
        view.resize(800, 300);
        view.setColumnVisible(view.fieldColumn(u"RAZAO_SOCIAL"_s), false);

        TF_Listagem5 report;
        report.CriaRelatorio(&view);
        QCOMPARE(report.dataSet(), query.get());
        QStringList listed;
        for (korvo::ReportPrintable *p : report.ColumnHeaderBand1->printables())
            listed << qobject_cast<korvo::ReportLabel *>(p)->caption();
        QCOMPARE(listed, captions);
        QCOMPARE(report.DetailBand1->printables().size(), captions.size());
    }

    void gridWithoutDataSet()
    {
        korvo::DataGrid grid;
        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        QCOMPARE(report.dataSet(), nullptr);
        QVERIFY(report.ColumnHeaderBand1->printables().isEmpty());
        QVERIFY(report.DetailBand1->printables().isEmpty());
        report.CriaRelatorio(static_cast<korvo::DataGrid *>(nullptr));
        QVERIFY(report.DetailBand1->printables().isEmpty());
    }
};

QTEST_MAIN(TestListagem)
#include "tst_listagem.moc"
