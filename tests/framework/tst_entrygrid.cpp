// The list base window: the button rules against the permissions read at
// show, the commands shared by buttons, menu items and shortcuts, the show
// and close steps, the remembered criteria, the Enter rule and the
// translated captions.

#include "FrameworkHarness.h"

#include "framework/SqlListWindow.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The quoted aliases become the column names, accents and case included, so a criterion row names
// "Código" and not codigo_fornecedor.
const QString suppliers = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" from korvo_mat.fornecedor f");
// Same columns with a condition no row meets: the query still opens, which tests an empty table
// and not a failed read. It is built from suppliers, so it has to stay below it in the file.
const QString noSuppliers = suppliers + QStringLiteral(" where f.codigo_fornecedor < 0");

// A list window with every command shown, recording the handlers run.
class RecordingList : public TF_ListaSQL
{
public:
    // Makes every command available before the window is shown, so a test that wants one hidden
    // has to hide it itself after construction.
    RecordingList()
    {
        // On a child of a window that is not on screen yet, show() only marks the button as not
        // hidden; it appears together with the window.
        for (QToolButton *button : {B_Novo, B_Altera, B_Exclui})
            button->show();
        for (QAction *item : {Novo1, Altera1, Exclui1})
            item->setVisible(true);
        // An ordinary field to hold the focus beside the grid. The object name matters: enterRule
        // looks the control up as "Edit1" and compares the focused control by name.
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit1"));
        clientLayout()->insertWidget(1, edit);
    }

    // None of these overrides calls the base, so no dialog opens and the exit command does not
    // close the window. The list ran therefore holds exactly the handlers reached, in order, and
    // one window can serve several triggers.
    void B_NovoClick() override { ran << QStringLiteral("B_NovoClick"); }
    void B_AlteraClick() override { ran << QStringLiteral("B_AlteraClick"); }
    void B_ExcluiClick() override { ran << QStringLiteral("B_ExcluiClick"); }
    void B_FiltroClick() override { ran << QStringLiteral("B_FiltroClick"); }
    void B_PrintClick() override { ran << QStringLiteral("B_PrintClick"); }
    void B_SairClick() override { ran << QStringLiteral("B_SairClick"); }

    QLineEdit *edit;
    QStringList ran;
};

// Turns the table's -1 into a null QVariant, the database NULL; 0, 1 and 2 pass unchanged. Test
// columns are plain int and cannot hold a null themselves.
QVariant permission(int value)
{
    return value < 0 ? QVariant() : QVariant(value);
}

// Text of the same value for the row names, so -1 reads "NULL" in a failure report.
QString permissionName(int value)
{
    return value < 0 ? QStringLiteral("NULL") : QString::number(value);
}

} // namespace

// Qt Test runs the private slots as test functions and takes the rows of each from the slot with
// the same name plus _data. Every test builds its own harness and windows, so permissions and
// statements set in one do not reach the next.
class TestEntryGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonRules_data();
    void buttonRules();
    void commandsShareButtonMenuAndShortcut_data();
    void commandsShareButtonMenuAndShortcut();
    void hiddenButtonTakesItsCommandOffEveryRoute();
    void showReadsPermissionsThenOpens();
    void rulesFollowPostAndDelete();
    void closeForgetsCriteria();
    void copyCriteriaReplacesRows();
    void enterRule_data();
    void enterRule();
    void captionsInThreeLanguages_data();
    void captionsInThreeLanguages();
};

