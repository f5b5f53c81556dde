// The printed inconsistency report, read back from the PDF: its header
// lines, a description of 1,000 characters printed whole on a detail band
// that grows, the footer, and the print command.

#include "ErrorsHarness.h"
#include "../report/ReportHarness.h"

#include "framework/RelatorioInconsistencias.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/report/ReportPrintable.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Prints the inconsistency report to PDF and reads the text back to check it. A test first
// prepares the host (pending rows, company, clock), then creates the window, then saves through
// its Relatorio or clicks B_Imprime. The pages come back through pdfPages and words(), which
// flattens the layout so that phrases can be searched. The order matters, because the window's
// query is already open once the window has been constructed.
QString longDescription()
{
    QString text;
    for (int i = 0; text.size() < 1000; ++i)
        text += QStringLiteral("erro%1 ").arg(i, 3, 10, QLatin1Char('0'));
    // Each word takes 8 characters, so 125 of them (erro000 to erro124) make exactly 1,000, the
    // last one a blank. Cutting to 999 drops that blank, and the padding then adds one full stop:
    // the text ends in "erro124." and is 1,000 long again.
    text = text.left(999).trimmed();
    return text.leftJustified(1000, u'.');   // ends in a word, not a blank
}

// The PDF's words in order, whatever the layout's spacing.
QString words(const QStringList &pages)
{
    // Line breaks and column gaps in the extracted text all become one blank, so an expected
    // phrase matches however it was spaced on the page.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return pages.join(u' ').replace(blanks, QStringLiteral(" "));
}

// Sets the session's company through the host package, on the same named database the application
// uses. It has to run before the window is created for the company line to show it.
void setCompany(hostdb::TempHostDb &host, double company)
{
    korvo::Query set;
    set.setDatabaseName(QStringLiteral("Data_Base"));
    set.setSqlText(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:e); END;"));
    set.setParam(QStringLiteral("e"), company);
    set.execSql();
}

} // namespace

class TestInconsistencyReport : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString pdf(const QString &name) const { return dir.filePath(name); }

private Q_SLOTS:
    // Runs before each test; a skip raised here skips that test alone, with the reason in the log.
    void init()
    {
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
    }

    void wholeDescriptionOnAGrowingBand()
    {
        ErrorsHarness h;
        const QString description = longDescription();
        QCOMPARE(description.size(), 1000);
        h.host.addPendingInconsistency(1, QDateTime(QDate(2026, 3, 1), QTime()), QStringLiteral("501"),
                                       QStringLiteral("Nota Fiscal"), QStringLiteral("NF 9"), description);
        h.host.addPendingInconsistency(1, QDateTime(QDate(2026, 3, 2), QTime()), QStringLiteral("502"),
                                       QStringLiteral("Duplicata"), QStringLiteral("DP 3"), QStringLiteral("fim"));
        // Records the pending rows for the window to list; it has to come after both rows are
        // added and before the window opens its query.
        h.host.exec(QStringLiteral("BEGIN KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
        TF_ProcessarContabilizacaoInconsistencia window;
        QCOMPARE(window.Relatorio->saveAsPdf(pdf(QStringLiteral("long.pdf"))), 1);
        const QString text = words(pdfPages(pdf(QStringLiteral("long.pdf"))));

        const QStringList described = description.split(u' ');
        qsizetype at = 0;
        for (const QString &word : described) {   // every word, in order
            // The search resumes from the last match, so a word printed out of order is not found.
            // Each word carries its own number and occurs once in the description, so resuming at
            // the match itself cannot pass a repeated word by mistake.
            at = text.indexOf(word, at);
            QVERIFY2(at >= 0, qPrintable(word));
        }
        // The next row starts below the whole description, not over it.
        QVERIFY(text.indexOf(QStringLiteral("DP 3")) > text.indexOf(described.last()));
        QVERIFY(text.contains(QStringLiteral("01/03/2026")));
        QVERIFY(text.contains(QStringLiteral("Nota Fiscal")));
    }

    void headerAndFooterLines_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<QString>("companyLine");
        QTest::newRow("company 2") << 2.0 << QStringLiteral("FRIGORíFICO VALE DO IVINHEMA S.A.");
        QTest::newRow("code 0") << 0.0 << QStringLiteral("<Todas>");
    }

    void headerAndFooterLines()
    {
        QFETCH(double, company);
        QFETCH(QString, companyLine);
        ErrorsHarness h;
        setCompany(h.host, company);
        // Ten days back, in seconds. The host's date then differs from the local one, and a period
        // line built from the local clock would fail.
        h.host.setClockOffset(-10 * 86400);
        TF_ProcessarContabilizacaoInconsistencia window;
        window.Relatorio->saveAsPdf(pdf(QStringLiteral("lines.pdf")));
        const QString text = words(pdfPages(pdf(QStringLiteral("lines.pdf"))));
        const QString server = h.host.scalar(QStringLiteral("select sysdate from dual")).toDateTime().date()
                                   .toString(QStringLiteral("dd/MM/yyyy"));
        for (const QString &expected : QStringList{QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa: ") + companyLine,
              QStringLiteral("Período: ") + server + QStringLiteral(" a ") + server,
              QStringLiteral("Empresa Data Chave Espécie Documento Descrição"),
              QStringLiteral("Korvo - Sistemas Corporativos - RB"), QStringLiteral("Emissão: "),
              QStringLiteral("Pag.: 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" | ") + text));
    }

    // B_Imprime asks for a printer and prints there.
    void printCommand_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("printer chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void printCommand()
    {
        QFETCH(bool, confirmed);
        ErrorsHarness h;
        const QString file = pdf(QStringLiteral("printed.pdf"));
        // Both data rows print to the same file in a directory that outlives them. Without this,
        // the cancelled row would find the PDF left by the confirmed one and fail.
        QFile::remove(file);
        h.onDialog = [&](QDialog *dialog) {
            auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
            QVERIFY(printDialog);
            // The printer has to be redirected before done() closes the dialog, since printing
            // follows once the dialog is accepted.
            printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog->printer()->setOutputFileName(file);
            dialog->done(confirmed ? QDialog::Accepted : QDialog::Rejected);
        };
        TF_ProcessarContabilizacaoInconsistencia window;
        window.B_Imprime->click();
        QCOMPARE(h.windows.size(), 1);
        QCOMPARE(QFile::exists(file), confirmed);
        if (confirmed)
            QVERIFY(words(pdfPages(file)).contains(QStringLiteral("Relação Inconsistências Contabilização")));
    }
};

QTEST_MAIN(TestInconsistencyReport)
#include "tst_inconsistencyreport.moc"
