// The read-only data grid over a query: model contract, titles, on-demand
// fetching, the current row shared with the query, hidden columns, and the
// title and double-click signals. Runs on Qt's own SQLite driver.

#include "SupplierDatabase.h"

#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/DataGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

namespace {

// The suppliers read by a data grid, the row key last.
struct GridFixture : SupplierDatabase
{
    std::unique_ptr<korvo::Query> query;
    std::unique_ptr<korvo::DataGrid> grid;

    explicit GridFixture(int rows)
        : SupplierDatabase(rows)
    {
        query = std::make_unique<korvo::Query>();
        query->setDatabaseName(QStringLiteral("Data_Base"));
        query->setSqlText(QStringLiteral("select codigo \"Código\", razao \"Razão Social\", rowid_ "
                                         "\"ROWID\" from fornecedor order by codigo"));
        grid = std::make_unique<korvo::DataGrid>();
        grid->resize(400, 300);
        grid->setQuery(query.get());
    }

    ~GridFixture()
    {
        grid.reset();
        query.reset();
    }

    void show()
    {
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelKeepsItsContractThroughOpenScrollAndClose();
    void columnsAreTheFieldsTitledWithTheirNames();
    void rowsAreFetchedAsShown_data();
    void rowsAreFetchedAsShown();
    void currentRowIsTheQuerysRow_data();
    void currentRowIsTheQuerysRow();
    void hiddenColumnsSurviveTheModelsResetUntilClose();
    void widthsSurviveAReopenWithTheSameFields();
    void titleClickAndDoubleClickAreSignalled();
    void titleUnderTheMouseIsHot();
    void gridIsReadOnly();
    void rightClickShowsItsOwnMenu();
    void aCutTextShowsWholeInItsTooltip();

private:
    korvo::Application m_app;
};

void TestDataGrid::modelKeepsItsContractThroughOpenScrollAndClose()
{
    GridFixture f(600);
    QAbstractItemModelTester tester(f.grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.query->open();
    f.show();
    f.grid->scrollToBottom();
    QCoreApplication::processEvents();
    f.query->last();
    f.query->close();
    f.query->open();
    QCOMPARE(f.grid->model()->columnCount(), 3);
}

void TestDataGrid::columnsAreTheFieldsTitledWithTheirNames()
{
    GridFixture f(3);
    f.query->open();
    QAbstractItemModel *model = f.grid->model();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Razão Social"));
    QCOMPARE(f.grid->fieldName(1), QStringLiteral("Razão Social"));
    QCOMPARE(f.grid->fieldColumn(QStringLiteral("razão social")), 1);
    QCOMPARE(f.grid->fieldColumn(QStringLiteral("nope")), -1);
    f.query->moveTo(2);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("Fornecedor 00003"));
}

void TestDataGrid::rowsAreFetchedAsShown_data()
{
    QTest::addColumn<int>("hidden");
    QTest::newRow("every column shown") << -1;
    QTest::newRow("first column hidden") << 0;
    QTest::newRow("last column hidden") << 2;
}

// Before anything but the view asks: the rows that fit are offered, and the
// rest come as the view scrolls, whichever columns are hidden.
void TestDataGrid::rowsAreFetchedAsShown()
{
    QFETCH(int, hidden);
    const int total = 5000;
    GridFixture f(total);
    f.query->open();
    if (hidden >= 0)
        f.grid->setColumnVisible(hidden, false);
    f.show();
    const int rowHeight = f.grid->verticalHeader()->defaultSectionSize();
    const int fitting = f.grid->viewport()->height() / rowHeight;
    const int shown = f.query->fetchedCount();
    QVERIFY2(shown >= fitting && fitting >= 5, qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(fitting)));
    QVERIFY2(shown < total, qPrintable(QString::number(shown)));
    QCOMPARE(f.grid->model()->rowCount(), shown);
    QVERIFY(f.grid->verticalScrollBar()->maximum() > 0);

    f.grid->scrollToBottom();
    QCoreApplication::processEvents();
    QVERIFY(f.query->fetchedCount() > shown);
}

void TestDataGrid::currentRowIsTheQuerysRow_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 7;
    QTest::newRow("last fetched") << 19;
}

void TestDataGrid::currentRowIsTheQuerysRow()
{
    QFETCH(int, row);
    GridFixture f(20);
    f.query->open();
    f.show();

    // Grid to query.
    f.grid->setCurrentIndex(f.grid->model()->index(row, 1));
    QCOMPARE(f.query->row(), row);
    QCOMPARE(f.query->value(0).toInt(), row + 1);

    // Query to grid.
    f.query->first();
    QCOMPARE(f.grid->currentRow(), 0);
    f.query->moveTo(row);
    QCOMPARE(f.grid->currentRow(), row);

    // Keyboard moves the query too.
    f.query->first();
    f.grid->setFocus();
    QTest::keyClick(f.grid.get(), Qt::Key_Down);
    QCOMPARE(f.query->row(), 1);
}

