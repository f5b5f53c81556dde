// The filter and print commands of a list window, end to end on the host's
// supplier catalogue: the filter's criteria are remembered from one filter
// to the next and forgotten at close; print lists the first assigned grid.

#include "FrameworkHarness.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/SqlListWindow.h"
#include "framework/U_Listagem5.h"
#include "platform/db/Query.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/DataGrid.h"

#include <QPrintPreviewDialog>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString suppliers = u"select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                          "from korvo_mat.fornecedor f"_s;

using Criterion = QStringList;   // CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2

// Reads the criteria as text, with padding trimmed and nulls as empty strings. A table that is not
// open gives an empty list, the same as one without rows. It moves the table's cursor.
QList<Criterion> rowsOf(korvo::Query &table)
{
    QList<Criterion> rows;
    if (!table.isActive())
        return rows;
    for (bool more = table.first(); more; more = table.next()) {
        Criterion row;
        for (int c = 0; c < 5; ++c)
            row << table.value(c).toString().trimmed();
        rows << row;
    }
    return rows;
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the filter.
// It moves the cursor too.
QList<int> codes(korvo::Query &query)
{
    QList<int> out;
    for (bool more = query.first(); more; more = query.next())
        out << query.value(0).toInt();
    return out;
}

// Runs the filter command; the dialog, once shown, reports the criteria it
// started with, gets extra rows and is confirmed or cancelled.
QList<Criterion> filterWith(TF_ListaSQL &w, const QList<Criterion> &extra, bool confirm)
{
    QList<Criterion> shownWith;
    // Takes the place of the modal loop. The lambda refers to this function's locals, so it must
    // be removed before returning.
    korvo::MessageBox::setDialogRunner([&](QDialog *d) {
        // Any other dialog is rejected at once, so an unexpected one cannot hang the test.
        auto *dialog = qobject_cast<TF_FiltroGlobal2 *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        // The remembered criteria are read only after the show, and before the extra rows are
        // added.
        d->show();
        shownWith = rowsOf(*dialog->Q_Criterio);
        for (const Criterion &row : extra) {
            dialog->Q_Criterio->append();
            for (int c = 0; c < row.size(); ++c)
                dialog->Q_Criterio->setValue(dialog->Q_Criterio->fieldName(c), row.at(c));
            dialog->Q_Criterio->post();
        }
        (confirm ? dialog->B_OK : dialog->B_Cancela)->click();
        return d->result();
    });
    // The click returns once the runner has finished, so shownWith is filled by the next line.
    QTest::mouseClick(w.B_Filtro, Qt::LeftButton);
    korvo::MessageBox::setDialogRunner({});
    return shownWith;
}

} // namespace

class TestListCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterShowsOnlyMatchingRows();
    void criteriaRememberedUntilClose();
    void filterAndSortKeepEachOther();
    void printListsTheGrid();
    void printWithoutGridDoesNothing();
};

void TestListCommands::filterShowsOnlyMatchingRows()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(suppliers);
    QVERIFY(FrameworkHarness::showActive(&w));
    // The small database has five suppliers, the full list the filtered results are measured
    // against.
    QCOMPARE(codes(*w.MainTable).size(), 5);

    // "Agro" is contained in the names of 1001 and 1002, and the second row adds 1005 through OU,
    // which gives three codes.
    filterWith(w, {{u"E"_s, u"Razão Social"_s, u"CONTENDO"_s, u"Agro"_s, {}},
                   {u"OU"_s, u"Código"_s, u"IGUAL"_s, u"1005"_s, {}}}, true);
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    QCOMPARE(codes(*w.MainTable), (QList<int>{1001, 1002, 1005}));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 3);
    QVERIFY(w.B_Print->isEnabled());

    // Nothing matches: the rules see the empty table. (Closed first, so
    // the remembered criteria do not take part.)
    w.close();
    QVERIFY(FrameworkHarness::showActive(&w));
    // No supplier has a code above 9999, so the filter succeeds with an empty result and print
    // goes off.
    filterWith(w, {{u"E"_s, u"Código"_s, u"MAIOR"_s, u"9999"_s, {}}}, true);
    QVERIFY(codes(*w.MainTable).isEmpty());
    QVERIFY(!w.B_Print->isEnabled());
    QVERIFY(!w.Imprime1->isEnabled());
}

