// Re-sorting a list window's main query by a column title: the anchor
// rewrites as rows of (lines before, column, lines after), then title
// clicks on a real list.

#include "FrameworkHarness.h"
#include "tests/PaintCounter.h"

#include "framework/SqlListWindow.h"
#include "framework/TitleSort.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using korvo::framework::SortOrder;

namespace {

void clickTitle(korvo::DataGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QList<QVariant> column(korvo::Query *query, int index)
{
    QList<QVariant> values;
    for (bool more = query->first(); more; more = query->next())
        values << query->value(index);
    return values;
}

} // namespace

class TestTitleSort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewrite_data();
    void rewrite();
    void direction_data();
    void direction();
    void titleClicksSortTheList();
    void quotedFieldName();
    void ownOrderByIsRejected();
    void aClickRepaintsTheRowsOnceInTheSameLayout_data();
    void aClickRepaintsTheRowsOnceInTheSameLayout();
};

void TestTitleSort::rewrite_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QStringList>("after");

    const QString sel = u"select a, b from t"_s;
    const QString where = u"/* Clausula WHERE */"_s;
    const QString order = u"/* Clausula ORDER BY */"_s;
    QTest::newRow("no anchors: both appended")
        << QStringList{sel} << u"A"_s << QString() << QStringList{sel, where, order, u"ORDER BY \"A\""_s};
    QTest::newRow("both anchors, no sort yet")
        << QStringList{sel, where, order} << u"B"_s << QString() << QStringList{sel, where, order, u"ORDER BY \"B\""_s};
    QTest::newRow("second click replaces the sort")
        << QStringList{sel, where, u"WHERE  \"A\" = 1"_s, order, u"ORDER BY \"A\""_s} << u"B"_s << QString()
        << QStringList{sel, where, u"WHERE  \"A\" = 1"_s, order, u"ORDER BY \"B\""_s};
    QTest::newRow("sort of several lines all replaced")
        << QStringList{sel, where, order, u"ORDER BY"_s, u"\"A\","_s, u"\"B\""_s} << u"B"_s << u"DESC"_s
        << QStringList{sel, where, order, u"ORDER BY \"B\" DESC"_s};
    QTest::newRow("last ORDER BY anchor counts")
        << QStringList{sel, order, where, order, u"ORDER BY \"A\""_s} << u"A"_s << u"ASC"_s
        << QStringList{sel, order, where, order, u"ORDER BY \"A\" ASC"_s};
    QTest::newRow("anchor on the first line counts as none")
        << QStringList{order, sel, where} << u"A"_s << QString()
        << QStringList{order, sel, where, order, u"ORDER BY \"A\""_s};
    QTest::newRow("WHERE anchor inside a line counts")
        << QStringList{sel + u" "_s + where} << u"A"_s << QString()
        << QStringList{sel + u" "_s + where, order, u"ORDER BY \"A\""_s};
    QTest::newRow("double quote in the name doubled")
        << QStringList{sel, where, order} << u"Nome \"X\""_s << QString()
        << QStringList{sel, where, order, u"ORDER BY \"Nome \"\"X\"\"\""_s};
    QTest::newRow("own ORDER BY kept: a second one follows")
        << QStringList{sel, u"order by a"_s} << u"B"_s << QString()
        << QStringList{sel, u"order by a"_s, where, order, u"ORDER BY \"B\""_s};
}

void TestTitleSort::rewrite()
{
    QFETCH(QStringList, before);
    QFETCH(QString, field);
    QFETCH(QString, direction);
    QFETCH(QStringList, after);
    QCOMPARE(korvo::framework::sortedLines(before, field, direction), after);
}

void TestTitleSort::direction_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("next");
    QTest::newRow("ascending") << int(SortOrder::Ascending) << u"DESC"_s;
    QTest::newRow("descending") << int(SortOrder::Descending) << u"ASC"_s;
    QTest::newRow("none") << int(SortOrder::None) << u"ASC"_s;
}

void TestTitleSort::direction()
{
    QFETCH(int, current);
    QFETCH(QString, next);
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(u"select f.codigo_fornecedor codigo from korvo_mat.fornecedor f"_s);
    w.CliqueTituloCxGrid(w.MainTable, u"CODIGO"_s, SortOrder(current));
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    QCOMPARE(w.MainTable->sql().constLast(), u"ORDER BY \"CODIGO\" "_s + next);
    const QList<QVariant> codes = column(w.MainTable, 0);
    QCOMPARE(codes.size(), 5);
    QCOMPARE(codes.constFirst().toInt(), next == u"ASC" ? 1001 : 1005);
}