// Empty / non-empty main table x NO_INSERT, NO_DELETE in {0, 1, 2, NULL} x
// change, delete and print visible / hidden. Only 1 forbids.
void TestEntryGrid::buttonRules_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("noInsert");   // -1: NULL
    QTest::addColumn<int>("noDelete");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("altera");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("print");
    // Two table states, four values for each permission and two visibilities give 2 x 4 x 4 x 2 =
    // 64 rows.
    for (const bool rows : {false, true}) {
        for (const int noInsert : {0, 1, 2, -1}) {
            for (const int noDelete : {0, 1, 2, -1}) {
                for (const bool hidden : {false, true}) {
                    // Hidden buttons start the other way round from what the
                    // rules would give them visible, and keep that state.
                    const bool kept = !rows;
                    // The new command depends on NO_INSERT alone: it works on an empty table too,
                    // and its button is never among the hidden ones.
                    const bool novo = noInsert != 1;
                    const bool altera = hidden ? kept : rows;
                    // The conditional binds last, so the rule reads: hidden keeps its state,
                    // otherwise rows and permission are both needed. With rows and visible,
                    // NO_DELETE 2 gives true and 1 gives false; with rows and hidden the result is
                    // kept, which is false.
                    const bool exclui = hidden ? kept : rows && noDelete != 1;
                    const bool print = hidden ? kept : rows;
                    // Spells out all four inputs, for example "rows, NO_INSERT NULL, NO_DELETE 1,
                    // hidden", so each row has a name of its own and can be run alone.
                    QTest::addRow("%s, NO_INSERT %s, NO_DELETE %s, %s", rows ? "rows" : "empty",
                                  qPrintable(permissionName(noInsert)), qPrintable(permissionName(noDelete)),
                                  hidden ? "hidden" : "visible")
                        << rows << noInsert << noDelete << hidden << novo << altera << exclui << print;
                }
            }
        }
    }
}

void TestEntryGrid::buttonRules()
{
    QFETCH(bool, rows);
    QFETCH(int, noInsert);
    QFETCH(int, noDelete);
    QFETCH(bool, hidden);
    // Declared before the window so that it is destroyed after it: the host database and the
    // exception hook outlast everything the window does.
    FrameworkHarness h;
    // NO_UPDATE forbids, and changes nothing in the rules.
    h.host.setPermissions(permission(noInsert), 1, permission(noDelete));
    RecordingList w;
    // Has to be set before FormShow, which opens the main table with it.
    w.setStatement(rows ? suppliers : noSuppliers);
    if (hidden) {
        // Done before FormShow, with the enabled state opposite to what the table's rows alone
        // would give. A rule that wrongly touched a hidden button would flip it and be noticed;
        // starting from the expected state would prove nothing.
        for (QToolButton *button : {w.B_Altera, w.B_Exclui, w.B_Print}) {
            button->hide();
            button->setEnabled(!rows);
        }
    }
    w.FormShow();   // not shown: the rules need no window on screen
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    // Shows that the 1 given for the update permission was really read, so the change command
    // staying enabled with rows is a rule and not a missed read.
    QVERIFY(w.NO_Update);

    // Ties each button to its menu item and to the data column holding the expected state; the
    // column name doubles as the failure message.
    const std::tuple<QToolButton *, QAction *, const char *> checks[] = {
        {w.B_Novo, w.Novo1, "novo"},
        {w.B_Altera, w.Altera1, "altera"},
        {w.B_Exclui, w.Exclui1, "exclui"},
        {w.B_Print, w.Imprime1, "print"},
    };
    for (const auto &[button, item, column] : checks) {
        // QFETCH needs the column name as a token in the source, so the value is fetched by name
        // at run time here. The type id has to match the bool the column was declared with.
        const bool expected = *static_cast<bool *>(QTest::qData(column, qMetaTypeId<bool>()));
        // Asks for the state up to the toolbar, leaving the toolbar and its parents out, so only
        // the button and what lies between count.
        QVERIFY2(button->isEnabledTo(w.ToolBar1) == expected, column);
        if (hidden && button != w.B_Novo)   // a hidden command is on no route
            QVERIFY2(!item->isVisible() && !item->isEnabled(), column);
        else
            QVERIFY2(item->isEnabled() == expected, column);   // the menu item follows
    }
    // Never touched by the rules.
    for (QAction *item : {w.Filtro1, w.Sair1})
        QVERIFY(item->isEnabled());
}

void TestEntryGrid::commandsShareButtonMenuAndShortcut_data()
{
    // Buttons and menu items are given by object name, because each row is resolved with findChild
    // on a window that does not exist yet.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("handler");
    QTest::newRow("new") << "B_Novo" << "Novo1" << QKeySequence(Qt::Key_Insert) << "B_NovoClick";
    QTest::newRow("change") << "B_Altera" << "Altera1" << QKeySequence(Qt::ALT | Qt::Key_Return) << "B_AlteraClick";
    QTest::newRow("delete") << "B_Exclui" << "Exclui1" << QKeySequence(Qt::CTRL | Qt::Key_Delete) << "B_ExcluiClick";
    QTest::newRow("filter") << "B_Filtro" << "Filtro1" << QKeySequence(Qt::CTRL | Qt::Key_F) << "B_FiltroClick";
    QTest::newRow("print") << "B_Print" << "Imprime1" << QKeySequence(Qt::CTRL | Qt::Key_P) << "B_PrintClick";
    QTest::newRow("exit") << "B_Sair" << "Sair1" << QKeySequence(Qt::ALT | Qt::Key_F4) << "B_SairClick";
}

