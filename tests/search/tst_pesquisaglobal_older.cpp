// The two older search dialogs, driven through their real widgets on a
// hostdb database.

#include "SearchHarness.h"

#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString nameSearchSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
    "from korvo_mat.fornecedor f\nwhere upper(f.razao_social) like :WordSearch");

} // namespace

class TestOlderSearchDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // TF_PesquisaGlobal2
    void global2SearchNeverConfirmsByItself();
    void global2ListsEveryFieldAndStartsAtContendo();
    void global2FocusOnShow_data();
    void global2FocusOnShow();
    void global2TitleSortKeepsTheSearch();

    // TF_PesquisaGlobal
    void globalBindsThePatternAsAValue_data();
    void globalBindsThePatternAsAValue();
    void globalOpensWithTheEmptyPattern();
    void globalTitleClicksAlternate();
    void globalTitleClickReplacesTheStatementsOrder();
    void globalClickOnTheSoleOrderColumnDropsTheOrder();
    void globalFailingSortRestoresTheStatement();
    void globalCancelKeepsTheLastPick();
    void globalFailingOpeningLeavesTheCall();
    void globalWithoutWordSearch();

private:
    std::unique_ptr<SearchHarness> h;
    std::unique_ptr<TF_PesquisaGlobal2> global2;
    std::unique_ptr<TF_PesquisaGlobal> global;

    QVariant openGlobal(const QString &sql, bool wordSearch = true, int resultField = 1)
    {
        global->Query->setSqlText(sql);
        global->ResultField = resultField;
        global->WordSearch = wordSearch;
        return global->Open();
    }

    QVariantMap lastBinds() const
    {
        const auto all = h->host.statements();
        return all.isEmpty() ? QVariantMap() : all.last().binds;
    }
};

void TestOlderSearchDialogs::init()
{
    h = std::make_unique<SearchHarness>();
    global2 = std::make_unique<TF_PesquisaGlobal2>();
    global = std::make_unique<TF_PesquisaGlobal>();
}

void TestOlderSearchDialogs::cleanup()
{
    global.reset();
    global2.reset();
    h.reset();
}

void TestOlderSearchDialogs::global2SearchNeverConfirmsByItself()
{
    QList<int> shown;
    h->answerWith([&](QDialog *) {
        auto *box = childOf<QLineEdit>(global2.get(), "Word_Search");
        QTest::keyClicks(box, QStringLiteral("d'Ávila"));
        childOf<QToolButton>(global2.get(), "B_Pesquisa")->click();
        shown = SearchHarness::shownCodes(global2->DBGrid1);
    });
    const QVariant result = global2->Open(supplierSql, 1, 2, 1, TF_PesquisaGlobal2::pgWordSearch);
    QVERIFY2(h->stillOpen, "one row found: the older dialog stays open");
    QVERIFY(result.isNull());
    QCOMPARE(shown, QList<int>{3});
    QCOMPARE(h->lastSent(), wrapped(supplierSql, {QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%D''ÁVILA%' "),
                                                  QStringLiteral("/* Clausula ORDER BY */")}));
}

void TestOlderSearchDialogs::global2ListsEveryFieldAndStartsAtContendo()
{
    const QString sql = QStringLiteral("select f.codigo_fornecedor * 10 \"ROWID\", f.razao_social \"Nome\" "
                                       "from korvo_mat.fornecedor f");
    QStringList listed;
    QString op;
    bool rowidShown = false;
    h->answerWith([&](QDialog *) {
        auto *fields = childOf<QComboBox>(global2.get(), "ComboBox1");
        for (int i = 0; i < fields->count(); ++i)
            listed << fields->itemText(i);
        op = childOf<QComboBox>(global2.get(), "ComboBox2")->currentText();
        rowidShown = global2->DBGrid1->isColumnVisible(0);
    });
    global2->Open(sql, 1, 2, 1, TF_PesquisaGlobal2::pgWordSearch);
    QCOMPARE(listed, (QStringList{QStringLiteral("ROWID"), QStringLiteral("Nome")}));
    QCOMPARE(op, QStringLiteral("Contendo"));
    QVERIFY(rowidShown);
    QCOMPARE(h->sent().first(), wrapped(sql, {QStringLiteral("/* Clausula ORDER BY */")}));
}