void TestTitleSort::titleClicksSortTheList()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(u"select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                   "from korvo_mat.fornecedor f"_s);
    QVERIFY(FrameworkHarness::showActive(&w));
    clickTitle(w.DBGrid1, 1);
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    QVERIFY(w.MainTable->isActive());
    QStringList names;
    for (const QVariant &v : column(w.MainTable, 1))
        names << v.toString();
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    QCOMPARE(names.size(), 5);

    // The data-grid sort is always ascending; a second click replaces it.
    clickTitle(w.DBGrid1, 0);
    clickTitle(w.DBGrid1, 0);
    const QStringList sql = w.MainTable->sql();
    QCOMPARE(sql.filter(u"ORDER BY"_s).size(), 2);   // the anchor and one sort line
    QCOMPARE(sql.constLast(), u"ORDER BY \"Código\""_s);
    QCOMPARE(column(w.MainTable, 0).constFirst().toInt(), 1001);
    QVERIFY(w.B_Print->isEnabled());   // reopened: the rules ran again
}

void TestTitleSort::quotedFieldName()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(u"select f.razao_social \"Razão \"\"Social\"\"\" from korvo_mat.fornecedor f"_s);
    w.FormShow();
    QCOMPARE(w.DBGrid1->fieldName(0), u"Razão \"Social\""_s);
    w.CliqueTitulo(w.DBGrid1, 0);
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    QVERIFY(w.MainTable->isActive());
    QCOMPARE(column(w.MainTable, 0).constFirst().toString(), u"Agropecuária Boa Vista Ltda"_s);
}

void TestTitleSort::ownOrderByIsRejected()
{
    FrameworkHarness h;
    TF_ListaSQL w;
    w.MainTable->setSqlText(u"select f.codigo_fornecedor codigo from korvo_mat.fornecedor f order by 1"_s);
    QVERIFY(FrameworkHarness::showActive(&w));
    QVERIFY(h.errors.isEmpty());
    clickTitle(w.DBGrid1, 0);
    // The database rejects the second ORDER BY: the error reaches the hook
    // and the query stays closed with the rewritten statement.
    QCOMPARE(h.errors.size(), 1);
    QVERIFY(!w.MainTable->isActive());
    QCOMPARE(w.MainTable->sql().constLast(), u"ORDER BY \"CODIGO\""_s);
}

void TestTitleSort::aClickRepaintsTheRowsOnceInTheSameLayout_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("rows that fit") << u"korvo_mat.fornecedor f"_s;
    // 625 rows: a scroll bar, and more rows than the grid reads at first.
    QTest::newRow("rows past the grid")
        << u"korvo_mat.fornecedor f, korvo_mat.fornecedor g, korvo_mat.fornecedor h, korvo_mat.fornecedor i"_s;
}

void TestTitleSort::aClickRepaintsTheRowsOnceInTheSameLayout()
{
    QFETCH(QString, from);
    FrameworkHarness h;
    TF_ListaSQL w;
    w.setStatement(u"select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", "
                   "f.nome_fantasia \"Nome Fantasia\" from "_s + from);
    QVERIFY(FrameworkHarness::showActive(&w));
    korvo::DataGrid *grid = w.DBGrid1;
    QHeaderView *titles = grid->horizontalHeader();
    titles->resizeSection(0, 111);   // the user's width
    titles->resizeSection(1, 222);
    grid->setCurrentIndex(grid->model()->index(3, 2));
    QTest::qWait(20);
    QList<int> widths;
    for (int c = 0; c < titles->count(); ++c)
        widths << titles->sectionSize(c);

    PaintCounter painted({grid->viewport(), titles->viewport(), grid->verticalHeader()->viewport()});
    clickTitle(grid, 1);
    QTest::qWait(20);   // the zero timers of the view's layout too
    QVERIFY2(h.errors.isEmpty(), qPrintable(h.errors.join(u'\n')));
    QCOMPARE(w.MainTable->sql().constLast(), u"ORDER BY \"Razão Social\""_s);

    // The new order shows in one paint; the columns stay as the user left
    // them, the last one still filling the grid.
    QCOMPARE(painted.paints(grid->viewport()), 1);
    QCOMPARE(painted.paints(titles->viewport()), 1);
    QCOMPARE(painted.paints(grid->verticalHeader()->viewport()), 1);
    for (int c = 0; c < titles->count(); ++c)
        QCOMPARE(titles->sectionSize(c), widths.at(c));

    // The cursor is on the first row of the new order, in the same column,
    // and the indicator shows it.
    QCOMPARE(w.MainTable->row(), 0);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentIndex().column(), 2);
    QCOMPARE(grid->currentIndex().data().toString(), w.MainTable->value(2).toString());
}

QTEST_MAIN(TestTitleSort)
#include "tst_titlesort.moc"
