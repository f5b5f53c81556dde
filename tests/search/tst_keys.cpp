// Where a key goes in the three search dialogs: Enter, Esc and F3 pressed in
// each control of the running dialog, one table for all three.

#include "SearchHarness.h"

#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"

#include <QLineEdit>

namespace {

const QString nameSearchSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
    "from korvo_mat.fornecedor f\nwhere upper(f.razao_social) like :WordSearch\norder by 1");

// One dialog as a case runs it: made with what it is opened on, the step
// before the key, and whether what the host received since is a search.
struct DialogRun
{
    std::unique_ptr<QDialog> dialog;
    std::function<QVariant()> open;
    std::function<void()> beforeKey = [] {};
    std::function<bool(const SearchHarness &)> searched;
};

// The word search dialogs add a WHERE line of their own (the statement's
// anchor comment holds the word too); the oldest one binds a pattern into a
// statement that has its own, so any statement is a search there.
bool addedAWhereLine(const SearchHarness &h)
{
    return h.lastSent().contains(QStringLiteral("\nWHERE "));
}

DialogRun makeDialog(const QString &name)
{
    DialogRun run;
    if (name == u"PesquisaGlobal5") {
        auto *dialog = new TF_PesquisaGlobal5;
        run.dialog.reset(dialog);
        run.open = [dialog] { return dialog->Open(supplierSql, 1, 2, 3, pgWordSearch, {}); };
        // Several rows: no confirmation by itself.
        run.beforeKey = [dialog] { QTest::keyClicks(childOf<QLineEdit>(dialog, "Word_Search"), QStringLiteral("a")); };
        run.searched = addedAWhereLine;
    } else if (name.startsWith(u"PesquisaGlobal2")) {
        auto *dialog = new TF_PesquisaGlobal2;
        run.dialog.reset(dialog);
        const auto style = name.endsWith(u"single") ? TF_PesquisaGlobal2::pgSingle : TF_PesquisaGlobal2::pgWordSearch;
        dialog->Word_Search->setText(QStringLiteral("fazenda"));
        run.open = [dialog, style] { return dialog->Open(supplierSql, 1, 2, 1, style); };
        run.searched = addedAWhereLine;
    } else {
        auto *dialog = new TF_PesquisaGlobal;
        run.dialog.reset(dialog);
        dialog->Query->setSqlText(nameSearchSql);
        dialog->ResultField = 1;
        dialog->WordSearch = true;
        run.open = [dialog] { return dialog->Open(); };
        run.searched = [](const SearchHarness &h) { return !h.sent().isEmpty(); };
    }
    return run;
}

} // namespace

class TestSearchKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { h = std::make_unique<SearchHarness>(); }
    void cleanup() { h.reset(); }

    void keysGoToTheFocusedControlFirst_data();
    void keysGoToTheFocusedControlFirst();

private:
    std::unique_ptr<SearchHarness> h;
};

void TestSearchKeys::keysGoToTheFocusedControlFirst_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // confirm (the first row's code), cancel, nothing, or a search that
    // leaves the focus in the grid or where it was.
    QTest::addColumn<QString>("outcome");

    const struct
    {
        const char *dialog;
        const char *where;   // the row's name
        const char *focus;
        Qt::Key key;
        const char *outcome;
    } cases[] = {
        {"PesquisaGlobal5", "Enter in the search box", "Word_Search", Qt::Key_Return, "search, grid"},
        {"PesquisaGlobal5", "keypad Enter in the search box", "Word_Search", Qt::Key_Enter, "search, grid"},
        {"PesquisaGlobal5", "Esc in the search box", "Word_Search", Qt::Key_Escape, "cancel"},
        {"PesquisaGlobal5", "F3 in the search box", "Word_Search", Qt::Key_F3, "search, stay"},
        {"PesquisaGlobal5", "Enter in the grid", "DBGrid1", Qt::Key_Return, "confirm"},
        {"PesquisaGlobal5", "Esc in the grid", "DBGrid1", Qt::Key_Escape, "cancel"},
        {"PesquisaGlobal5", "F3 in the grid", "DBGrid1", Qt::Key_F3, "search, stay"},
        {"PesquisaGlobal5", "Enter in the column list", "ComboBox1", Qt::Key_Return, "confirm"},
        {"PesquisaGlobal5", "Esc on a case radio", "RadioIdentico", Qt::Key_Escape, "cancel"},

        {"PesquisaGlobal2", "Enter in the search box", "Word_Search", Qt::Key_Return, "search, grid"},
        {"PesquisaGlobal2", "Enter on a case radio", "RadioMinuscula", Qt::Key_Return, "search, grid"},
        {"PesquisaGlobal2", "Enter in the grid", "DBGrid1", Qt::Key_Return, "confirm"},
        {"PesquisaGlobal2", "F3 in the grid", "DBGrid1", Qt::Key_F3, "search, stay"},
        {"PesquisaGlobal2", "Esc in the grid", "DBGrid1", Qt::Key_Escape, "cancel"},
        {"PesquisaGlobal2, single", "F3 does nothing", "DBGrid1", Qt::Key_F3, "nothing"},

        {"PesquisaGlobal", "Esc in the search box", "Word_Search", Qt::Key_Escape, "nothing"},
        {"PesquisaGlobal", "F3 in the search box", "Word_Search", Qt::Key_F3, "nothing"},
        {"PesquisaGlobal", "Enter in the search box", "Word_Search", Qt::Key_Return, "search, grid"},
        {"PesquisaGlobal", "Enter on a mode radio", "RadioButton3", Qt::Key_Return, "search, grid"},
        {"PesquisaGlobal", "F3 in the grid", "DBGrid1", Qt::Key_F3, "search, stay"},
        {"PesquisaGlobal", "Esc in the grid", "DBGrid1", Qt::Key_Escape, "cancel"},
        {"PesquisaGlobal", "Enter in the grid", "DBGrid1", Qt::Key_Return, "confirm"},
    };
    for (const auto &c : cases) {
        QTest::addRow("%s: %s", c.dialog, c.where)
            << QString::fromLatin1(c.dialog) << QString::fromLatin1(c.focus) << int(c.key)
            << QString::fromLatin1(c.outcome);
    }
}

void TestSearchKeys::keysGoToTheFocusedControlFirst()
{
    QFETCH(QString, dialog);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);

    DialogRun run = makeDialog(dialog);
    bool searched = false;
    QString focusAfter;
    h->answerWith([&](QDialog *shown) {
        run.beforeKey();
        h->host.clearStatements();
        QWidget *target = childOf<QWidget>(shown, focus.toLatin1().constData());
        target->setFocus();
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        searched = run.searched(*h);
        focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    });
    const QVariant result = run.open();

    if (outcome == u"confirm") {
        QVERIFY(!h->stillOpen);
        QCOMPARE(run.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(result.toInt(), 1);
    } else if (outcome == u"cancel") {
        QVERIFY(!h->stillOpen);
        QCOMPARE(run.dialog->result(), int(QDialog::Rejected));
        QVERIFY(result.isNull());
    } else if (outcome == u"nothing") {
        QVERIFY(h->stillOpen);
        QVERIFY(!searched);
    } else {
        QVERIFY(h->stillOpen);
        QVERIFY(searched);
        QCOMPARE(focusAfter, outcome == u"search, grid" ? QStringLiteral("DBGrid1") : focus);
    }
}

QTEST_MAIN(TestSearchKeys)
#include "tst_keys.moc"