void TestListCommands::criteriaRememberedUntilClose()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(suppliers);
    QVERIFY(FrameworkHarness::showActive(&w));
    // Starts with, not contains: 1002 matched "Agro" in the test above but is absent from the
    // results here.
    const Criterion agro{u"E"_s, u"Razão Social"_s, u"INICIADO"_s, u"Agro"_s, {}};
    const Criterion code{u"OU"_s, u"Código"_s, u"ENTRE"_s, u"1004"_s, u"1005"_s};

    QCOMPARE(filterWith(w, {agro}, true), QList<Criterion>{});
    // Adds only the second criterion; the first comes from the earlier filter. Together they give
    // 1001 by name and 1004 to 1005 by range.
    QCOMPARE(filterWith(w, {code}, true), QList<Criterion>{agro});
    QCOMPARE(codes(*w.MainTable), (QList<int>{1001, 1004, 1005}));
    // A cancelled filter changes neither the list nor what is remembered.
    QCOMPARE(filterWith(w, {{u"E"_s, u"Código"_s, u"IGUAL"_s, u"1"_s, {}}}, false), (QList<Criterion>{agro, code}));
    QCOMPARE(codes(*w.MainTable), (QList<int>{1001, 1004, 1005}));
    // The cancelled row with code 1 must not have been kept, so the dialog starts with the same
    // two criteria again.
    QCOMPARE(filterWith(w, {}, false), (QList<Criterion>{agro, code}));
    // Whether the window keeps the dialog or drops it is left open; it only must not be on screen.
    QVERIFY(!w.F_FiltroGlobal2 || !w.F_FiltroGlobal2->isVisible());

    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    QVERIFY(FrameworkHarness::showActive(&w));
    QCOMPARE(filterWith(w, {}, false), QList<Criterion>{});
    QVERIFY(h.errors.isEmpty());
}

void TestListCommands::filterAndSortKeepEachOther()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(suppliers);
    QVERIFY(FrameworkHarness::showActive(&w));
    // Column index 1 is the name, so the list is sorted by it before the filter is applied.
    w.CliqueTitulo(w.DBGrid1, 1);
    filterWith(w, {{u"E"_s, u"Código"_s, u"MAIOR"_s, u"1002"_s, {}}}, true);
    // Sorted by name: Pecuária, Planeta, Transportadora.
    QCOMPARE(codes(*w.MainTable), (QList<int>{1004, 1003, 1005}));
    // Sorts by code instead. 1001 and 1002 must stay out, which shows that the new order kept the
    // filter.
    w.CliqueTitulo(w.DBGrid1, 0);
    QCOMPARE(codes(*w.MainTable), (QList<int>{1003, 1004, 1005}));
    QVERIFY(h.errors.isEmpty());
}

void TestListCommands::printListsTheGrid()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setWindowTitle(u"Fornecedores"_s);
    w.setStatement(suppliers);
    QVERIFY(FrameworkHarness::showActive(&w));
    // The report is owned by the application while it is previewed, so a count taken before the
    // command shows later whether it was freed.
    const int ownedBefore = h.app.ownedCount();

    QString title;
    QString previewCaption;
    QStringList captions;
    // The report's contents are collected inside the runner, because it no longer exists once the
    // print command has returned.
    korvo::MessageBox::setDialogRunner([&](QDialog *d) {
        previewCaption = d->windowTitle();
        const QList<QObject *> owned = h.app.owned();
        for (QObject *o : owned) {
            if (auto *report = qobject_cast<TF_Listagem5 *>(o)) {
                title = report->QRLabel1->caption();
                // Children come in the order they were added to the band, so the captions are
                // compared as a list in column order.
                const auto labels = report->ColumnHeaderBand1->findChildren<korvo::ReportLabel *>();
                for (const korvo::ReportLabel *label : labels)
                    captions << label->caption();
            }
        }
        d->reject();
        return d->result();
    });
    // Goes through the shortcut, so the whole route from key to preview is covered.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    korvo::MessageBox::setDialogRunner({});
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    QCOMPARE(title, u"Listagem Fornecedores"_s);
    QCOMPARE(previewCaption, u"Visualização"_s);
    QCOMPARE(captions, (QStringList{u"Código"_s, u"Razão Social"_s}));
    QCOMPARE(h.app.ownedCount(), ownedBefore);   // freed after the preview
}

void TestListCommands::printWithoutGridDoesNothing()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(suppliers);
    w.Grid = nullptr;
    // Opens the table with rows, which enables the print item. Triggering a disabled action does
    // nothing, and the test would then pass without reaching the handler.
    w.FormShow();
    bool previewed = false;
    korvo::MessageBox::setDialogRunner([&](QDialog *d) {
        previewed = true;
        d->reject();
        return d->result();
    });
    w.Imprime1->trigger();
    korvo::MessageBox::setDialogRunner({});
    QVERIFY(!previewed);
    // With no grid assigned there is no report to build, and a caller has to expect a null
    // pointer.
    QVERIFY(w.CriaListagem() == nullptr);
    QVERIFY(h.errors.isEmpty());
}

QTEST_MAIN(TestListCommands)
#include "tst_listcommands.moc"
