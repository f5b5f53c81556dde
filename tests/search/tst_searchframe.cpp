// What the four search dialogs share: the strip's buttons perform the list
// menu's commands, so a button, its menu entry and its key are one command.

#include "SearchHarness.h"

#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

using korvo::search::SearchDialog;
using namespace Qt::StringLiterals;

class TestSearchFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { h = std::make_unique<SearchHarness>(); }
    void cleanup() { h.reset(); }

    void buttonsAndKeysAreTheMenusCommands_data();
    void buttonsAndKeysAreTheMenusCommands();

private:
    std::unique_ptr<SearchHarness> h;
};

void TestSearchFrame::buttonsAndKeysAreTheMenusCommands_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("global") << u"5"_s;
    QTest::newRow("multi-select") << u"5Report"_s;
    QTest::newRow("earlier") << u"2"_s;
    QTest::newRow("oldest") << u"1"_s;
}

// A command taken away from the menu is gone from its button and its key
// too; given back, the button runs the menu's entry.
void TestSearchFrame::buttonsAndKeysAreTheMenusCommands()
{
    QFETCH(QString, dialog);
    std::unique_ptr<SearchDialog> shown;
    std::function<void()> open;
    if (dialog == u"5") {
        auto *d = new TF_PesquisaGlobal5;
        open = [d] { d->Open(supplierSql, 1, 2, 3, pgWordSearch); };
        shown.reset(d);
    } else if (dialog == u"5Report") {
        auto *d = new TF_PesquisaGlobal5Report;
        open = [d] {
            d->parametrosPesquisa.Sql = supplierSql;
            d->Open();
        };
        shown.reset(d);
    } else if (dialog == u"2") {
        auto *d = new TF_PesquisaGlobal2;
        open = [d] { d->Open(supplierSql, 1, 2, 1, TF_PesquisaGlobal2::pgWordSearch); };
        shown.reset(d);
    } else {
        auto *d = new TF_PesquisaGlobal;
        open = [d] {
            d->Query->setSqlText(supplierSql);
            d->Open();
        };
        shown.reset(d);
    }
    SearchDialog *d = shown.get();
    QSignalSpy confirmed(d->OK1, &QAction::triggered);
    QStringList captions;
    bool buttonWhileOff = true;
    bool openAfterEnter = false;
    h->answerWith([&](QDialog *) {
        captions = {d->B_OK->text(), d->OK1->text(), d->B_Cancela->text(), d->Cancela1->text()};
        d->grid()->setFocus();
        d->OK1->setEnabled(false);
        buttonWhileOff = d->B_OK->isEnabled();
        SearchHarness::key(Qt::Key_Return);   // the disabled entry swallows it
        openAfterEnter = d->isVisible();
        d->OK1->setEnabled(true);
        d->B_OK->click();
    });
    open();

    // The button's words and the menu's for the same command.
    QCOMPARE(captions, (QStringList{u"&OK"_s, u"OK"_s, u"&Cancela"_s, u"Cancela"_s}));
    QVERIFY(!buttonWhileOff);
    QVERIFY(openAfterEnter);
    QCOMPARE(confirmed.count(), 1);
    QVERIFY(!h->stillOpen);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'\n')));
}

QTEST_MAIN(TestSearchFrame)
#include "tst_searchframe.moc"