void TestOlderSearchDialogs::global2FocusOnShow_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("focusOnShow");

    QTest::newRow("word search") << int(TF_PesquisaGlobal2::pgWordSearch) << "Word_Search";
    QTest::newRow("single") << int(TF_PesquisaGlobal2::pgSingle) << "DBGrid1";
}

// Where the keys go once shown: tst_keys.
void TestOlderSearchDialogs::global2FocusOnShow()
{
    QFETCH(int, style);
    QFETCH(QString, focusOnShow);

    QString focused, selected;
    h->answerWith([&](QDialog *) {
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        selected = global2->Word_Search->selectedText();
    });
    global2->Word_Search->setText(QStringLiteral("fazenda"));
    global2->Open(supplierSql, 1, 2, 1, TF_PesquisaGlobal2::pgStyle(style));
    QCOMPARE(focused, focusOnShow);
    QVERIFY2(selected.isEmpty(), "the older dialog does not select the text");
}

void TestOlderSearchDialogs::global2TitleSortKeepsTheSearch()
{
    QList<int> shown;
    h->answerWith([&](QDialog *) {
        QTest::keyClicks(global2->Word_Search, QStringLiteral("fazenda"));
        QTest::keyClick(global2->Word_Search, Qt::Key_Return);
        SearchHarness::clickTitle(global2->DBGrid1, 1);
        shown = SearchHarness::shownCodes(global2->DBGrid1);
    });
    global2->Open(supplierSql, 1, 2, 1, TF_PesquisaGlobal2::pgWordSearch);
    QCOMPARE(h->lastSent(), wrapped(supplierSql, {QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%FAZENDA%' "),
                                                  QStringLiteral("/* Clausula ORDER BY */"),
                                                  QStringLiteral("ORDER BY \"Razão Social\"")}));
    QCOMPARE(shown, (QList<int>{10, 1, 3, 6}));
}

void TestOlderSearchDialogs::globalBindsThePatternAsAValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<int>>("found");

    QTest::newRow("starts with, blanks trimmed") << "  fazenda  " << "RadioButton2" << "FAZENDA%" << QList<int>{1, 3, 6, 10};
    QTest::newRow("contains") << "norte" << "RadioButton1" << "%NORTE%" << QList<int>{5, 9};
    QTest::newRow("ends with") << "ltda" << "RadioButton3" << "%LTDA" << QList<int>{1, 9};
    QTest::newRow("quote is only a value") << "d'Ávila" << "RadioButton1" << "%D'ÁVILA%" << QList<int>{3};
    QTest::newRow("accented letters as the database's UPPER") << "josé" << "RadioButton3" << "%JOSÉ" << QList<int>{2};
    QTest::newRow("comment marks are only a value") << "-- sul" << "RadioButton1" << "%-- SUL%" << QList<int>{7};
    QTest::newRow("breakout attempt finds nothing") << "x' or '1'='1" << "RadioButton1" << "%X' OR '1'='1%" << QList<int>{};
}

void TestOlderSearchDialogs::globalBindsThePatternAsAValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, mode);
    QFETCH(QString, pattern);
    QFETCH(QList<int>, found);

    QList<int> shown;
    QVariantMap binds;
    QString text;
    h->answerWith([&](QDialog *) {
        childOf<QRadioButton>(global.get(), mode.toLatin1().constData())->setChecked(true);
        typeText(global->Word_Search, typed);
        QTest::keyClick(global->Word_Search, Qt::Key_Return);
        binds = lastBinds();
        text = h->lastSent();
        shown = SearchHarness::shownCodes(global->DBGrid1);
    });
    openGlobal(nameSearchSql + QStringLiteral("\norder by 1"));
    QCOMPARE(binds.value(QStringLiteral("WordSearch")).toString(), pattern);
    QCOMPARE(text, nameSearchSql + QStringLiteral("\norder by 1"));
    QCOMPARE(shown, found);
    QVERIFY(h->stillOpen);
}

