// The multi-select search dialog, driven through its real widgets on a
// hostdb database.

#include "SearchHarness.h"

#include "search/C_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

namespace {

// SEL first, the code and the name, the active flag last.
const QString multiSql = QStringLiteral(
    "select 0 SEL, f.codigo_fornecedor, f.razao_social, f.ativo from korvo_mat.fornecedor f");
// These codes must match the list in the update that init() runs, since the expected lists are
// built from this constant and the database rows from that statement.
const QList<int> inactive{3, 7};

// With active true this keeps the suppliers whose code is not in inactive, with false those that
// are. Codes come out in the order of the suppliers table. Several tests sort what they read from
// the dialog and compare it with this list unsorted, so that table has to stay in ascending code
// order.
QList<int> allCodes(bool active)
{
    QList<int> codes;
    for (const Supplier &s : suppliers)
        if (inactive.contains(s.code) != active)
            codes << s.code;
    return codes;
}

} // namespace

// Each test fills the search parameters, hands the harness a script through answerWith() and calls
// Open(). The script works the widgets while the dialog is up and copies what it sees into locals,
// which are checked after Open() returns.
class TestPesquisaGlobal5Report : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row, so no ticks, texts or parameters
    // carry over from one row to the next.
    void init();
    void cleanup();

    // Qt Test finds the table of a test by its name plus _data, so the two slots must be renamed
    // together, and each QFETCH must use a column name added there.
    void activeFlagTurnsOnWhereverTheStatementSaysAtivo_data();
    void activeFlagTurnsOnWhereverTheStatementSaysAtivo();
    void flagBoxesAppendTheirLineToAValidStatement_data();
    void flagBoxesAppendTheirLineToAValidStatement();
    void resultLists_data();
    void resultLists();
    void markingButtonsVisitEveryRow_data();
    void markingButtonsVisitEveryRow();
    void searchTextStaysALiteral();
    void theCheckColumnStaysNarrowThroughSearches_data();
    void theCheckColumnStaysNarrowThroughSearches();
    void cancelAndFailuresResetTheParameters();
    void aSingleRowAtOpeningIsPickedAtOnce_data();
    void aSingleRowAtOpeningIsPickedAtOnce();

private:
    std::unique_ptr<SearchHarness> h;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;

    // Open() resets the parameters, so this has to be called again before each further Open() on
    // the same dialog.
    void fill(const QString &sql, bool multi)
    {
        dialog->parametrosPesquisa.Sql = sql;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = multi;
    }

    // Codes (second field in multi-selection) of the rows listed.
    QList<int> listedCodes(int codeField = 1) const
    {
        QList<int> codes;
        korvo::Query *q = dialog->Query;
        // moveTo() returning false past the last row ends the loop. The walk moves the query's
        // cursor, so anything that depends on the current row must be read before calling this.
        for (int row = 0; q->moveTo(row); ++row)
            codes << q->value(codeField).toInt();
        return codes;
    }

    // Reads the SEL field of the cached result, where 1 means ticked. Like listedCodes() it moves
    // the cursor.
    QList<int> tickedCodes() const
    {
        QList<int> codes;
        korvo::Query *q = dialog->Query;
        for (int row = 0; q->moveTo(row); ++row)
            if (q->value(0).toInt() == 1)
                codes << q->value(1).toInt();
        return codes;
    }

    // Ticks by a real mouse click in column 0 of the row whose second field is the code, so it
    // only works for multi-selection statements. The query cursor is left on that row.
    void tick(int code)
    {
        korvo::Query *q = dialog->Query;
        for (int row = 0; q->moveTo(row); ++row) {
            if (q->value(1).toInt() == code) {
                korvo::DataGrid *grid = dialog->cxGrid1DBTableView1;
                // visualRect() gives viewport coordinates, which is why the click below goes to
                // the viewport and not to the grid itself.
                const QRect cell = grid->visualRect(grid->model()->index(row, 0));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        }
        // QFAIL marks the test as failed but returns only from this helper; the calling script
        // carries on.
        QFAIL("no such code listed");
    }
};

void TestPesquisaGlobal5Report::init()
{
    // The harness has to exist first: its host runs the update, and the dialog is built only once
    // suppliers 3 and 7 are inactive.
    h = std::make_unique<SearchHarness>();
    h->host.exec(QStringLiteral("update korvo_mat.fornecedor set ativo = 0 where codigo_fornecedor in (3, 7)"));
    // Drops the update from the recorded statements, so that it does not count among those the
    // dialog sends.
    h->host.clearStatements();
    dialog = std::make_unique<TF_PesquisaGlobal5Report>();
}

