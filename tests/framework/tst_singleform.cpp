// The single-record base window: Enter moves between fields except in a
// data grid (next column), a memo and a table view's grid site; Esc closes
// through the exit button. Real key events on a shown window.

#include "FrameworkHarness.h"

#include "framework/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An heir with one control of each kind the Enter rule tells apart.
class RecordWindow : public TF_Single_Form5
{
public:
    // Qt's default tab order follows creation, so Enter goes from Edit1 to Edit2 to Memo1. Adding
    // a control in between changes what the tests expect. The query is not opened here; tests that
    // need a grid row open it themselves.
    RecordWindow()
    {
        edit1 = addControl(new QLineEdit(this), u"Edit1");
        edit2 = addControl(new QLineEdit(this), u"Edit2");
        memo = addControl(new QPlainTextEdit(this), u"Memo1");
        query = new korvo::Query(this);
        query->setDatabaseName(QStringLiteral("Data_Base"));
        query->setSqlText(QStringLiteral("select 1 a, 2 b, 3 c from dual"));
        grid = addControl(new korvo::DataGrid(this), u"DBGrid1");
        grid->setQuery(query);
        // A plain table view in the role of the grid site, as opposed to the data grid above,
        // whose Enter key the window handles.
        site = addControl(new QTableView(this), u"cxGrid1");
        site->setModel(new QStandardItemModel(2, 2, site));
        resize(400, 500);
    }

    // Names the control, so findChild can look it up, and returns it with its own type, so the
    // members need no cast.
    template<typename W>
    W *addControl(W *control, QStringView name)
    {
        control->setObjectName(name.toString());
        clientLayout()->addWidget(control);
        return control;
    }

    // Counts each arrival at the exit step. With keepOpen set the window survives, so several
    // routes can be tried in turn.
    void B_SairClick() override
    {
        ++exitClicks;
        if (!keepOpen)
            TF_Single_Form5::B_SairClick();
    }

    QLineEdit *edit1;
    QLineEdit *edit2;
    QPlainTextEdit *memo;
    korvo::Query *query;
    korvo::DataGrid *grid;
    QTableView *site;
    bool keepOpen = false;
    int exitClicks = 0;
};

} // namespace

class TestSingleForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterInEditBoxMovesToNextControl();
    void enterInDataGridSelectsNextColumn_data();
    void enterInDataGridSelectsNextColumn();
    void enterPassesToMemoAndGridSite();
    void escClosesThroughExitButton_data();
    void escClosesThroughExitButton();
    void exitCommandIsButtonMenuItemAndEsc();
    void stripStaysOnTop_data();
    void stripStaysOnTop();
};

void TestSingleForm::enterInEditBoxMovesToNextControl()
{
    FrameworkHarness h;
    RecordWindow w;
    QVERIFY(FrameworkHarness::showActive(&w));
    w.edit1->setFocus();
    // Typed first, so that the check after Enter also shows that the text was left alone.
    QTest::keyClicks(w.edit1, QStringLiteral("abc"));
    FrameworkHarness::press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edit2);
    QCOMPARE(w.edit1->text(), QStringLiteral("abc"));
    FrameworkHarness::press(Qt::Key_Enter);   // the keypad's Enter too
    QCOMPARE(QApplication::focusWidget(), w.memo);
    QVERIFY(w.isVisible());
}

void TestSingleForm::enterInDataGridSelectsNextColumn_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("hideMiddle");
    QTest::addColumn<int>("to");
    // Columns count from 0 to 2: the last one wraps to 0, and with column 1 hidden the step from 0
    // lands on 2.
    QTest::newRow("first to second") << 0 << false << 1;
    QTest::newRow("last back to first") << 2 << false << 0;
    QTest::newRow("hidden column skipped") << 0 << true << 2;
}

void TestSingleForm::enterInDataGridSelectsNextColumn()
{
    QFETCH(int, from);
    QFETCH(bool, hideMiddle);
    QFETCH(int, to);
    FrameworkHarness h;
    RecordWindow w;
    // Without an open query the grid has no row, and index(0, from) would be invalid.
    w.query->open();
    if (hideMiddle)
        w.grid->setColumnVisible(1, false);
    QVERIFY(FrameworkHarness::showActive(&w));
    w.grid->setFocus();
    w.grid->setCurrentIndex(w.grid->model()->index(0, from));
    FrameworkHarness::press(Qt::Key_Return);
    QCOMPARE(w.grid->currentIndex().column(), to);
    // Wrapping from the last column stays in the same row and does not move to the next one.
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(QApplication::focusWidget(), w.grid);
    QVERIFY(h.errors.isEmpty());
}

