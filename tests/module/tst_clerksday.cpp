// A clerk's day with the parameters window, through the module as the host
// runs it: dlopen, DBSync with the host's driver, the modal
// Ex_F_ParametrosRumenlink, LibExit. The day is a script of the clerk's
// keys and clicks played inside the window's modal loop (and inside the
// search dialogs and message boxes it opens); after each step the whole host
// tables are compared with what that step should have written.

#include "ClerkDay.h"
#include "ModuleLoader.h"
#include "hostdb/testing/TempHostDb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <functional>
#include <memory>

using namespace clerkday;

namespace {

// Object names, not titles: activeIs compares them with the objectName of the modal widget on top,
// so they must match what the module sets.
const QString window = QStringLiteral("F_ParametrosRumenlink");
const QString search = QStringLiteral("F_PesquisaGlobal5");
const QString errorWindow = QStringLiteral("F_Erro");

// False while a search, an error window or a message box is on top, so a step waiting on it cannot
// run behind one of those. It may also activate the window and return false, which leaves the step
// to a later tick.
bool windowReady()
{
    return activeIs(window);
}

// The tab's name is put into the object name: "Raca" looks for cxGridRacaDBTV. A name that matches
// nothing gives null, which the caller does not test.
QTableView *grid(const QString &tab)
{
    return find<QTableView>(QStringLiteral("cxGrid%1DBTV").arg(tab));
}

// A real click on the tab bar instead of setCurrentIndex, so the window can refuse the change as
// it would for the clerk. The caller therefore has to check currentTab() in a later step.
void clickTab(int index)
{
    auto *tabs = find<QTabWidget>(QStringLiteral("PageControl1"));
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

int currentTab()
{
    return find<QTabWidget>(QStringLiteral("PageControl1"))->currentIndex();
}

// The row under the clerk's cursor on a tab (0-based), and the text of its
// Rumenlink code cell.
int currentRow(const QString &tab)
{
    // With no current cell the index is invalid and the row is -1, so a check against a real row
    // fails with a readable number.
    return grid(tab)->currentIndex().row();
}

// An empty text when no memo is found, so a check for expected words fails and is reported instead
// of crashing.
QString errorText()
{
    auto *memo = find<QPlainTextEdit>(QStringLiteral("Memo1"));
    return memo ? memo->toPlainText() : QString();
}

// Call it only once activeIs(errorWindow) holds: the button is looked up at that moment and used
// without a null test.
void closeErrorWindow()
{
    QTest::mouseClick(find<QToolButton>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
}

// Reads the widget with the focus, so it also shows whether the cell is still being edited. The
// marker keeps a missing editor apart from one that is empty.
QString openEditorText()
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor ? editor->text() : QStringLiteral("<no editor>");
}

} // namespace

// Qt Test runs init and cleanup around each test function, so every test gets new host tables and
// a newly loaded module; no links or module state pass from one test to the next.
class TestClerksDay : public QObject
{
    Q_OBJECT

    std::unique_ptr<hostdb::TempHostDb> host;
    ModuleLoader module;

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<hostdb::TempHostDb>(hostdb::TempHostDb::Data::Small);
        // The site's own rule: Brahman is not linked here.
        sqliteExec(host->directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("CREATE TRIGGER refuse_brahman BEFORE UPDATE OF id_tb_raca ON raca "
                                  "WHEN NEW.id_tb_raca = 3 BEGIN SELECT RAISE(ABORT, 'refused by the site'); END"));
        // Loaded after the trigger is in place, so the rule already holds when the module first
        // gets the driver.
        const QString error = module.load();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The module works on the driver that host owns, so host has to outlive the module;
        // cleanup keeps that order.
        module.DBSync(0, host->driver(), 0);
    }

    void cleanup()
    {
        // A failed dlopen leaves the handle null and LibExit unset. LibExit is code inside the
        // library, so it has to run before unload closes it.
        if (module.handle)
            module.LibExit();
        // Fails when the library is still in the process after dlclose, as its static state would
        // then carry over into the next test.
        QVERIFY(module.unload());
        host.reset();
    }

    void aDayOfLinks();
    void aSupplierWithoutParameters();
};