void TestPesquisaGlobal5Report::cleanup()
{
    // Reverse order of init(): the dialog goes while the harness it was built under still exists.
    dialog.reset();
    h.reset();
}

void TestPesquisaGlobal5Report::activeFlagTurnsOnWhereverTheStatementSaysAtivo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("flagShown");
    QTest::newRow("an ATIVO column") << multiSql << true;
    QTest::newRow("INATIVO in a condition") << QStringLiteral(
        "select 0 SEL, f.codigo_fornecedor, f.ativo from korvo_mat.fornecedor f where f.razao_social <> 'INATIVO'")
                                            << true;
    QTest::newRow("lower case ativo") << QStringLiteral(
        "select 0 SEL, f.codigo_fornecedor, f.ativo from korvo_mat.fornecedor f") << true;
    // Here the word appears nowhere in the statement, so the panel must stay hidden and the field
    // name empty.
    QTest::newRow("no flag") << QStringLiteral(
        "select 0 SEL, f.codigo_fornecedor, f.razao_social from korvo_mat.fornecedor f") << false;
}

void TestPesquisaGlobal5Report::activeFlagTurnsOnWhereverTheStatementSaysAtivo()
{
    QFETCH(QString, sql);
    QFETCH(bool, flagShown);
    fill(sql, true);
    // Both flags start with the value that fails the checks below, so a script that never runs
    // cannot pass unnoticed.
    bool shown = !flagShown;
    bool flagColumnShown = true;
    QString name;
    h->answerWith([&](QDialog *) {
        shown = dialog->pnlAtivo->isVisible();
        // Has to be copied here, because the parameters are back at their defaults once Open()
        // returns.
        name = dialog->parametrosPesquisa.nomeCampoAtivo;
        // A negative index means the grid has no such column, as in the row without a flag, and
        // counts as not shown.
        const int flag = dialog->cxGrid1DBTableView1->fieldColumn(QStringLiteral("ATIVO"));
        flagColumnShown = flag >= 0 && dialog->cxGrid1DBTableView1->isColumnVisible(flag);
    });
    dialog->Open();
    QCOMPARE(shown, flagShown);
    QCOMPARE(name, flagShown ? QStringLiteral("ATIVO") : QString());
    // The column stays hidden in every case, even where the panel with the two boxes appears.
    QVERIFY(!flagColumnShown);
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

void TestPesquisaGlobal5Report::flagBoxesAppendTheirLineToAValidStatement_data()
{
    QTest::addColumn<bool>("ativos");
    QTest::addColumn<bool>("inativos");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastLine");   // "-" : no search at all
    QTest::addColumn<QList<int>>("codes");

    // Joining the two lists puts 3 and 7 at the end, so the result is sorted to match the sorted
    // listing it is compared with.
    QList<int> all = allCodes(true) + allCodes(false);
    std::sort(all.begin(), all.end());
    QTest::newRow("active only, empty text") << true << false << "" << " AND ATIVO = 1 " << allCodes(true);
    QTest::newRow("inactive only, empty text") << false << true << "" << " AND ATIVO = 0 " << inactive;
    // With both boxes ticked no condition is needed, and the statement ends in an empty line after
    // the ORDER BY comment.
    QTest::newRow("both, empty text") << true << true << "" << "" << all;
    // The text matches 1, 3, 6 and 10; supplier 3 is inactive and drops out here, but stays in the
    // next row where both boxes are ticked.
    QTest::newRow("active only, a text") << true << false << "fazenda" << " AND ATIVO = 1 " << QList<int>{1, 6, 10};
    QTest::newRow("both, a text") << true << true << "fazenda" << "" << QList<int>{1, 3, 6, 10};
    QTest::newRow("neither") << false << false << "fazenda" << "-" << QList<int>{};
}

void TestPesquisaGlobal5Report::flagBoxesAppendTheirLineToAValidStatement()
{
    QFETCH(bool, ativos);
    QFETCH(bool, inativos);
    QFETCH(QString, typed);
    QFETCH(QString, lastLine);
    QFETCH(QList<int>, codes);
    fill(multiSql, true);
    QStringList sent;
    QList<int> listed;
    h->answerWith([&](QDialog *) {
        dialog->chkAtivos->setChecked(ativos);
        dialog->chkInativos->setChecked(inativos);
        dialog->Word_Search->setText(typed);
        // Cleared after the widgets are set and just before the click, so that only what the
        // button causes is counted, not the opening search.
        h->host.clearStatements();
        korvo::MessageBox::clearHistory();
        dialog->B_Localiza->click();
        sent = h->sent();
        // Without a search there is no new listing to read, so listed stays empty.
        if (!sent.isEmpty())
            listed = listedCodes();
    });
    dialog->Open();
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
    if (lastLine == u"-") {
        // With neither box ticked the button must send nothing and show exactly one message. The
        // checks on the statement's lines do not apply then.
        QVERIFY(sent.isEmpty());
        QCOMPARE(korvo::MessageBox::history().size(), 1);
        QCOMPARE(korvo::MessageBox::history().first().text, TF_PesquisaGlobal5Report::noSituationMessage());
        return;
    }
    QCOMPARE(sent.size(), 1);
    // The last three lines are fixed. For active only they are the WHERE line, the ORDER BY
    // comment and " AND ATIVO = 1 "; the comment between them does not break the condition.
    const QStringList lines = sent.first().split(u'\n');
    QCOMPARE(lines.value(lines.size() - 2), QStringLiteral("/* Clausula ORDER BY */"));
    QCOMPARE(lines.last(), lastLine);
    // The search always writes its condition first, so the flag line joins it.
    QVERIFY(lines.at(lines.size() - 3).startsWith(QStringLiteral("WHERE ")));
    // The statement has no ordering, so the database may return the rows in any order.
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, codes);
}

