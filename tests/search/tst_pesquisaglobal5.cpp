// The global search dialog driven through its real widgets, on a hostdb
// database; statements are checked against what the database received.

#include "SearchHarness.h"
#include "tests/PaintCounter.h"

#include "platform/i18n/LanguageDispatcher.h"
#include "search/C_PesquisaGlobal5.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString anchorsOnly = QStringLiteral("/* Clausula ORDER BY */");


} // namespace

class TestPesquisaGlobal5 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void confirmReturnsTheRequestedFieldOfTheCurrentRow_data();
    void confirmReturnsTheRequestedFieldOfTheCurrentRow();
    void cancelOrAnEmptyListGiveNull_data();
    void cancelOrAnEmptyListGiveNull();
    void searchKeepsTypedTextLiteral_data();
    void searchKeepsTypedTextLiteral();
    void secondSearchReplacesTheCondition();
    void aSearchPaintsTheListOnceInTheSameLayout();
    void emptySearchBoxStillSearchesOnEnter();
    void aDefaultFieldBeyondTheListSearchesTheFirstColumn();
    void anOpenListKeepsEnterAndEsc_data();
    void anOpenListKeepsEnterAndEsc();
    void singleStyleShowsTheBareList();
    void titleSortAndSearchKeepEachOther();
    void orderFieldSortsFromTheStart();
    void rowidIsNeverShownButCountsInIndexes_data();
    void rowidIsNeverShownButCountsInIndexes();
    void stateSurvivesBetweenCalls();
    void databaseErrorsLeaveTheCallAndRestoreTheCursor();
    void titlesInTheUsersLanguageSearchTheSameField_data();
    void titlesInTheUsersLanguageSearchTheSameField();

private:
    std::unique_ptr<SearchHarness> h;
    std::unique_ptr<TF_PesquisaGlobal5> dialog;
    std::unique_ptr<QAbstractItemModelTester> modelTester;

    template<typename T>
    T *child(const char *name) const
    {
        return childOf<T>(dialog.get(), name);
    }
    korvo::DataGrid *grid() const { return child<korvo::DataGrid>("DBGrid1"); }
    QLineEdit *searchBox() const { return child<QLineEdit>("Word_Search"); }

    QVariant open(const QString &sql = supplierSql, int resultField = 1, pgStyle style = pgWordSearch,
                  const QString &order = {})
    {
        return dialog->Open(sql, resultField, 2, 3, style, order);
    }
};

void TestPesquisaGlobal5::init()
{
    h = std::make_unique<SearchHarness>();
    dialog = std::make_unique<TF_PesquisaGlobal5>();
    // Every open, search, sort and close of every case checked against the
    // model contract.
    modelTester = std::make_unique<QAbstractItemModelTester>(
        dialog->grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestPesquisaGlobal5::cleanup()
{
    modelTester.reset();
    dialog.reset();
    h.reset();
}

void TestPesquisaGlobal5::confirmReturnsTheRequestedFieldOfTheCurrentRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("resultField");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("Enter in the grid") << "enter" << 1 << QVariant(3);
    QTest::newRow("OK button") << "button" << 1 << QVariant(3);
    QTest::newRow("double click") << "double" << 1 << QVariant(3);
    QTest::newRow("menu entry") << "menu" << 1 << QVariant(3);
    QTest::newRow("second field, text") << "enter" << 2 << QVariant(QStringLiteral("Fazenda D'Ávila"));
}

void TestPesquisaGlobal5::confirmReturnsTheRequestedFieldOfTheCurrentRow()
{
    QFETCH(QString, how);
    QFETCH(int, resultField);
    QFETCH(QVariant, expected);

    h->answerWith([&](QDialog *) {
        QCOMPARE(SearchHarness::shownCodes(grid()).size(), 10);
        grid()->setFocus();
        SearchHarness::key(Qt::Key_Down);
        SearchHarness::key(Qt::Key_Down);
        if (how == u"enter") {
            SearchHarness::key(Qt::Key_Return);
        } else if (how == u"button") {
            child<QToolButton>("B_OK")->click();
        } else if (how == u"double") {
            const QRect cell = grid()->visualRect(grid()->model()->index(2, 1));
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            child<QMenu>("PopupMenu1")->findChild<QAction *>(QStringLiteral("OK1"))->trigger();
        }
    });
    const QVariant result = open(supplierSql + QStringLiteral(" order by 1"), resultField);
    QVERIFY(!h->stillOpen);
    QCOMPARE(result.toString(), expected.toString());
    if (resultField == 1)
        QVERIFY(result.typeId() != QMetaType::QString);
    QCOMPARE(h->sent().first(), wrapped(supplierSql + QStringLiteral(" order by 1"), {anchorsOnly}));
    QVERIFY2(!dialog->query()->isActive(), "the query stays open after the call");
}

void TestPesquisaGlobal5::cancelOrAnEmptyListGiveNull_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("sql");

    QTest::newRow("Esc") << "esc" << supplierSql;
    QTest::newRow("Cancela button") << "button" << supplierSql;
    QTest::newRow("window closed") << "close" << supplierSql;
    QTest::newRow("OK over an empty list") << "ok" << supplierSql + QStringLiteral(" where 1 = 0");
}