void TestEntryGrid::commandsShareButtonMenuAndShortcut()
{
    QFETCH(QString, button);
    QFETCH(QString, item);
    QFETCH(QKeySequence, key);
    QFETCH(QString, handler);
    FrameworkHarness h;
    RecordingList w;
    // A statement with rows is needed: on an empty table change, delete and print are disabled,
    // and their three routes would run nothing.
    w.setStatement(suppliers);
    QVERIFY(FrameworkHarness::showActive(&w));
    auto *b = w.findChild<QToolButton *>(button);
    auto *a = w.findChild<QAction *>(item);
    QVERIFY(b && a);
    // findChild would also find an action that is in no menu, so its place in the popup menu is
    // checked separately.
    QVERIFY(w.PopupMenu1->actions().contains(a));

    QTest::mouseClick(b, Qt::LeftButton);
    a->trigger();
    w.edit->setFocus();
    QTest::keySequence(&w, key);
    // Three routes, three entries: the list must be the handler's name three times. A route that
    // ran twice, not at all or into another handler changes the list.
    QCOMPARE(w.ran, QStringList(3, handler));
    // Holds for the exit row as well, since the recording handler replaces the one that closes.
    QVERIFY(w.isVisible());
}

// An heir that hides a button hides its command: no menu item, no shortcut.
// Shown again, the command is back on every route.
void TestEntryGrid::hiddenButtonTakesItsCommandOffEveryRoute()
{
    FrameworkHarness h;
    RecordingList w;
    w.setStatement(suppliers);
    // Hidden before the first show, as an heir would do in its constructor, so the command has to
    // be off from the start.
    w.B_Novo->hide();
    QVERIFY(FrameworkHarness::showActive(&w));
    w.edit->setFocus();
    QTest::keySequence(&w, QKeySequence(Qt::Key_Insert));
    QVERIFY(w.ran.isEmpty());
    QVERIFY(!w.Novo1->isVisible());

    // Done while the window is on screen: the menu item and the shortcut have to follow at once,
    // without another FormShow.
    w.B_Novo->show();
    QVERIFY(w.Novo1->isVisible());
    QTest::keySequence(&w, QKeySequence(Qt::Key_Insert));
    QCOMPARE(w.ran, QStringList{QStringLiteral("B_NovoClick")});

    // Forbids inserting. Permissions are read when the window is shown, so the change on the host
    // needs the hide and show below to take effect.
    h.host.setPermissions(1, 0, 0);
    w.hide();
    QVERIFY(FrameworkHarness::showActive(&w));
    w.edit->setFocus();
    QTest::keySequence(&w, QKeySequence(Qt::Key_Insert));
    QCOMPARE(w.ran.size(), 1);   // forbidden: the shortcut is off too
}

void TestEntryGrid::showReadsPermissionsThenOpens()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(suppliers);
    w.show();
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    // The harness empties the host's log when it is built, so what is read here comes from this
    // test alone.
    const auto sent = h.host.statements();
    QStringList order;
    // Each statement is recognised by a fragment of its text, and one that matches none is left
    // out. The comparison of the whole list then checks the order and also that no step was sent
    // twice.
    for (const auto &s : sent) {
        if (s.text.contains(QStringLiteral("conector")))
            order << QStringLiteral("criteria");
        else if (s.text.contains(QStringLiteral("get_NO_INSERT")))
            order << QStringLiteral("permissions");
        else if (s.text.contains(QStringLiteral("korvo_mat.fornecedor")))
            order << QStringLiteral("main");
    }
    QCOMPARE(order, (QStringList{QStringLiteral("criteria"), QStringLiteral("permissions"), QStringLiteral("main")}));
    QVERIFY(w.MainTable->isActive());
    QVERIFY(w.Q_Criterio_Filtro2->isActive());

    // A failing read goes to the exception hook; the window stays usable.
    w.hide();
    // Names a table that does not exist, so opening the main table fails during the show.
    w.setStatement(QStringLiteral("select nothing from no_table"));
    w.show();
    // No error had been caught before the second show, so a count of one means the failure was
    // reported once.
    QCOMPARE(h.errors.size(), 1);
    QVERIFY(!w.MainTable->isActive());
    // A table that is not open counts like an empty one for the print rule.
    QVERIFY(!w.B_Print->isEnabled());
}