void TestOlderSearchDialogs::globalOpensWithTheEmptyPattern()
{
    // The box is emptied on show, whatever it held.
    QString boxText = QStringLiteral("x");
    QVariantMap binds;
    QList<int> shown;
    h->answerWith([&](QDialog *) {
        boxText = global->Word_Search->text();
        binds = lastBinds();
        shown = SearchHarness::shownCodes(global->DBGrid1);
    });
    global->Word_Search->setText(QStringLiteral("leftover"));
    openGlobal(nameSearchSql);
    QVERIFY(boxText.isEmpty());
    QCOMPARE(binds.value(QStringLiteral("WordSearch")).toString(), QStringLiteral("%%"));
    QCOMPARE(shown.size(), 10);
}

void TestOlderSearchDialogs::globalTitleClicksAlternate()
{
    QStringList orders;
    QList<QList<int>> rows;
    QVariantMap binds;
    h->answerWith([&](QDialog *) {
        QTest::keyClicks(global->Word_Search, QStringLiteral("fazenda"));
        QTest::keyClick(global->Word_Search, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            SearchHarness::clickTitle(global->DBGrid1, 0);
            const QString sent = h->lastSent();
            orders << sent.mid(sent.indexOf(QStringLiteral(" order by ")));
            rows << SearchHarness::shownCodes(global->DBGrid1);
        }
        binds = lastBinds();
    });
    openGlobal(nameSearchSql);
    QCOMPARE(orders, (QStringList{QStringLiteral(" order by \"Código\" ASC /* ORDER ASC */"),
                                  QStringLiteral(" order by \"Código\" DESC /* ORDER DESC */"),
                                  QStringLiteral(" order by \"Código\" ASC /* ORDER ASC */")}));
    QCOMPARE(rows.at(0), (QList<int>{1, 3, 6, 10}));
    QCOMPARE(rows.at(1), (QList<int>{10, 6, 3, 1}));
    QCOMPARE(rows.at(2), (QList<int>{1, 3, 6, 10}));
    QCOMPARE(binds.value(QStringLiteral("WordSearch")).toString(), QStringLiteral("%FAZENDA%"));
}

void TestOlderSearchDialogs::globalTitleClickReplacesTheStatementsOrder()
{
    QString sent;
    QVariantMap binds;
    QList<int> shown;
    h->answerWith([&](QDialog *) {
        global->RadioButton2->setChecked(true);
        QTest::keyClicks(global->Word_Search, QStringLiteral("agro"));
        QTest::keyClick(global->Word_Search, Qt::Key_Return);
        SearchHarness::clickTitle(global->DBGrid1, 1);
        sent = h->lastSent();
        binds = lastBinds();
        shown = SearchHarness::shownCodes(global->DBGrid1);
    });
    openGlobal(nameSearchSql + QStringLiteral("\norder by f.codigo_fornecedor desc"));
    QCOMPARE(sent, QStringLiteral("select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                                  "from korvo_mat.fornecedor f\n where upper(f.razao_social) like :WordSearch "
                                  "order by \"Razão Social\" ASC /* ORDER ASC */"));
    QCOMPARE(binds.value(QStringLiteral("WordSearch")).toString(), QStringLiteral("AGRO%"));
    QCOMPARE(shown, (QList<int>{9, 5, 2}));
}