void TestPesquisaGlobal5::cancelOrAnEmptyListGiveNull()
{
    QFETCH(QString, how);
    QFETCH(QString, sql);
    h->answerWith([&](QDialog *d) {
        grid()->setFocus();
        if (how == u"esc")
            SearchHarness::key(Qt::Key_Escape);
        else if (how == u"button")
            child<QToolButton>("B_Cancela")->click();
        else if (how == u"close")
            d->close();
        else
            SearchHarness::key(Qt::Key_Return);
    });
    const QVariant result = open(sql);
    QVERIFY(!h->stillOpen);
    QVERIFY(result.isNull());
}

void TestPesquisaGlobal5::searchKeepsTypedTextLiteral_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expectedCondition");
    QTest::addColumn<QList<int>>("found");

    const QString upperName = QStringLiteral("WHERE Upper(\"Razão Social\") ");
    QTest::newRow("contains, upper")
        << "fazenda" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%FAZENDA%' ") << QList<int>{1, 3, 6, 10};
    QTest::newRow("quote stays literal")
        << "d'Ávila" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%D''ÁVILA%' ") << QList<int>{3};
    QTest::newRow("quote cannot widen the search")
        << "x' OR '1'='1" << 1 << "=" << "RadioIdentico"
        << "WHERE \"Razão Social\" = 'x'' OR ''1''=''1' " << QList<int>{};
    QTest::newRow("percent is a wildcard")
        << "100%" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%100%%' ") << QList<int>{4};
    QTest::newRow("underscore is a wildcard")
        << "agro_norte" << 1 << "Iniciado" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE 'AGRO_NORTE%' ") << QList<int>{5, 9};
    QTest::newRow("line comment stays inside")
        << "-- sul" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%-- SUL%' ") << QList<int>{7};
    QTest::newRow("block comment stays inside")
        << "/* velho */" << 1 << "Finalizado" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%/* VELHO */' ") << QList<int>{8};
    // The typed text changes case as the database's UPPER and LOWER do,
    // accented letters included.
    QTest::newRow("accented letters, upper")
        << "são" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%SÃO%' ") << QList<int>{2};
    QTest::newRow("accented letters, lower")
        << "SÃO JOSÉ" << 1 << "Finalizado" << "RadioMinuscula"
        << "WHERE Lower(\"Razão Social\") LIKE '%são josé' " << QList<int>{2};
    QTest::newRow("accented letter inside a word")
        << "pecuária" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%PECUÁRIA%' ") << QList<int>{2, 4};
    QTest::newRow("lower case mode")
        << "FAZENDA" << 1 << "Iniciado" << "RadioMinuscula"
        << "WHERE Lower(\"Razão Social\") LIKE 'fazenda%' " << QList<int>{1, 3, 6, 10};
    QTest::newRow("as typed is case-sensitive")
        << "fazenda" << 1 << "Iniciado" << "RadioIdentico"
        << "WHERE \"Razão Social\" LIKE 'fazenda%' " << QList<int>{6};
    QTest::newRow("ends with")
        << "ltda" << 1 << "Finalizado" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%LTDA' ") << QList<int>{1, 9};
    QTest::newRow("blanks trimmed")
        << "  rio verde  " << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%RIO VERDE%' ") << QList<int>{10};
    QTest::newRow("code column, equal")
        << "4" << 0 << "=" << "RadioMaiuscula"
        << "WHERE Upper(\"Código\") = '4' " << QList<int>{4};
    QTest::newRow("code column, greater")
        << "8" << 0 << ">" << "RadioIdentico"
        << "WHERE \"Código\" > '8' " << QList<int>{9, 10};
    QTest::newRow("nothing found")
        << "zzz" << 1 << "Contendo" << "RadioMaiuscula"
        << upperName + QStringLiteral("LIKE '%ZZZ%' ") << QList<int>{};
}

