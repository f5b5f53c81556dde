// The editable table view over a query, as a grid: which columns show, in
// which order and under which captions, and that rows are read as the view
// needs them whichever fields it leaves out. Editing through it is tested
// with the windows that use it. Runs on Qt's own SQLite driver.

#include "SupplierDatabase.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The suppliers read with the row key first, as the windows read theirs;
// the view describes the name and the code.
struct ViewFixture : SupplierDatabase
{
    std::unique_ptr<korvo::Query> query;
    std::unique_ptr<korvo::GridTableView> view;

    explicit ViewFixture(int rows)
        : SupplierDatabase(rows)
    {
        query = std::make_unique<korvo::Query>();
        query->setDatabaseName(u"Data_Base"_s);
        query->setSqlText(u"select rowid_ \"ROWID\", codigo, razao from fornecedor order by codigo"_s);
        view = std::make_unique<korvo::GridTableView>();
        view->addColumn(u"colNome"_s, u"RAZAO"_s, u"Nome"_s)->width = 200;
        view->addColumn(u"colCodigo"_s, u"CODIGO"_s, u"Código"_s)->width = 60;
        view->resize(400, 300);
        view->setQuery(query.get());
    }

    ~ViewFixture()
    {
        view.reset();
        query.reset();
    }

    void show()
    {
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
    }

    QStringList shownCaptions() const
    {
        QStringList captions;
        const QHeaderView *titles = view->horizontalHeader();
        for (int visual = 0; visual < titles->count(); ++visual) {
            const int logical = titles->logicalIndex(visual);
            if (!titles->isSectionHidden(logical))
                captions << view->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return captions;
    }
};

} // namespace

class TestGridTableView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describedColumnsShowInTheirOrderAndStaySo();
    void rowsAreReadAsTheViewNeedsThem();

private:
    korvo::Application m_app;
};

// Only the described columns, in the order described, under their
// captions; one the window hides stays hidden through a resize and a
// reopen, and keeps its place for when it shows again.
void TestGridTableView::describedColumnsShowInTheirOrderAndStaySo()
{
    ViewFixture f(5);
    f.query->open();
    f.show();
    QCOMPARE(f.shownCaptions(), (QStringList{u"Nome"_s, u"Código"_s}));

    f.view->setColumnVisible(f.view->fieldColumn(u"RAZAO"_s), false);
    QCOMPARE(f.shownCaptions(), QStringList{u"Código"_s});
    f.view->resize(500, 300);
    QCoreApplication::processEvents();
    f.query->close();
    f.query->open();
    QCOMPARE(f.shownCaptions(), QStringList{u"Código"_s});
    QVERIFY(!f.view->isColumnVisible(f.view->fieldColumn(u"RAZAO"_s)));

    f.view->setColumnVisible(f.view->fieldColumn(u"RAZAO"_s), true);
    QCOMPARE(f.shownCaptions(), (QStringList{u"Nome"_s, u"Código"_s}));
}

// The row key the view leaves out is the first field: the rows that fit are
// read when the view shows, not before, and the rest as it scrolls.
void TestGridTableView::rowsAreReadAsTheViewNeedsThem()
{
    const int total = 5000;
    ViewFixture f(total);
    f.query->open();
    const int beforeShown = f.query->fetchedCount();
    f.show();
    const int rowHeight = f.view->verticalHeader()->defaultSectionSize();
    const int fitting = f.view->viewport()->height() / rowHeight;
    const int shown = f.query->fetchedCount();
    QVERIFY2(beforeShown < fitting, qPrintable(QString::number(beforeShown)));
    QVERIFY2(shown >= fitting && fitting >= 5, qPrintable(u"%1 of %2"_s.arg(shown).arg(fitting)));
    QVERIFY2(shown < total, qPrintable(QString::number(shown)));

    f.view->scrollToBottom();
    QCoreApplication::processEvents();
    QVERIFY(f.query->fetchedCount() > shown);
}

QTEST_MAIN(TestGridTableView)
#include "tst_gridtableview.moc"
