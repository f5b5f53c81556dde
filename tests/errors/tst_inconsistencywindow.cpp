// The accounting-inconsistency window: its statement, the six columns, the
// footer count, and the company and period lines of its report.

#include "ErrorsHarness.h"

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Query.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/GridTableView.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QToolButton>

namespace {

// Checks the accounting-inconsistency window through its public parts: the query, the grid, the
// footer and the two text lines made for the report. Tests that need rows add them with
// addPending(), call record(), and only then create the window, whose query is open as soon as it
// is constructed. Later changes in the table reach the grid and footer after the query is closed
// and opened again. The company and the host clock are likewise set before the window exists.
void addPending(hostdb::TempHostDb &host, int empresa, const QDate &date, const QString &especie,
                const QString &descricao)
{
    host.addPendingInconsistency(empresa, QDateTime(date, QTime()), QStringLiteral("501"), especie,
                                 QStringLiteral("NF 1"), descricao);
}

// Runs the package procedure that turns pending rows into the ones the window lists. Tests call it
// once, after their last addPending.
void record(hostdb::TempHostDb &host)
{
    host.exec(QStringLiteral("BEGIN KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
}

} // namespace

class TestInconsistencyWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAsBuilt()
    {
        ErrorsHarness h;
        TF_ProcessarContabilizacaoInconsistencia window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(window.size(), QSize(885, 560));
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(window.B_Imprime->text(), QStringLiteral("&Imprime"));
        QCOMPARE(window.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
        QVERIFY(window.B_Sair);   // the base's exit stays
        QVERIFY(window.Q_Inconsistencia->isActive());
        // The open query must still hold exactly the text of listSql(); a filter or sort added
        // while the window is built would show here.
        QCOMPARE(window.Q_Inconsistencia->sqlText(), TF_ProcessarContabilizacaoInconsistencia::listSql());
    }

    void gridColumns()
    {
        ErrorsHarness h;
        addPending(h.host, 1, QDate(2026, 3, 2), QStringLiteral("Nota Fiscal"), QStringLiteral("curta"));
        record(h.host);
        TF_ProcessarContabilizacaoInconsistencia window;
        korvo::GridTableView *grid = window.cxGrid1DBTableView1;
        // Checks the model's consistency for as long as it lives and fails the test on a broken
        // rule.
        QAbstractItemModelTester tester(grid->model());
        const QAbstractItemModel *model = grid->model();
        const QStringList captions = {QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Chave"),
                                      QStringLiteral("Espécie"), QStringLiteral("Documento"),
                                      QStringLiteral("Descrição")};
        const QList<int> widths = {76, 74, 69, 126, 146};
        QStringList shown;
        QList<int> shownWidths;
        for (int visual = 0; visual < model->columnCount(); ++visual) {
            // Columns are read in the order the user sees them, which the header may keep apart
            // from the model's order. Hidden ones are left out, so the full description column
            // does not count as a seventh.
            const int c = grid->horizontalHeader()->logicalIndex(visual);
            if (grid->isColumnHidden(c))
                continue;
            shown << model->headerData(c, Qt::Horizontal).toString();
            shownWidths << grid->columnWidth(c);
        }
        QCOMPARE(shown, captions);
        // Five widths are compared for six captions: the width of the last column, Descrição, is
        // left open.
        QCOMPARE(shownWidths.mid(0, 5), widths);
        QCOMPARE(grid->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
        const int date = grid->fieldColumn(QStringLiteral("DATA"));
        QCOMPARE(model->index(0, date).data().toString(), QStringLiteral("02/03/2026"));
    }

    void descriptionCutTo250InTheGrid()
    {
        ErrorsHarness h;
        QString longText;
        // Ten words of 9 characters and ninety of 10 give 990, and palavra100 brings the text to
        // 1,001, far beyond the 250 shown in the grid.
        for (int i = 0; longText.size() < 1000; ++i)
            longText += QStringLiteral("palavra%1 ").arg(i);
        addPending(h.host, 1, QDate(2026, 3, 2), QStringLiteral("Nota Fiscal"), longText);
        record(h.host);
        TF_ProcessarContabilizacaoInconsistencia window;
        const int shown = window.cxGrid1DBTableView1->fieldColumn(QStringLiteral("DESCRICAO"));
        const int whole = window.cxGrid1DBTableView1->fieldColumn(QStringLiteral("DESCRICAO_ERRO"));
        // Character 250 is the blank after palavra25 (90 + 16 x 10), so the cut has to be by
        // length, with no trimming and no added ellipsis.
        QCOMPARE(window.cxGrid1DBTableView1->model()->index(0, shown).data().toString(), longText.left(250));
        QVERIFY(window.cxGrid1DBTableView1->isColumnHidden(whole));
        // The hidden field keeps the whole text, closing blank included. Only one row was
        // recorded, so the query already stands on it.
        QCOMPARE(window.Q_Inconsistencia->value(QStringLiteral("DESCRICAO_ERRO")).toString(), longText);
    }

    // The rows go in as a, b, c, an order that neither sort key would give. The 1st of March puts
    // b first; on the 2nd, Duplicata comes before Nota Fiscal, so c precedes a.
    void orderedByDateThenKind()
    {
        ErrorsHarness h;
        addPending(h.host, 1, QDate(2026, 3, 2), QStringLiteral("Nota Fiscal"), QStringLiteral("a"));
        addPending(h.host, 1, QDate(2026, 3, 1), QStringLiteral("Nota Fiscal"), QStringLiteral("b"));
        addPending(h.host, 1, QDate(2026, 3, 2), QStringLiteral("Duplicata"), QStringLiteral("c"));
        record(h.host);
        TF_ProcessarContabilizacaoInconsistencia window;
        QStringList order;
        // first() yields false on an empty result, so the loop then ends with an empty list and
        // the comparison fails rather than reading a missing row.
        for (bool more = window.Q_Inconsistencia->first(); more; more = window.Q_Inconsistencia->next())
            order << window.Q_Inconsistencia->value(QStringLiteral("DESCRICAO_ERRO")).toString();
        QCOMPARE(order, (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    }

    // Grouping starts at the fourth digit: 999 looks the same in both languages, while 1234
    // becomes 1.234 or 1,234.
    void footerFormat_data()
    {
        QTest::addColumn<qlonglong>("count");
        QTest::addColumn<QString>("portuguese");
        QTest::addColumn<QString>("english");
        QTest::newRow("none") << 0LL << QStringLiteral("Total:0") << QStringLiteral("Total:0");
        QTest::newRow("three digits") << 999LL << QStringLiteral("Total:999") << QStringLiteral("Total:999");
        QTest::newRow("thousands") << 1234LL << QStringLiteral("Total:1.234") << QStringLiteral("Total:1,234");
        QTest::newRow("millions") << 1234567LL << QStringLiteral("Total:1.234.567")
                                  << QStringLiteral("Total:1,234,567");
    }

    void footerFormat()
    {
        QFETCH(qlonglong, count);
        QFETCH(QString, portuguese);
        QFETCH(QString, english);
        using W = TF_ProcessarContabilizacaoInconsistencia;
        // The locale is passed in, so the expected texts hold whatever the machine's own regional
        // settings are.
        QCOMPARE(W::footerText(count, QLocale(QLocale::Portuguese, QLocale::Brazil)), portuguese);
        QCOMPARE(W::footerText(count, QLocale(QLocale::English, QLocale::UnitedStates)), english);
    }

    void footerCountsTheRows()
    {
        ErrorsHarness h;
        for (int day = 1; day <= 3; ++day)
            addPending(h.host, 1, QDate(2026, 3, day), QStringLiteral("Nota Fiscal"), QStringLiteral("x"));
        record(h.host);
        TF_ProcessarContabilizacaoInconsistencia window;
        // The total sits under the company column, and the footer is asked for it by that column's
        // index.
        const int first = window.cxGrid1DBTableView1->fieldColumn(QStringLiteral("CODIGO_EMPRESA"));
        korvo::GridFooter *footer = window.cxGrid1DBTableView1->footer();
        QCOMPARE(footer->text(first), QStringLiteral("Total:3"));
        h.host.exec(QStringLiteral("delete korvo_fis.inconsistencia_contabilizacao"));
        // The delete went straight to the table, behind the query's back. Closing and opening
        // reads it again, and the same footer object must then follow from 3 to 0, still showing a
        // total for an empty list.
        window.Q_Inconsistencia->close();
        window.Q_Inconsistencia->open();
        QCOMPARE(footer->text(first), QStringLiteral("Total:0"));
    }

    void companyLine_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<QString>("line");
        // The expected name keeps a small í among capitals: upper-casing touches the plain letters
        // and leaves accented ones alone.
        QTest::newRow("company 1") << 1.0 << QStringLiteral("FRIGORíFICO KORVO CARNES LTDA");   // a to z only
        QTest::newRow("code 0: all") << 0.0 << QStringLiteral("<Todas>");
        QTest::newRow("negative code: all") << -3.0 << QStringLiteral("<Todas>");
    }

    void companyLine()
    {
        QFETCH(double, company);
        QFETCH(QString, line);
        ErrorsHarness h;
        h.host.clearStatements();
        korvo::Query set;
        set.setDatabaseName(QStringLiteral("Data_Base"));
        set.setSqlText(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:e); END;"));
        set.setParam(QStringLiteral("e"), company);
        // The company must be in place before the next line, because sEmpresaContabil is compared
        // right after construction with no refresh in between. Codes 0 and -3 both have to give
        // <Todas>.
        set.execSql();
        TF_ProcessarContabilizacaoInconsistencia window;
        QCOMPARE(window.sEmpresaContabil, line);
    }

    void periodLineFromTheServerTwice()
    {
        ErrorsHarness h;
        h.host.setClockOffset(-40 * 86400);   // the server's date, not the local one
        // Empties the recorded statements before the window is built, so that the two SYSDATE
        // statements expected below are counted from here on.
        h.host.clearStatements();
        TF_ProcessarContabilizacaoInconsistencia window;
        const QString server = h.host.scalar(QStringLiteral("select sysdate from dual")).toDateTime().date()
                                   .toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(window.sPeriodoContabil, server + QStringLiteral(" a ") + server);
        QCOMPARE(h.statementsWith(QStringLiteral("SYSDATE")).size(), 2);
    }
};

QTEST_MAIN(TestInconsistencyWindow)
#include "tst_inconsistencywindow.moc"