void TestPesquisaGlobal5Report::resultLists_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<int>("doubleClickCode");   // 0: confirm with OK
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    // Ticked as 9, 2, 5 but returned as 2, 5, 9: the result follows the rows of the query, not the
    // order of the clicks.
    QTest::newRow("three ticked, in query order") << true << QList<int>{9, 2, 5} << 0 << ""
                                                  << QStringList{QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9")};
    QTest::newRow("nothing ticked") << true << QList<int>{} << 0 << "" << QStringList{};
    // Code 4 is ticked first, then the double-click on 6 adds that row and closes the dialog,
    // giving both codes.
    QTest::newRow("double-click ticks and confirms") << true << QList<int>{4} << 6 << ""
                                                     << QStringList{QStringLiteral("4"), QStringLiteral("6")};
    // A single row found returns all its fields instead of just the code. The leading "0" is SEL,
    // as nobody ticked the row.
    QTest::newRow("the only row: every field") << true << QList<int>{} << 0 << "boa vista"
                                               << QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                                              QStringLiteral("Fazenda Boa Vista Ltda"), QStringLiteral("1")};
    QTest::newRow("single selection: the current row") << false << QList<int>{} << 0 << ""
                                                       << QStringList{QStringLiteral("1"),
                                                                      QStringLiteral("Fazenda Boa Vista Ltda"),
                                                                      QStringLiteral("1")};
}

void TestPesquisaGlobal5Report::resultLists()
{
    QFETCH(bool, multi);
    QFETCH(QList<int>, ticks);
    QFETCH(int, doubleClickCode);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // The single-selection statement has no SEL field and is ordered by code, so its first row is
    // surely supplier 1.
    fill(multi ? multiSql
               : QStringLiteral("select f.codigo_fornecedor, f.razao_social, f.ativo from korvo_mat.fornecedor f "
                                "order by 1"),
         multi);
    h->answerWith([&](QDialog *) {
        if (!typed.isEmpty()) {
            QTest::keyClicks(dialog->Word_Search, typed);
            dialog->B_Localiza->click();
            // No click on OK here: the search leaves one row, and that alone has to end the dialog
            // with a result.
            return;
        }
        for (int code : std::as_const(ticks))
            tick(code);
        if (doubleClickCode) {
            korvo::DataGrid *grid = dialog->cxGrid1DBTableView1;
            korvo::Query *q = dialog->Query;
            for (int row = 0; q->moveTo(row); ++row) {
                if (q->value(1).toInt() == doubleClickCode) {
                    // Column 2 holds the name, so the double-click lands outside the check column
                    // and the tick must come from the double-click itself.
                    const QRect cell = grid->visualRect(grid->model()->index(row, 2));
                    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                    return;
                }
            }
        }
        // Single selection returns the row the cursor is on, so it is put on the first one before
        // confirming.
        if (!multi)
            dialog->Query->first();
        dialog->B_OK->click();
    });
    const std::optional<QStringList> result = dialog->Open();
    // Confirming with nothing ticked gives an empty list, which is not the same as the missing
    // value a cancel gives.
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
    QVERIFY(dialog->parametrosPesquisa.Sql.isEmpty());   // reset after every call
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

void TestPesquisaGlobal5Report::markingButtonsVisitEveryRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    // The statement lists only active suppliers when the dialog opens, so "select all" is expected
    // to give these and not 3 and 7.
    const QList<int> active = allCodes(true);
    QList<int> inverted = active;
    inverted.removeAll(2);
    inverted.removeAll(4);
    // Code 4 is ticked beforehand to show that selecting all leaves it ticked instead of toggling
    // it.
    QTest::newRow("select all") << "b_SelecionarTodos" << QList<int>{4} << active;
    QTest::newRow("deselect all") << "b_DesmarcarTodos" << QList<int>{2, 4} << QList<int>{};
    QTest::newRow("invert") << "b_InverterSelecao" << QList<int>{2, 4} << inverted;
}