void TestPesquisaGlobal5::searchKeepsTypedTextLiteral()
{
    QFETCH(QString, typed);
    QFETCH(int, field);
    QFETCH(QString, op);
    QFETCH(QString, mode);
    QFETCH(QString, expectedCondition);
    QFETCH(QList<int>, found);

    const QString sql = supplierSql + QStringLiteral(" order by 1");
    QList<int> shown;
    bool gridHasFocus = false;
    h->answerWith([&](QDialog *d) {
        h->host.clearStatements();
        child<QComboBox>("ComboBox1")->setCurrentIndex(field);
        child<QComboBox>("ComboBox2")->setCurrentText(op);
        child<QRadioButton>(mode.toLatin1().constData())->setChecked(true);
        typeText(searchBox(), typed);
        QTest::keyClick(searchBox(), Qt::Key_Return);
        if (d->isVisible()) {
            shown = SearchHarness::shownCodes(grid());
            gridHasFocus = grid()->hasFocus();
        }
    });
    const QVariant result = open(sql);

    QCOMPARE(h->lastSent(), wrapped(sql, {expectedCondition, anchorsOnly}));
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
    if (found.size() == 1) {
        QVERIFY2(!h->stillOpen, "a single row confirms at once");
        QCOMPARE(result.toInt(), found.first());
    } else {
        QVERIFY(h->stillOpen);
        QVERIFY(result.isNull());
        QCOMPARE(shown, found);
        QVERIFY2(gridHasFocus, "Enter in the search box moves on to the grid");
    }
}