void TestEntryGrid::rulesFollowPostAndDelete()
{
    FrameworkHarness h;
    RecordingList w;
    // A text column and a condition that is never true: the table opens empty but has a field that
    // can be filled in.
    w.MainTable->setSqlText(QStringLiteral("select rpad(' ',10) nome from dual where 1 = 0"));
    w.UPD_MainTable->setInsertSql(QStringLiteral("/* cache only */"));
    w.FormShow();
    // The starting point: with no rows change is off, so its later change comes from the post.
    QVERIFY(!w.Altera1->isEnabled());
    w.MainTable->append();
    w.MainTable->setValue(QStringLiteral("NOME"), QStringLiteral("x"));
    w.MainTable->post();
    // FormShow is not called again, so the rules must have been applied by the post itself.
    QVERIFY(w.Altera1->isEnabled());
    QVERIFY(w.Exclui1->isEnabled());
    // Removes the only row, which brings the table back to the empty state and turns the commands
    // off.
    w.MainTable->deleteRow();
    QVERIFY(!w.Altera1->isEnabled());
    QVERIFY(!w.Imprime1->isEnabled());
}

void TestEntryGrid::closeForgetsCriteria()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(suppliers);
    QVERIFY(FrameworkHarness::showActive(&w));
    // Writes a criterion straight into the table, as a confirmed filter would leave it, without
    // opening the dialog.
    w.Q_Criterio_Filtro2->append();
    w.Q_Criterio_Filtro2->setValue(QStringLiteral("CAMPO"), QStringLiteral("Código"));
    w.Q_Criterio_Filtro2->post();
    // Shown again without a close: the criteria are still there.
    w.FormShow();
    QVERIFY(!w.Q_Criterio_Filtro2->isEmpty());

    // This window has the real exit handler, so the click closes it and runs the close step.
    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.Q_Criterio_Filtro2->isActive());
    QVERIFY(w.MainTable->isActive());   // closed when the window is destroyed
    // The criteria table is opened again by the show and must come back without the row posted
    // above.
    w.show();
    QVERIFY(w.Q_Criterio_Filtro2->isActive());
    QVERIFY(w.Q_Criterio_Filtro2->isEmpty());
}

void TestEntryGrid::copyCriteriaReplacesRows()
{
    FrameworkHarness h;
    TF_ListaSQL from;
    TF_ListaSQL to;
    korvo::Query &source = *from.Q_Criterio_Filtro2;
    korvo::Query &target = *to.Q_Criterio_Filtro2;
    // Neither window is shown, so nothing else has opened the criteria tables.
    source.open();
    target.open();
    // Values in field order. The second row carries two hard cases: an apostrophe inside a value
    // and a null last value, since {} makes a null QString.
    const QStringList rows[] = {
        {QStringLiteral("E"), QStringLiteral("Código"), QStringLiteral("ENTRE"), QStringLiteral("1"), QStringLiteral("9")},
        {QStringLiteral("OU"), QStringLiteral("Razão Social"), QStringLiteral("IGUAL"), QStringLiteral("D'Ávila"), {}},
    };
    for (const QStringList &row : rows) {
        source.append();
        for (int i = 0; i < row.size(); ++i)
            source.setValue(source.fieldName(i), row.at(i).isNull() ? QVariant() : QVariant(row.at(i)));
        source.post();
    }
    // A row already in the target, which the copy has to remove: two rows are expected afterwards,
    // not three.
    target.append();
    target.setValue(QStringLiteral("CAMPO"), QStringLiteral("left over"));
    target.post();

    TF_EntryGrid5::CopiaCriterios(target, source);
    // The copy walks the source to its end and leaves it there, so a caller that goes on reading
    // has to go back to the first row.
    QVERIFY(source.eof());
    QList<QStringList> copied;
    for (bool more = target.first(); more; more = target.next()) {
        QStringList row;
        for (int i = 0; i < target.fieldCount(); ++i)
            row << target.value(i).toString();
        copied << row;
    }
    QCOMPARE(copied.size(), 2);
    QCOMPARE(copied.at(0), rows[0]);
    QCOMPARE(copied.at(1), rows[1]);
    // A null and an empty string compare equal as QString, so the comparison above cannot tell
    // them apart and the null is checked on its own.
    QVERIFY(target.value(4).isNull());
}