void TestSingleForm::enterPassesToMemoAndGridSite()
{
    FrameworkHarness h;
    RecordWindow w;
    QVERIFY(FrameworkHarness::showActive(&w));
    // The memo has to receive Enter itself: the line break between the two words proves it, and
    // the second word shows that the focus stayed.
    w.memo->setFocus();
    QTest::keyClicks(w.memo, QStringLiteral("one"));
    FrameworkHarness::press(Qt::Key_Return);
    QTest::keyClicks(w.memo, QStringLiteral("two"));
    QCOMPARE(w.memo->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(QApplication::focusWidget(), w.memo);

    // Qt's item views emit this signal for Enter on a valid current cell, so one signal means the
    // key reached the view and was not taken by the window.
    QSignalSpy activated(w.site, &QAbstractItemView::activated);
    w.site->setFocus();
    w.site->setCurrentIndex(w.site->model()->index(1, 1));
    FrameworkHarness::press(Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(QApplication::focusWidget(), w.site);
}

void TestSingleForm::escClosesThroughExitButton_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("edit box") << QStringLiteral("Edit1");
    QTest::newRow("memo") << QStringLiteral("Memo1");
    QTest::newRow("data grid") << QStringLiteral("DBGrid1");
    QTest::newRow("grid site") << QStringLiteral("cxGrid1");
}

void TestSingleForm::escClosesThroughExitButton()
{
    QFETCH(QString, control);
    FrameworkHarness h;
    RecordWindow w;
    w.query->open();
    QVERIFY(FrameworkHarness::showActive(&w));

    // An heir's own exit step serves Esc too.
    w.keepOpen = true;
    // The memo and the two grids could use Esc themselves, so each kind of control is tried as the
    // starting point.
    w.findChild<QWidget *>(control)->setFocus();
    FrameworkHarness::press(Qt::Key_Escape);
    QCOMPARE(w.exitClicks, 1);
    QVERIFY(w.isVisible());

    w.keepOpen = false;
    // The focus has not moved, so the same key now runs the base step and closes the window.
    FrameworkHarness::press(Qt::Key_Escape);
    QCOMPARE(w.exitClicks, 2);
    QVERIFY(!w.isVisible());
}

void TestSingleForm::exitCommandIsButtonMenuItemAndEsc()
{
    FrameworkHarness h;
    RecordWindow w;
    QCOMPARE(w.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(w.PopupMenu3->actions().contains(w.Sair1));
    QCOMPARE(w.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    QCOMPARE(w.B_Sair->parentWidget(), w.ToolBar1);

    QVERIFY(FrameworkHarness::showActive(&w));
    w.keepOpen = true;
    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    // Calls the menu item's handler directly; with the button click before it, the count must be
    // 2.
    w.Sair1Click();
    QCOMPARE(w.exitClicks, 2);
    w.keepOpen = false;
    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

// The white strip is the window's top whatever the heir adds: controls that
// do not grow stand right under it and the spare height stays below them;
// one that grows takes that height.
void TestSingleForm::stripStaysOnTop_data()
{
    QTest::addColumn<bool>("growing");
    QTest::newRow("edit boxes only") << false;
    QTest::newRow("with a memo") << true;
}

void TestSingleForm::stripStaysOnTop()
{
    QFETCH(bool, growing);
    FrameworkHarness h;
    // Uses the base window itself, because RecordWindow always has a memo and grids that take up
    // the spare height.
    TF_Single_Form5 w;
    auto *edit = new QLineEdit(&w);
    w.clientLayout()->addWidget(edit);
    QPlainTextEdit *memo = nullptr;
    if (growing) {
        memo = new QPlainTextEdit(&w);
        w.clientLayout()->addWidget(memo);
    }
    // Far higher than one edit box needs, so there is spare height whose place can be checked.
    w.resize(420, 600);
    QVERIFY(FrameworkHarness::showActive(&w));
    QCOMPARE(w.Panel_ToolBar->y(), 0);
    // QRect's bottom() is the last row inside, so a strip 30 high at y 0 ends at 29 and the edit
    // box must start at 30, without a gap.
    QCOMPARE(edit->y(), w.Panel_ToolBar->geometry().bottom() + 1);
    // At a height of 600 the memo has to end on row 599; without one the edit box has to end above
    // row 300, so it was neither stretched nor pushed down.
    if (memo)
        QCOMPARE(memo->geometry().bottom(), w.height() - 1);
    else
        QVERIFY(edit->geometry().bottom() < w.height() / 2);
}

QTEST_MAIN(TestSingleForm)
#include "tst_singleform.moc"