void TestPesquisaGlobal5::secondSearchReplacesTheCondition()
{
    const QString sql = supplierSql + QStringLiteral(" order by 1");
    int currentRow = -1;
    h->answerWith([&](QDialog *) {
        QTest::keyClicks(searchBox(), QStringLiteral("fazenda"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        searchBox()->setFocus();
        searchBox()->selectAll();
        QTest::keyClicks(searchBox(), QStringLiteral("agro"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        currentRow = dialog->query()->row();
    });
    open(sql);
    QVERIFY(h->stillOpen);
    QCOMPARE(h->lastSent(), wrapped(sql, {QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%AGRO%' "),
                                          anchorsOnly}));
    QCOMPARE(h->lastSent().count(QStringLiteral("\nWHERE ")), 1);
    QCOMPARE(currentRow, 0);
}

// The rows found show in one paint of the list (the title row and the
// indicator too), in the columns as the user left them, the grid on the
// first row after the count of two.
void TestPesquisaGlobal5::aSearchPaintsTheListOnceInTheSameLayout()
{
    QList<int> codes;
    int rowsPainted = -1, titlesPainted = -1, indicatorPainted = -1, width = -1, gridRow = -1;
    h->answerWith([&](QDialog *) {
        QHeaderView *titles = grid()->horizontalHeader();
        titles->resizeSection(0, 123);
        QTest::keyClicks(searchBox(), QStringLiteral("fazenda"));
        QTest::qWait(20);
        PaintCounter painted({grid()->viewport(), titles->viewport(), grid()->verticalHeader()->viewport()});
        QTest::keyClick(searchBox(), Qt::Key_Return);
        QTest::qWait(20);   // the zero timers of the view's layout too
        rowsPainted = painted.paints(grid()->viewport());
        titlesPainted = painted.paints(titles->viewport());
        indicatorPainted = painted.paints(grid()->verticalHeader()->viewport());
        width = titles->sectionSize(0);
        gridRow = grid()->currentRow();
        codes = SearchHarness::shownCodes(grid());
    });
    open(supplierSql + QStringLiteral(" order by 1"));
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
    QCOMPARE(codes, (QList<int>{1, 3, 6, 10}));
    QCOMPARE(rowsPainted, 1);
    QCOMPARE(titlesPainted, 1);
    QCOMPARE(indicatorPainted, 1);
    QCOMPARE(width, 123);
    QCOMPARE(gridRow, 0);
}

// Asked for the second column of a one-column list, the search names the
// first (an unnamed column is not SQL the database takes).
void TestPesquisaGlobal5::aDefaultFieldBeyondTheListSearchesTheFirstColumn()
{
    const QString sql = QStringLiteral("select f.razao_social \"Razão Social\" from korvo_mat.fornecedor f");
    h->answerWith([&](QDialog *) {
        QTest::keyClicks(searchBox(), QStringLiteral("agro"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
    });
    open(sql);
    QCOMPARE(h->lastSent(), wrapped(sql, {QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%AGRO%' "), anchorsOnly}));
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

void TestPesquisaGlobal5::emptySearchBoxStillSearchesOnEnter()
{
    // Second column of this list may be null: LIKE '%%' leaves those out.
    const QString sql = QStringLiteral("select f.codigo_fornecedor \"Código\", f.nome_fantasia \"Fantasia\" "
                                       "from korvo_mat.fornecedor f order by 1");
    bool enabledBefore = true;
    QList<int> shown;
    h->answerWith([&](QDialog *) {
        searchBox()->clear();
        enabledBefore = child<QToolButton>("B_Localiza")->isEnabled();
        QTest::keyClick(searchBox(), Qt::Key_Return);
        shown = SearchHarness::shownCodes(grid());
    });
    open(sql);
    QVERIFY2(!enabledBefore, "the search button is off while the box is empty");
    QCOMPARE(h->lastSent(), wrapped(sql, {QStringLiteral("WHERE Upper(\"Fantasia\") LIKE '%%' "), anchorsOnly}));
    QCOMPARE(shown, (QList<int>{1, 2, 4, 6, 8, 9, 10}));

    // Typing turns the button on, emptying the box off again.
    h->answerWith([&](QDialog *) {
        QTest::keyClicks(searchBox(), QStringLiteral("a"));
        enabledBefore = child<QToolButton>("B_Localiza")->isEnabled();
        QTest::keyClick(searchBox(), Qt::Key_Backspace);
        QVERIFY(!child<QToolButton>("B_Localiza")->isEnabled());
    });
    open(sql);
    QVERIFY(enabledBefore);
}

void TestPesquisaGlobal5::anOpenListKeepsEnterAndEsc_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");

    QTest::newRow("Esc on the open comparison list") << "ComboBox2" << int(Qt::Key_Escape);
    QTest::newRow("Enter on the open comparison list") << "ComboBox2" << int(Qt::Key_Return);
    QTest::newRow("Esc on the open column list") << "ComboBox1" << int(Qt::Key_Escape);
    QTest::newRow("Enter on the open column list") << "ComboBox1" << int(Qt::Key_Return);
}

// While a drop-down list is open, Enter picks its item and Esc closes it;
// neither confirms, cancels nor searches.
void TestPesquisaGlobal5::anOpenListKeepsEnterAndEsc()
{
    QFETCH(QString, list);
    QFETCH(int, key);

    int before = -1, after = -1;
    bool popupClosed = false, searched = true;
    h->answerWith([&](QDialog *d) {
        auto *combo = d->findChild<QComboBox *>(list);
        combo->setFocus();
        before = combo->currentIndex();
        h->host.clearStatements();
        combo->showPopup();
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QWidget *view = popup->focusWidget() ? popup->focusWidget() : popup;
        QTest::keyClick(view, before + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key(key));

        QCoreApplication::processEvents();
        popupClosed = !QApplication::activePopupWidget();
        after = combo->currentIndex();
        searched = !h->sent().isEmpty();
    });
    open();
    QVERIFY2(h->stillOpen, "the key belonged to the list, not to the window");
    QVERIFY(popupClosed);
    QVERIFY(!searched);
    if (key == Qt::Key_Escape)
        QCOMPARE(after, before);
    else
        QVERIFY(after != before);
}

void TestPesquisaGlobal5::singleStyleShowsTheBareList()
{
    bool panelShown = true, buttonShown = true, searchEnabled = true, gridFocused = false;
    h->answerWith([&](QDialog *) {
        panelShown = child<QWidget>("Panel1")->isVisible();
        buttonShown = child<QToolButton>("B_Localiza")->isVisible();
        searchEnabled = child<QMenu>("PopupMenu1")->findChild<QAction *>(QStringLiteral("Pesquisar1"))->isEnabled();
        gridFocused = grid()->hasFocus();
        h->host.clearStatements();
        SearchHarness::key(Qt::Key_F3);   // a disabled entry does nothing
        QVERIFY(h->sent().isEmpty());
        SearchHarness::key(Qt::Key_Down);
        SearchHarness::key(Qt::Key_Return);
    });
    const QVariant result = open(supplierSql + QStringLiteral(" order by 1"), 1, pgSingle);
    QVERIFY(!panelShown);
    QVERIFY(!buttonShown);
    QVERIFY(!searchEnabled);
    QVERIFY(gridFocused);
    QCOMPARE(dialog->tag(), 0);
    QCOMPARE(result.toInt(), 2);

    // Back to the word search: everything returns.
    h->answerWith([&](QDialog *) {
        panelShown = child<QWidget>("Panel1")->isVisible();
        buttonShown = child<QToolButton>("B_Localiza")->isVisible();
        gridFocused = grid()->hasFocus();
    });
    open();
    QVERIFY(panelShown);
    QVERIFY(buttonShown);
    QVERIFY(!gridFocused);
    QCOMPARE(dialog->tag(), 1);
}

void TestPesquisaGlobal5::titleSortAndSearchKeepEachOther()
{
    const QString cond = QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%FAZENDA%' ");
    QStringList statements;
    QList<int> afterNameSort;
    h->answerWith([&](QDialog *) {
        QTest::keyClicks(searchBox(), QStringLiteral("fazenda"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        SearchHarness::clickTitle(grid(), 0);
        statements << h->lastSent();
        SearchHarness::clickTitle(grid(), 1);
        SearchHarness::clickTitle(grid(), 1);
        statements << h->lastSent();
        afterNameSort = SearchHarness::shownCodes(grid());
        searchBox()->setFocus();
        searchBox()->selectAll();
        QTest::keyClicks(searchBox(), QStringLiteral("agro"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        statements << h->lastSent();
    });
    open();
    QCOMPARE(statements.size(), 3);
    QCOMPARE(statements.at(0), wrapped(supplierSql, {cond, anchorsOnly, QStringLiteral("ORDER BY \"Código\"")}));
    QCOMPARE(statements.at(1), wrapped(supplierSql, {cond, anchorsOnly, QStringLiteral("ORDER BY \"Razão Social\"")}));
    QCOMPARE(statements.at(2), wrapped(supplierSql, {QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%AGRO%' "),
                                                     anchorsOnly, QStringLiteral("ORDER BY \"Razão Social\"")}));
    // "FAZENDA RIO VERDE" < "Fazenda Boa Vista Ltda" < "Fazenda D'Ávila" < "fazenda santa rita"
    QCOMPARE(afterNameSort, (QList<int>{10, 1, 3, 6}));
}

void TestPesquisaGlobal5::orderFieldSortsFromTheStart()
{
    QList<int> shown;
    h->answerWith([&](QDialog *) { shown = SearchHarness::shownCodes(grid()); });
    open(supplierSql, 1, pgWordSearch, QStringLiteral("  Razão Social "));
    QCOMPARE(h->sent().first(), wrapped(supplierSql, {anchorsOnly, QStringLiteral("ORDER BY \"Razão Social\"")}));
    QCOMPARE(shown.mid(0, 3), (QList<int>{9, 5, 2}));   // binary order: "Agro-" < "Agro_" < "Agrop"
}

void TestPesquisaGlobal5::rowidIsNeverShownButCountsInIndexes_data()
{
    QTest::addColumn<QString>("rowidName");
    QTest::newRow("upper case") << "ROWID";
    QTest::newRow("mixed case") << "RowId";
}

void TestPesquisaGlobal5::rowidIsNeverShownButCountsInIndexes()
{
    QFETCH(QString, rowidName);
    const QString sql = QStringLiteral("select f.codigo_fornecedor * 100 \"%1\", f.codigo_fornecedor \"Código\", "
                                       "f.razao_social \"Razão Social\" from korvo_mat.fornecedor f "
                                       "order by 2").arg(rowidName);
    QStringList listed;
    bool rowidColumnShown = true;
    int visibleColumns = 0;
    h->answerWith([&](QDialog *) {
        auto *fields = child<QComboBox>("ComboBox1");
        for (int i = 0; i < fields->count(); ++i)
            listed << fields->itemText(i);
        rowidColumnShown = grid()->isColumnVisible(0);
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            visibleColumns += grid()->isColumnVisible(c) ? 1 : 0;
        // The column stays hidden across a search and a sort.
        QTest::keyClicks(searchBox(), QStringLiteral("a"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        SearchHarness::clickTitle(grid(), 2);
        rowidColumnShown = rowidColumnShown || grid()->isColumnVisible(0);
        grid()->setFocus();
        SearchHarness::key(Qt::Key_Return);
    });
    const QVariant result = dialog->Open(sql, 1, 3, 3, pgWordSearch, {});
    QCOMPARE(listed, (QStringList{QStringLiteral("Código"), QStringLiteral("Razão Social")}));
    QVERIFY(!rowidColumnShown);
    QCOMPARE(visibleColumns, 2);
    // Sorted by name, the first "a" row is "Agro-Norte Ltda" (9).
    QCOMPARE(result.toInt(), 900);
}

void TestPesquisaGlobal5::stateSurvivesBetweenCalls()
{
    h->answerWith([&](QDialog *d) {
        QTest::keyClicks(searchBox(), QStringLiteral("norte"));
        child<QRadioButton>("RadioIdentico")->setChecked(true);
        d->resize(700, 500);
    });
    open();

    QString text, selected;
    bool identico = false;
    QSize size;
    bool focusInBox = false;
    h->answerWith([&](QDialog *d) {
        text = searchBox()->text();
        selected = searchBox()->selectedText();
        focusInBox = searchBox()->hasFocus();
        identico = child<QRadioButton>("RadioIdentico")->isChecked();
        size = d->size();
    });
    h->host.clearStatements();
    open();
    QCOMPARE(text, QStringLiteral("norte"));
    QCOMPARE(selected, text);
    QVERIFY(focusInBox);
    QVERIFY(identico);
    QCOMPARE(size, QSize(700, 500));
    // A new call starts with the full list: the old text is not applied.
    QCOMPARE(h->sent().first(), wrapped(supplierSql, {anchorsOnly}));
}

void TestPesquisaGlobal5::databaseErrorsLeaveTheCallAndRestoreTheCursor()
{
    h->answerWith([&](QDialog *) { QFAIL("the dialog must not show when its statement fails"); });
    bool thrown = false;
    try {
        open(QStringLiteral("select nothing from korvo_mat.no_such_table"));
    } catch (const korvo::DatabaseError &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(h->runs, 0);
    QVERIFY(!QGuiApplication::overrideCursor());

    // A search that the database refuses (its table renamed away under the
    // open list): the error reaches the hook, the cursor comes back, the
    // dialog stays, and the next search replaces the faulty condition.
    bool cursorAfterError = true;
    h->answerWith([&](QDialog *) {
        SearchHarness::shownCodes(grid());   // every row read: the table is free
        h->host.exec(QStringLiteral("ALTER TABLE korvo_mat.fornecedor RENAME TO fornecedor_fora"));
        QTest::keyClicks(searchBox(), QStringLiteral("x"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        cursorAfterError = QGuiApplication::overrideCursor() != nullptr;
        h->host.exec(QStringLiteral("ALTER TABLE korvo_mat.fornecedor_fora RENAME TO fornecedor"));
        searchBox()->setFocus();
        searchBox()->selectAll();
        QTest::keyClicks(searchBox(), QStringLiteral("fazenda"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
    });
    open();
    QCOMPARE(h->errors.size(), 1);
    QVERIFY(!cursorAfterError);
    QVERIFY(h->stillOpen);
    QCOMPARE(h->lastSent().count(QStringLiteral("\nWHERE ")), 1);
    QVERIFY(h->lastSent().contains(QStringLiteral("\nWHERE Upper(\"Razão Social\") LIKE '%FAZENDA%' ")));
}

// The statement names its fields in Portuguese; the grid's titles and the
// column list show them in the user's language, and a search by the
// translated title still searches the statement's own field.
void TestPesquisaGlobal5::titlesInTheUsersLanguageSearchTheSameField_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("Portuguese") << 1 << QStringList{QStringLiteral("Código"), QStringLiteral("Razão Social")};
    QTest::newRow("Spanish") << 2 << QStringList{QStringLiteral("Código"), QStringLiteral("Razón Social")};
    QTest::newRow("English") << 3 << QStringList{QStringLiteral("Code"), QStringLiteral("Company Name")};
}

void TestPesquisaGlobal5::titlesInTheUsersLanguageSearchTheSameField()
{
    QFETCH(int, language);
    QFETCH(QStringList, titles);
    korvo::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(language);
    QVERIFY(dispatcher.catalogueLoaded());

    QStringList shownTitles;
    QStringList listed;
    h->answerWith([&](QDialog *) {
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            shownTitles << grid()->model()->headerData(c, Qt::Horizontal).toString();
        auto *fields = child<QComboBox>("ComboBox1");
        for (int i = 0; i < fields->count(); ++i)
            listed << fields->itemText(i);
        fields->setCurrentIndex(fields->findText(titles.at(1)));
        typeText(searchBox(), QStringLiteral("boa vista"));
        QTest::keyClick(searchBox(), Qt::Key_Return);   // one row: confirmed
    });
    const QVariant result = open(supplierSql + QStringLiteral(" order by 1"));
    QCOMPARE(shownTitles, titles);
    QCOMPARE(listed, titles);
    QVERIFY(h->lastSent().contains(QStringLiteral("Upper(\"Razão Social\")"), Qt::CaseInsensitive));
    QCOMPARE(result.toInt(), 1);
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

QTEST_MAIN(TestPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"
