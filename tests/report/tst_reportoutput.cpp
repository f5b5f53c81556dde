#include "ReportHarness.h"

#include "framework/U_Listagem5.h"
#include "hostdb/HostDb.h"
#include "platform/report/PicturePages.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/ModalRun.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolBar>
#include <QRegularExpression>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString catalogueSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", f.cidade \"Cidade\" "
    "from korvo_mat.fornecedor f order by f.codigo_fornecedor");

// Detail rows a page of the listing holds, from its band heights.
int rowsPerPage(const TF_Listagem5 &report)
{
    const qreal room = report.pageBodyHeight() - report.QRBand2->height()
                       - report.ColumnHeaderBand1->height() - report.QRBand4->height();
    return int(room / report.DetailBand1->height());
}

int pagesFor(int rows, int perPage)
{
    return qMax(1, (rows + perPage - 1) / perPage);
}

} // namespace

class TestReportOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportHarness> h;
    QTemporaryDir out;

    QString pdfPath(const char *name) const { return out.filePath(QLatin1String(name)); }

private Q_SLOTS:
    void init() { h = std::make_unique<ReportHarness>(); }
    void cleanup()
    {
        korvo::MessageBox::setDialogRunner({});
        h.reset();
    }

    // A 1,000-row catalogue: the page count its layout gives, every page
    // with the title, the footer and the captions, every row once and in
    // order; the logo read once for all pages.
    void thousandRowCatalogue()
    {
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        hostdb::generateSuppliers(h->host.directory(), 995);
        const QList<QVariantList> codes = h->host.rows(
            QStringLiteral("select codigo_fornecedor from korvo_mat.fornecedor order by 1"));
        QCOMPARE(codes.size(), 1000);

        auto query = h->open(catalogueSql);
        korvo::DataGrid grid;
        grid.setQuery(query.get());
        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        report.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
        // Rows are read as pages fill: when the first page is done, most of
        // the catalogue has not been fetched yet.
        int fetchedAtFirstPage = -1;
        connect(&report, &korvo::Report::pageRendered, this, [&](int page) {
            if (page == 1)
                fetchedAtFirstPage = query->fetchedCount();
        });
        h->host.clearStatements();

        const int pages = report.saveAsPdf(pdfPath("catalogue.pdf"));
        const int expected = pagesFor(1000, rowsPerPage(report));
        QCOMPARE(pages, expected);
        QVERIFY(fetchedAtFirstPage >= rowsPerPage(report));
        QVERIFY2(fetchedAtFirstPage < 200, qPrintable(QString::number(fetchedAtFirstPage)));
        QCOMPARE(h->statementsWith(QStringLiteral("LOGOTIPO")).size(), 1);
        QVERIFY(!report.QRImage1->picture().isNull());

        const QStringList text = pdfPages(pdfPath("catalogue.pdf"));
        QCOMPARE(text.size(), expected);
        qsizetype at = 0;
        int codeIndex = 0;
        for (int page = 0; page < text.size(); ++page) {
            const QString &t = text.at(page);
            for (const QString &needed : {QStringLiteral("Listagem Fornecedores"),
                                          QStringLiteral("KORVO - Sistemas Corporativos"),
                                          QStringLiteral("Emissão:"), QStringLiteral("Código"),
                                          QStringLiteral("Razão Social"), QStringLiteral("Cidade")})
                QVERIFY2(t.contains(needed), qPrintable(QStringLiteral("page %1 lacks %2").arg(page + 1).arg(needed)));
            QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*$").arg(page + 1),
                                                   QRegularExpression::MultilineOption)),
                     qPrintable(QStringLiteral("page %1 number").arg(page + 1)));
            at = 0;
            // The rows of this page, in order, none left out.
            while (codeIndex < codes.size()) {
                const QRegularExpression code(QStringLiteral("^\\s*%1\\s").arg(codes.at(codeIndex).value(0).toString()),
                                              QRegularExpression::MultilineOption);
                const QRegularExpressionMatch m = code.match(t, at);
                if (!m.hasMatch())
                    break;
                at = m.capturedEnd();
                ++codeIndex;
            }
        }
        QCOMPARE(codeIndex, codes.size());

        // A second rendering of the same report does not read it again.
        report.saveAsPdf(pdfPath("again.pdf"));
        QCOMPARE(h->statementsWith(QStringLiteral("LOGOTIPO")).size(), 1);
        QVERIFY(h->errors.isEmpty());
    }

    // A listing over a statement, its data set forward-only: the same pages
    // as the listing of the same rows held in a grid's data set, while no
    // row behind the one printing is kept; a second rendering (the preview
    // renders again) reads the statement again from its first row.
    void forwardOnlyListingPrintsTheSamePages()
    {
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        hostdb::generateSuppliers(h->host.directory(), 995);
        const QList<ColunaListagem> columns{{QStringLiteral("Código"), 60, QStringLiteral("Código")},
                                            {QStringLiteral("Razão Social"), 250, QStringLiteral("Razão Social")},
                                            {QStringLiteral("Cidade"), 150, QStringLiteral("Cidade")}};
        auto render = [&](korvo::Query &query, const char *file) {
            TF_Listagem5 report;
            report.CriaRelatorio(&query, columns, TipoGradeListagem::DataGrid);
            report.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
            int heldBehind = 0;
            connect(&report, &korvo::Report::pageRendered, this, [&] {
                for (int row = 0; row < query.fetchedCount() - 1; ++row)
                    heldBehind += query.rowValue(row, 0).isValid() ? 1 : 0;
            });
            const int pages = report.saveAsPdf(pdfPath(file));
            return std::pair{pages, heldBehind};
        };
        // Pages are compared without the issue time.
        auto pagesOf = [this](const char *file) {
            QStringList pages = pdfPages(pdfPath(file));
            for (QString &page : pages)
                page.remove(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")));
            return pages;
        };

        auto cached = h->open(catalogueSql);
        const auto [cachedPages, cachedBehind] = render(*cached, "cached.pdf");
        QVERIFY(cachedBehind > 0);

        korvo::Query forward;
        forward.setSqlText(catalogueSql);
        forward.setUniDirectional(true);
        forward.open();
        h->host.clearStatements();
        const auto [pages, heldBehind] = render(forward, "forward.pdf");
        QCOMPARE(pages, cachedPages);
        QCOMPARE(heldBehind, 0);
        QCOMPARE(forward.fetchedCount(), 1000);
        QCOMPARE(h->statementsWith(QStringLiteral("korvo_mat.fornecedor")).size(), 0);
        const QStringList expected = pagesOf("cached.pdf");
        QCOMPARE(pagesOf("forward.pdf"), expected);

        const auto [again, heldAgain] = render(forward, "again.pdf");
        QCOMPARE(again, cachedPages);
        QCOMPARE(heldAgain, 0);
        QCOMPARE(h->statementsWith(QStringLiteral("korvo_mat.fornecedor")).size(), 1);
        QCOMPARE(pagesOf("again.pdf"), expected);
        QVERIFY(h->errors.isEmpty());
    }

    void emptyAndMissingData_data()
    {
        QTest::addColumn<bool>("withDataSet");
        QTest::newRow("empty data set") << true;
        QTest::newRow("grid without data set") << false;
    }

    // One page with the page header and footer, with or without columns.
    void emptyAndMissingData()
    {
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        QFETCH(bool, withDataSet);
        auto query = h->open(QStringLiteral(
            "select f.codigo_fornecedor \"Código\" from korvo_mat.fornecedor f where 1 = 0"));
        korvo::DataGrid grid;
        if (withDataSet)
            grid.setQuery(query.get());
        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        report.QRLabel1->setCaption(QStringLiteral("Listagem Vazia"));
        QCOMPARE(report.saveAsPdf(pdfPath("empty.pdf")), 1);
        const QStringList text = pdfPages(pdfPath("empty.pdf"));
        QCOMPARE(text.size(), 1);
        QVERIFY(text.first().contains(QStringLiteral("Listagem Vazia")));
        QVERIFY(text.first().contains(QStringLiteral("KORVO - Sistemas Corporativos")));
        QCOMPARE(text.first().contains(QStringLiteral("Código")), withDataSet);
    }

    // A company without a logo gets an empty image; the report prints on.
    void companyWithoutLogo()
    {
        h->setCompany(77);
        auto query = h->open(catalogueSql);
        TF_Listagem5 report;
        report.QRImage1->setPicture(QImage(8, 8, QImage::Format_RGB32));   // a design-time picture
        report.CriaRelatorio(query.get(), {{QStringLiteral("Código"), 60, QStringLiteral("Código")}},
                             TipoGradeListagem::DataGrid);
        QCOMPARE(report.saveAsPdf(pdfPath("nologo.pdf")), 1);
        QVERIFY(report.QRImage1->picture().isNull());
        QCOMPARE(report.QRImage1->tag(), 1);
    }

    // A detail text that stretches prints whole, its band growing, and rows
    // that no longer fit go to the next page.
    void stretchingDetail()
    {
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        for (int i = 1; i <= 6; ++i) {
            h->host.exec(QStringLiteral("INSERT INTO korvo_fis.inconsistencia_contabilizacao "
                                        "(codigo_empresa, chave, descricao_erro) VALUES (1, :c, :d)"),
                         {{QStringLiteral("c"), QString::number(i)},
                          {QStringLiteral("d"), QStringLiteral("falha%1 ").arg(i).repeated(400)}});
        }
        auto query = h->open(QStringLiteral(
            "select chave, descricao_erro from korvo_fis.inconsistencia_contabilizacao order by chave"));
        korvo::Report report;
        auto *detail = report.addBand(korvo::ReportBand::Kind::Detail);
        detail->setHeight(17);
        auto *memo = new korvo::ReportDataText(detail);
        memo->setDataSet(query.get());
        memo->setDataField(QStringLiteral("DESCRICAO_ERRO"));
        memo->setGeometry(40, 0, 400, 17);
        memo->setFontSize(8);
        memo->setItalic(true);
        memo->setStretches(true);
        report.setDataSet(query.get());

        const int pages = report.saveAsPdf(pdfPath("stretch.pdf"));
        QVERIFY2(pages > 1, "six long texts need more than a page");
        const QString all = pdfPages(pdfPath("stretch.pdf")).join(u'\n');
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(all.count(QStringLiteral("falha%1").arg(i)), 400);
    }

    // A cell narrower than its text prints a whole-character prefix and
    // "…", never the rest of the text clipped at the edge (the PDF's text
    // would still hold it, and the page a half glyph); a text that fits
    // prints whole.
    void narrowCellsEndInAnEllipsis()
    {
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        auto query = h->open(QStringLiteral("select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                                            "from korvo_mat.fornecedor f order by 1"));
        TF_Listagem5 report;
        report.CriaRelatorio(query.get(), {{QStringLiteral("Código"), 60, QStringLiteral("Código")},
                                           {QStringLiteral("Razão Social"), 70, QStringLiteral("Razão Social")}},
                             TipoGradeListagem::DataGrid);
        report.saveAsPdf(pdfPath("narrow.pdf"));
        const QString text = pdfPages(pdfPath("narrow.pdf")).join(u'\n');
        const QList<QVariantList> rows = h->host.rows(
            QStringLiteral("select codigo_fornecedor, razao_social from korvo_mat.fornecedor order by 1"));
        QVERIFY(!rows.isEmpty());
        int cut = 0;
        for (const QVariantList &row : rows) {
            const QString name = row.at(1).toString();
            const QRegularExpression line(QStringLiteral("^\\s*%1\\s+(.*)$").arg(row.at(0).toString()),
                                          QRegularExpression::MultilineOption);
            const QString printed = line.match(text).captured(1).trimmed();
            QVERIFY2(!printed.isEmpty(), qPrintable(name));
            if (printed == name)
                continue;
            ++cut;
            QVERIFY2(printed.endsWith(QChar(0x2026)) && name.startsWith(printed.chopped(1)),
                     qPrintable(printed + QStringLiteral(" | ") + name));
        }
        QVERIFY(cut > 0);
    }

    // The preview: caption, maximised, the whole page in view; the first
    // page is there when the window shows and the others follow while it is
    // up, the count growing; the pages it shows are the PDF's pages.
    void previewLaysOutWhileShown()
    {
        hostdb::generateSuppliers(h->host.directory(), 995);
        auto query = h->open(catalogueSql);
        TF_Listagem5 report;
        report.CriaRelatorio(query.get(), {{QStringLiteral("Código"), 60, QStringLiteral("Código")},
                                           {QStringLiteral("Razão Social"), 250, QStringLiteral("Razão Social")}},
                             TipoGradeListagem::DataGrid);
        report.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
        const int expectedPages = report.saveAsPdf(pdfPath("direct.pdf"));
        QVERIFY(expectedPages > 10);

        QString caption;
        bool maximised = false;
        int fit = -1, firstShown = 0, lastShown = 0;
        bool stillComing = false;
        QList<int> counts;
        QList<QPicture> previewed;
        QSize paper;
        QPoint paintOrigin;
        korvo::MessageBox::setDialogRunner([&](QDialog *dialog) {
            // As the window is about to show: its first page, and more to come.
            if (auto *preview = qobject_cast<korvo::ReportPreview *>(dialog)) {
                firstShown = preview->pageCount();
                stillComing = preview->layingOut();
                connect(preview, &korvo::ReportPreview::pagesLaidOut, preview,
                        [&](int pages, bool) { counts << pages; });
            }
            return modalrun::exec(dialog, [&](QDialog *shown) {
                auto *preview = qobject_cast<korvo::ReportPreview *>(shown);
                QVERIFY(preview);
                caption = shown->windowTitle();
                maximised = shown->windowState().testFlag(Qt::WindowMaximized);
                fit = int(preview->pageView()->fit());
                QTRY_VERIFY_WITH_TIMEOUT(!preview->layingOut(), 60000);
                lastShown = preview->pageCount();
                previewed = preview->pages().pages();
                paper = preview->pages().paperPixels();
                paintOrigin = preview->pages().pageLayout().paintRectPixels(preview->pages().resolution()).topLeft();
                shown->reject();
            });
        });
        report.preview();
        QCOMPARE(caption, QStringLiteral("Visualização"));
        QVERIFY(maximised);
        QCOMPARE(fit, int(korvo::PreviewPage::Fit::Page));
        QVERIFY2(firstShown >= 1 && firstShown < expectedPages && stillComing,
                 "the first page shows before the rest are laid out");
        QVERIFY(!counts.isEmpty() && counts.last() == expectedPages);
        QVERIFY(std::is_sorted(counts.cbegin(), counts.cend()));
        QCOMPARE(lastShown, expectedPages);
        QVERIFY(h->errors.isEmpty());

        // Every page as the preview draws it against the PDF's page drawn by
        // poppler at 48 dpi: the ink of every cell of 24 by 24 pixels the
        // same within 16 of 255 (the two hands differ by less than 10).
        const QList<QImage> direct = pdfImages(pdfPath("direct.pdf"), 48);
        if (direct.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed: the PDF's pages cannot be drawn");
        QCOMPARE(previewed.size(), direct.size());
        for (int i = 0; i < direct.size(); ++i) {
            QImage drawn(direct.at(i).size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.scale(qreal(drawn.width()) / paper.width(), qreal(drawn.height()) / paper.height());
            painter.translate(paintOrigin);
            painter.drawPicture(0, 0, previewed.at(i));
            painter.end();
            const QStringList differ = inkDifferences(drawn, direct.at(i), 24, 16);
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(differ.join(u' '))));
        }
    }

    // Stopping keeps the pages laid out so far and lays out no more; Esc
    // then closes the window.
    void previewStops()
    {
        hostdb::generateSuppliers(h->host.directory(), 995);
        auto query = h->open(catalogueSql);
        TF_Listagem5 report;
        report.CriaRelatorio(query.get(), {{QStringLiteral("Código"), 60, QStringLiteral("Código")}},
                             TipoGradeListagem::DataGrid);
        int atStop = -1, afterStop = -1;
        bool closedByEsc = false;
        korvo::MessageBox::setDialogRunner([&](QDialog *dialog) {
            // Stopped through its command before the window's loop lays out more.
            auto *preview = qobject_cast<korvo::ReportPreview *>(dialog);
            if (preview && preview->layingOut()) {
                dialog->findChild<QAction *>(QStringLiteral("stopLayoutAction"))->trigger();
                atStop = preview->pageCount();
            }
            return modalrun::exec(dialog, [&](QDialog *shown) {
                QTest::qWait(100);
                afterStop = preview->layingOut() ? -1 : preview->pageCount();
                QTest::keyClick(shown, Qt::Key_Escape);
                closedByEsc = !shown->isVisible();
            });
        });
        report.preview();
        QVERIFY(atStop >= 1);
        QCOMPARE(afterStop, atStop);
        QVERIFY(closedByEsc);
        QVERIFY(h->errors.isEmpty());
    }

    // The preview's save button writes the report as a PDF, offering the
    // title the listing prints (not the preview's caption) as the file name
    // and writing it as the document's title; cancelling the file dialog
    // writes nothing.
    void previewSavesPdf_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void previewSavesPdf()
    {
        QFETCH(bool, accept);
        auto query = h->open(catalogueSql);
        TF_Listagem5 report;
        report.CriaRelatorio(query.get(), {{QStringLiteral("Código"), 60, QStringLiteral("Código")}},
                             TipoGradeListagem::DataGrid);
        report.QRLabel1->setCaption(QStringLiteral("Listagem Fornecedores"));
        const QString path = out.filePath(QStringLiteral("saved-%1.pdf").arg(accept));
        QString offered;
        bool inToolBar = false;
        korvo::MessageBox::setDialogRunner([&](QDialog *dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                offered = files->selectedFiles().value(0);
                if (!accept)
                    return int(QDialog::Rejected);
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            auto *save = dialog->findChild<QAction *>(QStringLiteral("SaveReport"));
            if (auto *bar = dialog->findChild<QToolBar *>())
                inToolBar = save && bar->actions().contains(save);
            if (save)
                save->trigger();
            return int(QDialog::Rejected);
        });
        report.preview();
        QVERIFY(inToolBar);
        QCOMPARE(report.title(), QStringLiteral("Visualização"));
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("Listagem Fornecedores.pdf"));
        QCOMPARE(QFile::exists(path), accept);
        if (accept) {
            QFile pdf(path);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.read(5).startsWith("%PDF"));
            const QString title = pdfTitle(path);
            if (title.isNull())
                QSKIP("pdfinfo (poppler-utils) is not installed: the PDF's title cannot be read");
            QCOMPARE(title, QStringLiteral("Listagem Fornecedores"));
        }
        QVERIFY(h->errors.isEmpty());
    }

    // A file that cannot be written is a clear error, and leaves nothing.
    void unwritablePdf()
    {
        TF_Listagem5 report;
        const QString path = out.filePath(QStringLiteral("missing/dir/out.pdf"));
        try {
            report.saveAsPdf(path);
            QFAIL("no error");
        } catch (const korvo::Error &error) {
            QVERIFY(error.message().contains(path));
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