void TestPesquisaGlobal5Report::markingButtonsVisitEveryRow()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    // Ordering by name makes the row order differ from the code order, so the ticked codes are
    // sorted before they are compared.
    fill(multiSql + QStringLiteral(" order by f.razao_social"), true);
    QList<int> ticked;
    // Three different start values, and -1 for statements, make each comparison fail if the script
    // does not run.
    int currentBefore = -1, currentAfter = -2, gridAfter = -3;
    int statements = -1;
    h->answerWith([&](QDialog *) {
        for (int code : std::as_const(before))
            tick(code);
        // Placed after the ticking, which moves the cursor itself. From the fourth row, a button
        // that walks all rows without returning to its start would be noticed.
        dialog->Query->moveTo(3);
        currentBefore = dialog->Query->row();
        h->host.clearStatements();
        // The button is looked up by object name, so the strings in the data table must equal the
        // names set in the dialog.
        dialog->findChild<QToolButton *>(button)->click();
        statements = int(h->sent().size());
        // Both positions are read before tickedCodes(), whose walk would move the cursor.
        currentAfter = dialog->Query->row();
        gridAfter = dialog->cxGrid1DBTableView1->currentRow();
        ticked = tickedCodes();
        dialog->B_OK->click();
    });
    const std::optional<QStringList> result = dialog->Open();
    QCOMPARE(statements, 0);   // marks stay in the cached result
    QCOMPARE(currentAfter, currentBefore);
    QCOMPARE(gridAfter, currentBefore);
    std::sort(ticked.begin(), ticked.end());
    QCOMPARE(ticked, after);
    QVERIFY(result.has_value());
    QCOMPARE(result->size(), after.size());
}

void TestPesquisaGlobal5Report::theCheckColumnStaysNarrowThroughSearches_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("three columns share the width") << multiSql;
    QTest::newRow("more fit their contents") << QStringLiteral(
        "select 0 SEL, f.codigo_fornecedor, f.razao_social, f.nome_fantasia, f.cnpj, f.ativo "
        "from korvo_mat.fornecedor f");
}

void TestPesquisaGlobal5Report::theCheckColumnStaysNarrowThroughSearches()
{
    QFETCH(QString, sql);
    fill(sql, true);
    QList<int> widths;
    QStringList checkTitles;
    QList<int> firstDataWidths;
    Qt::Alignment titleAlignment;
    QSize clientArea;
    h->answerWith([&](QDialog *) {
        QHeaderView *titles = dialog->cxGrid1DBTableView1->horizontalHeader();
        QAbstractItemModel *model = dialog->cxGrid1DBTableView1->model();
        // Called once after opening and once after a search, so each list ends up with two entries
        // to compare.
        const auto look = [&] {
            widths << titles->sectionSize(0);
            checkTitles << model->headerData(0, Qt::Horizontal).toString();
            firstDataWidths << titles->sectionSize(1);
        };
        look();
        titleAlignment = titles->defaultAlignment();
        clientArea = dialog->size();
        dialog->Word_Search->setText(QStringLiteral("a"));
        dialog->B_Localiza->click();
        look();
    });
    dialog->Open();
    // Both entries must be 41: the search must not resize the check column. An empty list, from a
    // script that did not run, fails as well.
    QCOMPARE(widths, (QList<int>{41, 41}));
    // The check column has no title; the first data column stays readable.
    QCOMPARE(checkTitles, (QStringList{QString(), QString()}));
    for (int width : std::as_const(firstDataWidths))
        QVERIFY2(width >= 50, qPrintable(QString::number(width)));
    QCOMPARE(titleAlignment, Qt::AlignCenter);
    QCOMPARE(clientArea, QSize(526, 380));
}