void TestEntryGrid::enterRule_data()
{
    // Without preview the control keeps the Enter key and nothing moves. With it, Enter goes from
    // the edit box to the grid, and inside the grid from column 0 to column 1.
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<int>("columnAfter");   // of the grid, -1: not checked
    QTest::newRow("no preview, edit box") << false << "Edit1" << "Edit1" << -1;
    QTest::newRow("no preview, grid") << false << "DBGrid1" << "DBGrid1" << 0;
    QTest::newRow("preview, edit box") << true << "Edit1" << "DBGrid1" << -1;
    QTest::newRow("preview, grid") << true << "DBGrid1" << "DBGrid1" << 1;
}

void TestEntryGrid::enterRule()
{
    QFETCH(bool, preview);
    QFETCH(QString, from);
    QFETCH(QString, focusAfter);
    QFETCH(int, columnAfter);
    FrameworkHarness h;
    RecordingList w;
    w.setStatement(suppliers);
    w.setKeyPreview(preview);
    QVERIFY(FrameworkHarness::showActive(&w));
    // Fixes the starting cell at column 0, so the expected columns 0 and 1 mean "stayed" and
    // "moved by one".
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 0));
    w.findChild<QWidget *>(from)->setFocus();
    FrameworkHarness::press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    if (columnAfter >= 0)
        QCOMPARE(w.DBGrid1->currentIndex().column(), columnAfter);
    // Esc never closes a list window.
    FrameworkHarness::press(Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // The recording exit handler would leave the window open anyway, so only the empty list proves
    // that Esc did not reach it.
    QVERIFY(w.ran.isEmpty());
}

void TestEntryGrid::captionsInThreeLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");   // new, change, delete, locate, filter, print, exit
    QTest::addColumn<QString>("prefix");
    // The prefix is compared exactly: the Portuguese one ends in a space, the other two do not.
    QTest::newRow("portuguese") << 1
        << QStringList{u"&Novo"_s, u"&Altera"_s, u"&Exclui"_s, u"&Localiza"_s, u"&Filtro"_s, u"&Imprime"_s, u"&Sair"_s} << "Listagem ";
    QTest::newRow("spanish") << 2
        << QStringList{u"&Nuevo"_s, u"&Edita"_s, u"&Borra"_s, u"En&contra"_s, u"&Filtro"_s, u"&Imprime"_s, u"&Salir"_s} << "Listado";
    QTest::newRow("english") << 3
        << QStringList{u"&New"_s, u"&Edit"_s, u"&Delete"_s, u"&Find"_s, u"&Filter"_s, u"&Print"_s, u"E&xit"_s} << "Report";
}

void TestEntryGrid::captionsInThreeLanguages()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QString, prefix);
    FrameworkHarness h;
    korvo::LanguageDispatcher dispatcher;
    TF_ListaSQL w;
    // Switched after the window was built, so the captions of an existing window have to change.
    dispatcher.setActiveLanguage(language);
    QVERIFY(dispatcher.catalogueLoaded());
    // Lets posted events run, so that a language change delivered through the event loop has
    // arrived before the captions are read.
    QCoreApplication::processEvents();
    QStringList shown;
    // The order has to match the caption lists in the data function, because the two are compared
    // as whole lists.
    for (QToolButton *b : {w.B_Novo, w.B_Altera, w.B_Exclui, w.B_Localiza, w.B_Filtro, w.B_Print, w.B_Sair})
        shown << b->text();
    QCOMPARE(shown, captions);
    QCOMPARE(w.Imprime1->text(), captions.at(5));   // a menu item's caption is its button's
    // This caption and the window title below are the same in all three rows: they are not
    // translated.
    QCOMPARE(w.B_Pesquisa_Principal->text(), QStringLiteral("&Pesquisa"));
    QCOMPARE(TF_EntryGrid5::IDS_0(), prefix);
    QCOMPARE(w.windowTitle(), QStringLiteral("EntryGrid5"));
    // Back to Portuguese, so the language does not carry over into what runs next in this process.
    dispatcher.setActiveLanguage(1);
}

// Supplies main with a QApplication. The test class is declared in this .cpp, so its moc output
// has to be included after it.
QTEST_MAIN(TestEntryGrid)
#include "tst_entrygrid.moc"