// The steps are only queued here and run later, inside the module's modal call. Their lambdas hold
// day and the table names by reference, which works because that call returns before these locals
// go away.
void TestClerksDay::aDayOfLinks()
{
    // The constructor reads the tables as the baseline, so whatever a test changes in the host
    // itself must be done before this line.
    Day day(*host);
    const QString raca = QStringLiteral("korvo_pec.raca");
    const QString qualidade = QStringLiteral("korvo_pec.qualidade_carcaca");
    const QString tipificacao = QStringLiteral("korvo_pec.tipificacao_carcaca");
    const QString parametros = QStringLiteral("korvo_pec.parametro_ordem_compra_gado");

    day.add(QStringLiteral("the window opens on the quality tab"), windowReady, [&] {
        day.check(currentTab() == 0, QStringLiteral("tab %1").arg(currentTab()));
        day.compare(QStringLiteral("opening"));
    });

    // Link by typing: quality row 4 (Uniforme) gets code 4.
    day.add(QStringLiteral("type a quality code"), windowReady, [&] {
        // Three Downs from the first row reach the fourth, whose key is the 4 expected below.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down);
        typeText(QStringLiteral("4"));
        press(Qt::Key_Return);
        // An expectation must be set before the compare that needs it, and it stays in force for
        // the later ones. Values are held as text, so this 4 is compared as "4".
        day.expect(qualidade, QStringLiteral("id_qualidade_carcaca"), 4, QStringLiteral("id_tb_acabamento"), 4);
        day.compare(QStringLiteral("typing 4 on row 4"));
    });

    // A refused link, then a valid one below it.
    day.add(QStringLiteral("breed tab"), windowReady, [&] { clickTab(1); });
    // The tab is part of the condition: without it the keys could go to the grid of the tab being
    // left.
    day.add(QStringLiteral("type a code the site refuses"), [&] { return windowReady() && currentTab() == 1; }, [&] {
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // BRA stands for code 3, the one value the trigger in init aborts on. Codes 4 and 7 and a
        // null, used on other rows below, pass it.
        typeText(QStringLiteral("BRA"));
        press(Qt::Key_Return);   // the error window shows inside this key
    });
    day.add(QStringLiteral("the refusal names its row"), [] { return activeIs(errorWindow); }, [&] {
        day.check(errorText().contains(QStringLiteral("03 - Brahman")), errorText());
        // No expect comes before this, so the refused save must have left every watched table as
        // it was.
        day.compare(QStringLiteral("the refused save"));
        closeErrorWindow();
    });
    day.add(QStringLiteral("a valid code on the next row"), windowReady, [&] {
        // Row index 3 is row 04: Return moved the cursor on although the save of row 03 was
        // refused.
        day.check(currentRow(QStringLiteral("Raca")) == 3, QStringLiteral("row %1").arg(currentRow(QStringLiteral("Raca"))));
        typeText(QStringLiteral("SEN"));
        press(Qt::Key_Return);
    });
    // This step becomes ready only if no error window followed the key; otherwise the day fails
    // after five seconds of waiting.
    day.add(QStringLiteral("saved at once, the refused row held nothing back"), windowReady, [&] {
        day.expect(raca, QStringLiteral("id_raca"), 4, QStringLiteral("id_tb_raca"), 4);
        day.compare(QStringLiteral("SEN on row 04"));
    });

    // Unlink: Delete empties the code of row 05, leaving the row saves it.
    day.add(QStringLiteral("unlink"), windowReady, [&] {
        press(Qt::Key_Delete);
        press(Qt::Key_Return);
        // A null QVariant is expected as "<null>", so an empty string written in its place would
        // count as a difference.
        day.expect(raca, QStringLiteral("id_raca"), 5, QStringLiteral("id_tb_raca"), QVariant());
        day.compare(QStringLiteral("unlinking row 05"));
    });

    // Two picks in a row whose searches leave one row each (row 06).
    day.add(QStringLiteral("F3"), windowReady, [&] { press(Qt::Key_F3); });
    day.add(QStringLiteral("search Hereford"), [] { return activeIs(search); }, [&] {
        typeText(QStringLiteral("Hereford"));
        press(Qt::Key_Return);   // one row: picked at once
    });
    day.add(QStringLiteral("F3 again"), windowReady, [&] { press(Qt::Key_F3); });
    day.add(QStringLiteral("search Gir"), [] { return activeIs(search); }, [&] {
        // The field still holds the first search's text. The day relies on the typing below
        // replacing it, since the pick has to end as GIR.
        const QString kept = activeModal()->findChild<QLineEdit *>(QStringLiteral("Word_Search"))->text();
        day.check(kept == QStringLiteral("Hereford"), QStringLiteral("the search text kept: ") + kept);
        typeText(QStringLiteral("Gir"));
        press(Qt::Key_Return);
    });
    day.add(QStringLiteral("leave the picked row"), windowReady, [&] {
        press(Qt::Key_Up);
        // Only the second pick is expected: Hereford was chosen on the same row but never
        // compared, and 7 must be what is stored.
        day.expect(raca, QStringLiteral("id_raca"), 6, QStringLiteral("id_tb_raca"), 7);
        day.compare(QStringLiteral("picking GIR on row 06"));
    });

    // Back to quality (the refused row is tried again quietly; it stays
    // marked). A cancelled pick changes nothing, not even what is typed.
    day.add(QStringLiteral("quality tab"), windowReady, [&] { clickTab(0); });
    day.add(QStringLiteral("type, then F3"), [&] { return windowReady() && currentTab() == 0; }, [&] {
        // Nothing new is expected, so neither the tab change nor the quiet retry of the refused
        // row may write anything.
        day.compare(QStringLiteral("the tab change"));
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down);
        typeText(QStringLiteral("5"));
        press(Qt::Key_F3);
    });
    day.add(QStringLiteral("Esc in the search"), [] { return activeIs(search); }, [&] { press(Qt::Key_Escape); });
    day.add(QStringLiteral("the typed code is still there"), windowReady, [&] {
        day.check(openEditorText() == QStringLiteral("5"), openEditorText());
        press(Qt::Key_Return);
        // Replaces the 4 expected on this row since the first typing.
        day.expect(qualidade, QStringLiteral("id_qualidade_carcaca"), 4, QStringLiteral("id_tb_acabamento"), 5);
        day.compare(QStringLiteral("typing 5 after a cancelled pick"));
    });

    // An invalid code, then Alt+F4 and a tab click: both stop at the message.
    day.add(QStringLiteral("typification tab"), windowReady, [&] { clickTab(2); });
    day.add(QStringLiteral("an unknown code, then Alt+F4"), [&] { return windowReady() && currentTab() == 2; }, [&] {
        typeText(QStringLiteral("ZZ"));
        // QTest hands the key to the focused widget, not to the window system, so it is the
        // window's own handling of Alt+F4 that closes or refuses.
        press(Qt::Key_F4, Qt::AltModifier);
    });
    day.add(QStringLiteral("the close stops at the message"), [] { return activeIs(errorWindow); }, [&] {
        day.check(errorText().contains(QStringLiteral("Tipificação não localizado")), errorText());
        closeErrorWindow();
    });
    day.add(QStringLiteral("still open with the code, then a tab click"), windowReady, [&] {
        day.check(openEditorText() == QStringLiteral("ZZ"), openEditorText());
        clickTab(3);
    });
    day.add(QStringLiteral("the tab change stops at the message"), [] { return activeIs(errorWindow); }, [&] {
        closeErrorWindow();
    });
    day.add(QStringLiteral("still on the tab with the code; corrected"), windowReady, [&] {
        // The click went to tab 3, so index 2 shows that the change was refused and not merely
        // delayed by the message.
        day.check(currentTab() == 2, QStringLiteral("tab %1").arg(currentTab()));
        day.check(openEditorText() == QStringLiteral("ZZ"), openEditorText());
        // Selects the ZZ left in the editor so that SC replaces it instead of being added to it.
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("SC"));
        press(Qt::Key_Return);
        day.expect(tipificacao, QStringLiteral("id_tipificacao_carcaca"), 1, QStringLiteral("id_tb_conformacao"), 2);
        day.compare(QStringLiteral("SC on row 1"));
    });

    // The supplier: chosen now, written when the window closes.
    day.add(QStringLiteral("supplier tab"), windowReady, [&] { clickTab(7); });
    day.add(QStringLiteral("type a supplier"), [&] { return windowReady() && currentTab() == 7; }, [&] {
        find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->setFocus();
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("1005"));
        // Leaving the field triggers the lookup. The name is read on the next line, so it must be
        // there by the time the key returns.
        press(Qt::Key_Tab);
        day.check(find<QLabel>(QStringLiteral("DBText1"))->text() == QStringLiteral("Transportadora Rodobov Ltda"),
                  find<QLabel>(QStringLiteral("DBText1"))->text());
        // Still no expectation for the supplier: a write at this point, before the close, would be
        // reported.
        day.compare(QStringLiteral("choosing the supplier"));
    });

    // Closing with the refused breed row still pending: No keeps the window.
    day.add(QStringLiteral("close"), windowReady, [&] { press(Qt::Key_F4, Qt::AltModifier); });
    day.add(QStringLiteral("the question names the row; No"), [] { return activeBox() != nullptr; }, [&] {
        QMessageBox *box = activeBox();
        day.check(box->text().contains(QStringLiteral("03 - Brahman")), box->text());
        // An empty key column makes expect change every row of the table. The supplier must
        // already be written while the question is open, whatever the answer.
        day.expect(parametros, QString(), {}, QStringLiteral("niceplanet_fornecedor"), 1005);
        day.compare(QStringLiteral("the first close"));
        box->button(QMessageBox::No)->click();
    });
    day.add(QStringLiteral("still open; close again"), windowReady, [&] {
        QTest::mouseClick(find<QToolButton>(QStringLiteral("B_Sair")), Qt::LeftButton);
    });
    day.add(QStringLiteral("Yes discards the refused row"), [] { return activeBox() != nullptr; }, [&] {
        activeBox()->button(QMessageBox::Yes)->click();
    });

    // This only sets the first timer. The ticks need an event loop, which the blocking call below
    // provides, so start has to come first.
    day.start();
    module.Ex_F_ParametrosRumenlink(0, 1);   // the host's modal call: the day plays inside it
    // Tested before finished(), because a failed step also ends the script early and its own
    // message says more.
    QVERIFY2(day.failures().isEmpty(), qPrintable(day.failures().join(u'\n')));
    QVERIFY(day.finished());
    // The only compare after the Yes, so it shows that the discarded Brahman link was not written
    // on closing. It adds to the same failure list, hence the second test of it.
    day.compare(QStringLiteral("the day's end"));
    QVERIFY2(day.failures().isEmpty(), qPrintable(day.failures().join(u'\n')));
}