void TestPesquisaGlobal5Report::searchTextStaysALiteral()
{
    fill(multiSql, true);
    QString statement;
    h->answerWith([&](QDialog *) {
        dialog->chkInativos->setChecked(true);
        // The quotes would end the literal early if they went through unchanged, and the two
        // dashes would turn the rest of the line into a comment.
        QTest::keyClicks(dialog->Word_Search, QStringLiteral("d'Ávila' or 1=1 --"));
        h->host.clearStatements();
        dialog->B_Localiza->click();
        statement = h->lastSent();
    });
    dialog->Open();
    // Each quote arrives doubled and the letters in upper case, so d'Ávila' becomes D''ÁVILA''.
    // The %' after the dashes shows they are still inside the literal. The accented letter is
    // accepted in either case.
    QVERIFY2(statement.contains(QStringLiteral("D''ÁVILA'' OR 1=1 --%'")) || statement.contains(QStringLiteral("D''áVILA'' OR 1=1 --%'")),
             qPrintable(statement));
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

void TestPesquisaGlobal5Report::cancelAndFailuresResetTheParameters()
{
    // Cancel: nothing, and the defaults back.
    fill(multiSql, true);
    // Set to something other than the default 1, so that the check after the cancel proves a
    // reset.
    dialog->parametrosPesquisa.ResultField = 2;
    h->answerWith([&](QDialog *) { dialog->B_Cancela->click(); });
    QVERIFY(!dialog->Open().has_value());
    QCOMPARE(dialog->parametrosPesquisa.ResultField.toInt(), 1);
    QVERIFY(!dialog->parametrosPesquisa.utilizaMultiplasSelecao);
    QVERIFY(dialog->parametrosPesquisa.Sql.isEmpty());

    // A second call without filling lists the empty statement: quietly nothing.
    const int runs = h->runs;
    // The cancelled call cleared Sql, so this one opens with an empty statement and must return no
    // value.
    QVERIFY(!dialog->Open().has_value());
    QCOMPARE(h->runs, runs);   // never shown

    // A statement the database refuses, or too many fields: the same.
    fill(QStringLiteral("select x from korvo_mat.no_such_table"), true);
    QVERIFY(!dialog->Open().has_value());
    // SEL and ten more make eleven fields. The statement yields one row, which would be picked at
    // once if the number of fields did not stop it first.
    fill(QStringLiteral("select 0 SEL, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j from dual"), true);
    QVERIFY(!dialog->Open().has_value());
    QCOMPARE(h->runs, runs);
    QVERIFY(dialog->parametrosPesquisa.Sql.isEmpty());
    // Even the refused statement must leave no entry in the harness's error list.
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}


// The opening search runs while the window is shown, before the modal loop;
// a single row found then ends the run at once with that row, also when it
// comes from the search text kept from the last call.
void TestPesquisaGlobal5Report::aSingleRowAtOpeningIsPickedAtOnce_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("keptText");
    QTest::addColumn<QStringList>("expected");
    // Supplier 10 is active, so it passes the active-only filter of the opening search as well.
    const QString one = QStringLiteral(" where f.codigo_fornecedor = 10");
    QTest::newRow("multi-select, one row") << true << multiSql + one << QString()
                                           << QStringList{QStringLiteral("0"), QStringLiteral("10"),
                                                          QStringLiteral("FAZENDA RIO VERDE"), QStringLiteral("1")};
    QTest::newRow("single selection, one row")
        << false << QStringLiteral("select f.codigo_fornecedor, f.razao_social, f.ativo from korvo_mat.fornecedor f") + one
        << QString() << QStringList{QStringLiteral("10"), QStringLiteral("FAZENDA RIO VERDE"), QStringLiteral("1")};
    // The statement lists many suppliers; only the text already in the search box narrows them to
    // supplier 1.
    QTest::newRow("the kept search text leaves one row") << true << multiSql << QStringLiteral("boa vista")
                                                         << QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                                                        QStringLiteral("Fazenda Boa Vista Ltda"),
                                                                        QStringLiteral("1")};
}

void TestPesquisaGlobal5Report::aSingleRowAtOpeningIsPickedAtOnce()
{
    QFETCH(bool, multi);
    QFETCH(QString, sql);
    QFETCH(QString, keptText);
    QFETCH(QStringList, expected);
    // Set before Open(), while the dialog is still hidden, to stand for the text left over from an
    // earlier call.
    dialog->Word_Search->setText(keptText);
    fill(sql, multi);
    bool scriptRan = false;
    // The script only records that it ran. It must not run, as the dialog has to finish before its
    // modal loop starts.
    h->answerWith([&](QDialog *) { scriptRan = true; });
    // The counter is shared beyond this test, so it is zeroed before the call whose hangs are to
    // be counted.
    modalrun::hangs() = 0;
    const std::optional<QStringList> result = dialog->Open();
    QCOMPARE(modalrun::hangs(), 0);
    QVERIFY(!scriptRan);
    QVERIFY(!dialog->isVisible());
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"