void TestOlderSearchDialogs::globalClickOnTheSoleOrderColumnDropsTheOrder()
{
    const QString sql = QStringLiteral("select f.codigo_fornecedor \"Código\" from korvo_mat.fornecedor f "
                                       "order by \"Código\"");
    QString sent;
    h->answerWith([&](QDialog *) {
        SearchHarness::clickTitle(global->DBGrid1, 0);
        sent = h->lastSent();
    });
    openGlobal(sql, false);
    QCOMPARE(sent, QStringLiteral("select f.codigo_fornecedor \"Código\" from korvo_mat.fornecedor f "));
}

void TestOlderSearchDialogs::globalFailingSortRestoresTheStatement()
{
    // "where" inside a literal misleads the split: the rewritten statement
    // fails, the old one comes back and the user sees one message.
    const QString sql = QStringLiteral("select 'somewhere' \"Onde\", f.codigo_fornecedor \"Código\" "
                                       "from korvo_mat.fornecedor f");
    QStringList sqlAfter;
    bool active = false;
    h->answerWith([&](QDialog *) {
        SearchHarness::clickTitle(global->DBGrid1, 1);
        sqlAfter = global->Query->sql();
        active = global->Query->isActive();
    });
    openGlobal(sql, false);
    QCOMPARE(sqlAfter, QStringList{sql});
    QVERIFY(active);
    const auto shown = korvo::MessageBox::history();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Erro no filtro!"));
    QCOMPARE(int(shown.first().icon), int(korvo::MessageBox::Icon::Error));
    QVERIFY2(h->errors.isEmpty(), "the sort ends silently after its own message");
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestOlderSearchDialogs::globalFailingOpeningLeavesTheCall()
{
    h->answerWith([](QDialog *) {});
    QString message;
    try {
        openGlobal(QStringLiteral("select x from korvo_mat.no_such_table where x like :WordSearch"));
        QFAIL("Open returned over a statement that cannot open");
    } catch (const korvo::Error &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("ORA-")), qPrintable(message));
    QVERIFY(!global->isVisible());
    QVERIFY2(h->errors.isEmpty(), "reported once, by the caller, not also by the dialog");
}

void TestOlderSearchDialogs::globalCancelKeepsTheLastPick()
{
    h->answerWith([&](QDialog *) {
        global->DBGrid1->setFocus();
        SearchHarness::key(Qt::Key_Down);
        SearchHarness::key(Qt::Key_Return);
    });
    const QVariant first = openGlobal(nameSearchSql + QStringLiteral("\norder by 1"), true, 2);
    QCOMPARE(first.toString(), QStringLiteral("Agropecuária São José"));
    QCOMPARE(global->GetResults(1).toInt(), 2);
    QCOMPARE(global->GetResults(2).toString(), first.toString());

    h->answerWith([&](QDialog *) {
        global->DBGrid1->setFocus();
        SearchHarness::key(Qt::Key_Escape);
    });
    const QVariant second = openGlobal(nameSearchSql + QStringLiteral("\norder by 1"), true, 2);
    QVERIFY(second.isNull());
    QCOMPARE(global->GetResults(1).toInt(), 2);
    QVERIFY(!global->Query->isActive());
}

void TestOlderSearchDialogs::globalWithoutWordSearch()
{
    const QString sql = QStringLiteral("select f.codigo_fornecedor \"Código\" from korvo_mat.fornecedor f order by 1");
    bool panelShown = true, f3Enabled = true;
    QVariantMap binds;
    h->answerWith([&](QDialog *) {
        panelShown = global->Panel1->isVisible();
        f3Enabled = global->Pesquisar1->isEnabled();
        binds = lastBinds();
        global->DBGrid1->setFocus();
        QTest::keyClick(global->DBGrid1, Qt::Key_End, Qt::ControlModifier);
        SearchHarness::key(Qt::Key_Return);
    });
    const QVariant result = openGlobal(sql, false);
    QVERIFY(!panelShown);
    QVERIFY(!f3Enabled);
    QVERIFY(binds.isEmpty());
    QCOMPARE(result.toInt(), 10);
}

QTEST_MAIN(TestOlderSearchDialogs)
#include "tst_pesquisaglobal_older.moc"