void TestClerksDay::aSupplierWithoutParameters()
{
    // Done before Day reads its baseline, so the expected table has no rows and a row inserted by
    // the module would show as a difference.
    host->exec(QStringLiteral("DELETE FROM korvo_pec.parametro_ordem_compra_gado"));
    Day day(*host);
    // Queues two steps for each call: the typing, and the answer to the box that the typing opens.
    const auto choose = [&](const QString &code) {
        // The code is captured by value, because the string passed to choose is gone by the time
        // the step runs.
        day.add(QStringLiteral("type supplier ") + code, [&] { return windowReady() && currentTab() == 7; }, [code] {
            find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->setFocus();
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(code);
            press(Qt::Key_Tab);
        });
        day.add(QStringLiteral("told, and the stored value shows again"), [] { return activeBox() != nullptr; }, [&] {
            QMessageBox *box = activeBox();
            day.check(box->text().contains(QStringLiteral("parametro_ordem_compra_gado")), box->text());
            box->button(QMessageBox::Ok)->click();
            // Read right after the click, so the field and the name must be back by then. With no
            // parameter row, the stored value is empty.
            day.check(find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->text().isEmpty(),
                      find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->text());
            day.check(find<QLabel>(QStringLiteral("DBText1"))->text().isEmpty(),
                      find<QLabel>(QStringLiteral("DBText1"))->text());
        });
    };
    day.add(QStringLiteral("supplier tab"), windowReady, [&] { clickTab(7); });
    choose(QStringLiteral("1001"));
    choose(QStringLiteral("1001"));   // the same choice again is told again
    // A code that is no number: the user's language, the stored value back.
    day.add(QStringLiteral("a code that is no number"), [&] { return windowReady() && currentTab() == 7; }, [] {
        find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->setFocus();
        // No Ctrl+A is needed here: the steps before have checked that the field is empty.
        typeText(QStringLiteral("12a"));
        press(Qt::Key_Tab);
    });
    day.add(QStringLiteral("said in Portuguese"), [] { return activeIs(errorWindow); }, [&] {
        // Said in the clerk's words: no column name.
        day.check(errorText().contains(QStringLiteral("\"12a\" não é um código de fornecedor")), errorText());
        // A missing memo would pass this test as well, so it counts only together with the one
        // above.
        day.check(!errorText().contains(QStringLiteral("NICEPLANET")), errorText());
        closeErrorWindow();
    });
    day.add(QStringLiteral("the typing stays; Esc puts the stored value back, then close"), windowReady, [&] {
        // Unlike the supplier codes before, which the box cleared, this text has to stay until
        // Esc.
        day.check(find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->text() == QStringLiteral("12a"),
                  find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->text());
        // press sends Esc to whatever has the focus, so the field must have it for its value to be
        // restored.
        find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->setFocus();
        press(Qt::Key_Escape);
        day.check(find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->text().isEmpty(),
                  find<QLineEdit>(QStringLiteral("DbeditFornecedor"))->text());
        QTest::mouseClick(find<QToolButton>(QStringLiteral("B_Sair")), Qt::LeftButton);
    });

    day.start();
    module.Ex_F_ParametrosRumenlink(0, 1);
    QVERIFY(day.finished());
    // No step called expect, so the tables must equal the baseline taken after the delete.
    day.compare(QStringLiteral("the day's end: nothing written"));
    QVERIFY2(day.failures().isEmpty(), qPrintable(day.failures().join(u'\n')));
}

// Supplies the main function with the QApplication that the module's widgets and the timer ticks
// run on.
QTEST_MAIN(TestClerksDay)
#include "tst_clerksday.moc"