void TestDataGrid::hiddenColumnsSurviveTheModelsResetUntilClose()
{
    GridFixture f(5);
    const auto hideRowid = QObject::connect(f.query.get(), &korvo::Query::afterOpen, f.grid.get(), [&] {
        for (int c = 0; c < f.query->fieldCount(); ++c) {
            if (f.query->fieldName(c) == u"ROWID")
                f.grid->setColumnVisible(c, false);
        }
    });
    f.query->open();
    f.show();
    QVERIFY(!f.grid->isColumnVisible(2));
    QVERIFY(f.grid->isColumnVisible(1));

    // Reopened without the handler: the columns are rebuilt, all shown.
    QObject::disconnect(hideRowid);
    f.query->close();
    f.query->open();
    QVERIFY(f.grid->isColumnVisible(2));

    // Hidden by hand while open: stays hidden across a reset of the rows.
    f.grid->setColumnVisible(0, false);
    f.query->cancelUpdates();
    QVERIFY(!f.grid->isColumnVisible(0));
}

void TestDataGrid::widthsSurviveAReopenWithTheSameFields()
{
    GridFixture f(50);
    f.query->open();
    f.show();
    QHeaderView *titles = f.grid->horizontalHeader();
    // Fitted to the names read, not to the single row read at open.
    QVERIFY(titles->sectionSize(1) >= f.grid->fontMetrics().horizontalAdvance(QStringLiteral("Fornecedor 00050")));

    titles->resizeSection(0, 123);
    f.query->setSqlText(QStringLiteral("select codigo \"Código\", razao \"Razão Social\", rowid_ "
                                       "\"ROWID\" from fornecedor where codigo > 10"));   // closes
    f.query->open();
    QCOMPARE(titles->sectionSize(0), 123);

    // Other fields: measured afresh.
    f.query->setSqlText(QStringLiteral("select codigo \"Outro\" from fornecedor"));
    f.query->open();
    QVERIFY(titles->sectionSize(0) != 123);
}

void TestDataGrid::titleClickAndDoubleClickAreSignalled()
{
    GridFixture f(5);
    f.query->open();
    f.show();
    QSignalSpy titles(f.grid.get(), &korvo::DataGrid::titleClicked);
    QSignalSpy doubles(f.grid.get(), &korvo::DataGrid::gridDoubleClicked);

    QHeaderView *header = f.grid->horizontalHeader();
    const QPoint title(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toInt(), 1);
    QCOMPARE(doubles.count(), 0);

    const QRect cell = f.grid->visualRect(f.grid->model()->index(2, 0));
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(f.query->row(), 2);
}

void TestDataGrid::titleUnderTheMouseIsHot()
{
    GridFixture f(5);
    f.query->open();
    f.show();
    QHeaderView *header = f.grid->horizontalHeader();
    QCOMPARE(f.grid->hotTitle(), -1);

    const QPointF at(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QHoverEvent enter(QEvent::HoverEnter, at, at, QPointF(-1, -1));
    QCoreApplication::sendEvent(header->viewport(), &enter);
    QCOMPARE(f.grid->hotTitle(), 1);

    const QPointF first(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QHoverEvent move(QEvent::HoverMove, first, first, at);
    QCoreApplication::sendEvent(header->viewport(), &move);
    QCOMPARE(f.grid->hotTitle(), 0);

    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), first);
    QCoreApplication::sendEvent(header->viewport(), &leave);
    QCOMPARE(f.grid->hotTitle(), -1);
}

void TestDataGrid::gridIsReadOnly()
{
    GridFixture f(3);
    f.query->open();
    f.show();
    const QModelIndex cell = f.grid->model()->index(0, 1);
    QVERIFY(!(f.grid->model()->flags(cell) & Qt::ItemIsEditable));
    f.grid->setCurrentIndex(cell);
    f.grid->setFocus();
    QTest::keyClick(f.grid.get(), Qt::Key_F2);
    QTest::keyClicks(f.grid.get(), QStringLiteral("xyz"));
    QTest::keyClick(f.grid.get(), Qt::Key_Tab);
    QCOMPARE(f.query->state(), korvo::Query::State::Browse);
    QCOMPARE(cell.data().toString(), QStringLiteral("Fornecedor 00001"));
}

void TestDataGrid::rightClickShowsItsOwnMenu()
{
    GridFixture f(3);
    f.query->open();
    f.show();
    QMenu menu;
    menu.addAction(QStringLiteral("OK"));
    f.grid->setPopupMenu(&menu);
    bool shown = false;
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.isVisible();
        menu.close();
    });
    const QPoint at = f.grid->visualRect(f.grid->model()->index(0, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.grid->viewport(), &event);
    QVERIFY(shown);
}

// A text its column cannot show whole ends in "…" and shows whole in its
// tooltip; a text that fits has none.
void TestDataGrid::aCutTextShowsWholeInItsTooltip()
{
    GridFixture f(3);
    f.query->open();
    f.show();
    f.grid->setColumnWidth(0, 120);
    f.grid->setColumnWidth(1, 40);
    QCoreApplication::processEvents();
    const auto tipAt = [&](int column) {
        QToolTip::hideText();
        QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
        const QModelIndex cell = f.grid->model()->index(0, column);
        const QPoint at = f.grid->visualRect(cell).center();
        QHelpEvent help(QEvent::ToolTip, at, f.grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(f.grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QVERIFY(f.grid->isCut(f.grid->model()->index(0, 1)));
    QCOMPARE(tipAt(1), QStringLiteral("Fornecedor 00001"));
    QVERIFY(!f.grid->isCut(f.grid->model()->index(0, 0)));
    QCOMPARE(tipAt(0), QString());
    QToolTip::hideText();
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
