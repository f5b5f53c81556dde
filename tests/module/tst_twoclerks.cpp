// Two clerks on one database, as a site has them: two host sessions, each
// with the module loaded and its own connection, each with the parameters
// window open; and a third session that holds the database busy. Every step
// compares the whole host tables with what should have been written.

#include "ClerkDay.h"
#include "ModuleLoader.h"
#include "hostdb/testing/TempHostDb.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlDriver>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

using namespace clerkday;
using namespace Qt::StringLiterals;

namespace {

const QString raca = u"korvo_pec.raca"_s;
const QString parametros = u"korvo_pec.parametro_ordem_compra_gado"_s;

// One host session: the module, its connection, its window.
struct Clerk
{
    ModuleLoader module;
    QSqlDatabase connection;
    QPointer<QWidget> window;

    template<typename T>
    T *find(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }

    // On top with the keys, and no box or dialog over it.
    bool ready() const
    {
        if (!window || !window->isVisible() || QApplication::activeModalWidget())
            return false;
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            return false;
        }
        return true;
    }

    bool readyOn(int tab) const
    {
        return ready() && find<QTabWidget>(u"PageControl1"_s)->currentIndex() == tab;
    }

    void clickTab(int index) const
    {
        QTabBar *bar = find<QTabWidget>(u"PageControl1"_s)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Types into the Rumenlink cell of a breed row (0-based) and leaves the
    // row downwards, which saves it.
    void linkBreed(int row, const QString &code) const
    {
        auto *grid = find<QTableView>(u"cxGridRacaDBTV"_s);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, 0));   // a click on the host code: still the code cell
        typeText(code);
        press(Qt::Key_Down);
    }

    QString shownBreedCode(int row) const
    {
        QAbstractItemModel *model = find<QTableView>(u"cxGridRacaDBTV"_s)->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == u"Rumenlink"_s)
                return model->index(row, c).data().toString();
        return u"<no Rumenlink column>"_s;
    }

    void typeSupplier(const QString &code) const
    {
        auto *box = find<QLineEdit>(u"DbeditFornecedor"_s);
        box->setFocus();
        box->selectAll();
        typeText(code);
    }

    QString supplierShown() const { return find<QLineEdit>(u"DbeditFornecedor"_s)->text(); }

    void close() const { QTest::mouseClick(find<QToolButton>(u"B_Sair"_s), Qt::LeftButton); }

    bool closed() const { return !window || !window->isVisible(); }
};

QString shownError()
{
    QWidget *modal = QApplication::activeModalWidget();
    auto *memo = modal ? modal->findChild<QPlainTextEdit *>(u"Memo1"_s) : nullptr;
    return memo ? memo->toPlainText() : QString();
}

bool errorShown()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == u"F_Erro"_s && QApplication::activeWindow() == modal;
}

void closeError()
{
    QTest::mouseClick(QApplication::activeModalWidget()->findChild<QToolButton *>(u"SpeedButton1"_s), Qt::LeftButton);
}

} // namespace

class TestTwoClerks : public QObject
{
    Q_OBJECT

    std::unique_ptr<hostdb::TempHostDb> host;
    QTemporaryDir copies;
    Clerk p, q;

    // A second copy of the module is a second session's module.
    void start(Clerk &clerk, const QString &name)
    {
        const QString copy = copies.filePath(name + u".so"_s);
        if (!QFile::exists(copy))
            QVERIFY(QFile::copy(QString::fromLocal8Bit(ModuleLoader::path()), copy));
        const QString error = clerk.module.load(copy);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const hostdb::Credentials c = host->credentials();
        clerk.connection = host->openConnection(name, c.userName, c.password);
        QVERIFY(clerk.connection.isOpen());
        // A busy database answers within a moment here, not after the
        // site's ten seconds.
        sqlite3_busy_timeout(static_cast<sqlite3 *>(clerk.connection.driver()->handle().value<void *>()), 100);
        clerk.module.DBSync(0, clerk.connection.driver(), 0);
        const QWidgetList before = QApplication::topLevelWidgets();
        clerk.module.Ex_F_ParametrosRumenlink(0, 0);   // modeless: both windows stay open
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == u"F_ParametrosRumenlink"_s && top->isVisible() && !before.contains(top))
                clerk.window = top;
        QVERIFY(clerk.window);
        QVERIFY(QTest::qWaitForWindowExposed(clerk.window));
    }

    void play(Day &day)
    {
        day.start();
        QVERIFY2(QTest::qWaitFor([&] { return day.finished() || !day.failures().isEmpty(); }, 60000),
                 "the day did not end");
        QVERIFY2(day.failures().isEmpty(), qPrintable(day.failures().join(u'\n')));
        day.compare(u"the day's end"_s);
        QVERIFY2(day.failures().isEmpty(), qPrintable(day.failures().join(u'\n')));
    }

    QVariant traceKey(const QString &code)
    {
        return host->scalar(u"select id_tb_raca from korvo_pec.tb_raca where codigo = :c"_s, {{u"c"_s, code}});
    }

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<hostdb::TempHostDb>(hostdb::TempHostDb::Data::Small);
        start(p, u"clerk_p"_s);
        start(q, u"clerk_q"_s);
    }

    void cleanup()
    {
        for (Clerk *clerk : {&q, &p}) {
            if (clerk->window)
                delete clerk->window.data();
            if (clerk->module.handle)
                clerk->module.LibExit();
            clerk->module.unload();
            clerk->connection = QSqlDatabase();
        }
        host.reset();
    }

    // P links row 03 and saves it; Q, which read row 03 before, types
    // another code on it: Q is told which row and what it now holds, and
    // either keeps the stored link (the row shows it) or writes its own.
    void aLinkChangedByAnotherClerk_data()
    {
        QTest::addColumn<bool>("writeMine");
        QTest::newRow("keep the stored link") << false;
        QTest::newRow("write mine") << true;
    }

    void aLinkChangedByAnotherClerk()
    {
        QFETCH(bool, writeMine);
        Day day(*host);
        day.add(u"both on the breed tab"_s, [&] { return p.ready(); }, [&] {
            p.clickTab(1);
        });
        day.add(u"Q on the breed tab too"_s, [&] { return q.ready(); }, [&] { q.clickTab(1); });
        day.add(u"P links row 03 and leaves it"_s, [&] { return p.readyOn(1); }, [&] {
            p.linkBreed(2, u"SEN"_s);
            day.expect(raca, u"id_raca"_s, 3, u"id_tb_raca"_s, traceKey(u"SEN"_s));
            day.compare(u"P's link"_s);
        });
        day.add(u"Q types another code (lower case) on the row it read before"_s, [&] { return q.readyOn(1); }, [&] {
            day.check(q.shownBreedCode(2).isEmpty(), u"Q still shows what it read: "_s + q.shownBreedCode(2));
            q.linkBreed(2, u"ang"_s);
        });
        day.add(u"Q is told which row and what it holds now"_s, [] { return activeBox() != nullptr; }, [&] {
            const QString text = activeBox()->text();
            day.check(text.contains(u"03 - Brahman"_s), text);
            day.check(text.contains(u"SEN - Senepol"_s), text);
            day.check(text.contains(u"ANG - Angus"_s), u"the code typed in lower case, in its stored form: "_s + text);
            day.compare(u"while Q decides"_s);
            activeBox()->button(writeMine ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        day.add(u"the row as decided"_s, [&] { return q.readyOn(1); }, [&] {
            if (writeMine)
                day.expect(raca, u"id_raca"_s, 3, u"id_tb_raca"_s, traceKey(u"ANG"_s));
            day.compare(u"Q's answer"_s);
            day.check(q.shownBreedCode(2) == (writeMine ? u"ANG"_s : u"SEN"_s), q.shownBreedCode(2));
            q.close();
        });
        day.add(u"Q closes without a question; then P"_s, [&] { return q.closed() && p.ready(); }, [&] {
            day.compare(u"Q closed"_s);
            p.close();
        });
        day.add(u"P closes; nothing more is written"_s, [&] { return p.closed(); }, [&] { day.compare(u"P closed"_s); });
        play(day);
    }

    // The supplier: written on close only by the window that changed it,
    // and never over a newer choice unseen.
    void theSupplierOfTwoClerks_data()
    {
        QTest::addColumn<QString>("pChooses");   // empty: P leaves the supplier alone
        QTest::addColumn<bool>("writeMine");
        QTest::addColumn<int>("stored");         // at the end
        QTest::newRow("a window that never touched it writes nothing") << QString() << false << 1005;
        QTest::newRow("a newer choice, kept") << u"1001"_s << false << 1005;
        QTest::newRow("a newer choice, overwritten by the clerk's decision") << u"1001"_s << true << 1001;
    }

    void theSupplierOfTwoClerks()
    {
        QFETCH(QString, pChooses);
        QFETCH(bool, writeMine);
        QFETCH(int, stored);
        Day day(*host);
        day.add(u"Q chooses 1005 and closes"_s, [&] { return q.ready(); }, [&] {
            q.clickTab(7);
            q.typeSupplier(u"1005"_s);
            press(Qt::Key_Tab);
            q.close();
        });
        day.add(u"saved by Q"_s, [&] { return q.closed() && p.ready(); }, [&] {
            day.expect(parametros, QString(), {}, u"niceplanet_fornecedor"_s, 1005);
            day.compare(u"Q's close"_s);
            p.clickTab(7);
            if (!pChooses.isEmpty()) {
                p.typeSupplier(pChooses);
                press(Qt::Key_Tab);
            }
            p.close();
        });
        if (!pChooses.isEmpty()) {
            day.add(u"P is told of Q's choice"_s, [] { return activeBox() != nullptr; }, [&] {
                const QString text = activeBox()->text();
                day.check(text.contains(u"1005 - Transportadora Rodobov Ltda"_s), text);
                day.check(text.contains(u"1001 - Agropecuária Boa Vista Ltda"_s), text);
                activeBox()->button(writeMine ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        }
        day.add(u"P closed"_s, [&] { return p.closed(); }, [&] {
            day.expect(parametros, QString(), {}, u"niceplanet_fornecedor"_s, stored);
            day.compare(u"P's close"_s);
        });
        play(day);
    }

    // One clerk's supplier box: an unknown code refused in words, Esc
    // undoing typing before it closes anything.
    void aSupplierTypedAndUndone()
    {
        Day day(*host);
        day.add(u"an unknown supplier"_s, [&] { return p.ready(); }, [&] {
            p.clickTab(7);
            p.typeSupplier(u"99999"_s);
            press(Qt::Key_Tab);
        });
        day.add(u"refused in words"_s, errorShown, [&] {
            day.check(shownError().contains(u"Fornecedor 99999 não localizado"_s), shownError());
            closeError();
        });
        day.add(u"the typing stays; a close stops at it again"_s, [&] { return p.readyOn(7); }, [&] {
            day.check(p.supplierShown() == u"99999"_s, p.supplierShown());
            p.close();
        });
        day.add(u"refused again"_s, errorShown, [&] { closeError(); });
        day.add(u"Esc puts the stored supplier back"_s, [&] { return p.readyOn(7); }, [&] {
            day.check(!p.closed(), u"the window closed"_s);
            p.find<QLineEdit>(u"DbeditFornecedor"_s)->setFocus();
            press(Qt::Key_Escape);
            day.check(p.supplierShown() == u"1003"_s, p.supplierShown());
            day.check(!p.closed(), u"Esc with typing closed the window"_s);
            day.compare(u"after Esc"_s);
            p.typeSupplier(u"1005"_s);
            press(Qt::Key_Escape);
            day.check(p.supplierShown() == u"1003"_s, p.supplierShown());
            press(Qt::Key_Escape);   // nothing to undo: the window's Esc
        });
        day.add(u"closed, nothing written"_s, [&] { return p.closed(); }, [&] { day.compare(u"the close"_s); });
        play(day);
    }

    // A database another session holds busy: the link and the supplier are
    // kept, the clerk is told in words, and the next try writes them.
    void aBusyDatabase()
    {
        QSqlDatabase other = host->database();
        Day day(*host);
        day.add(u"the other session takes the write lock; P links and chooses"_s,
                [&] { return p.ready(); }, [&] {
            QVERIFY(other.transaction());
            p.clickTab(1);
        });
        day.add(u"P links row 03"_s, [&] { return p.readyOn(1); }, [&] { p.linkBreed(2, u"SEN"_s); });
        day.add(u"the link is refused as busy, its row named"_s, errorShown, [&] {
            day.check(shownError().contains(u"ocupado"_s), shownError());
            day.check(shownError().contains(u"03 - Brahman"_s), shownError());
            closeError();
        });
        day.add(u"P chooses a supplier and closes"_s, [&] { return p.readyOn(1); }, [&] {
            p.clickTab(7);
        });
        day.add(u"the supplier"_s, [&] { return p.readyOn(7); }, [&] {
            p.typeSupplier(u"1005"_s);
            press(Qt::Key_Tab);
            p.close();
        });
        day.add(u"busy, said in words"_s, errorShown, [&] {
            day.check(shownError().contains(u"ocupado"_s), shownError());
            closeError();
        });
        day.add(u"the close question names both"_s, [] { return activeBox() != nullptr; }, [&] {
            const QString text = activeBox()->text();
            day.check(text.contains(u"03 - Brahman"_s), text);
            day.check(text.contains(u"1005 - Transportadora Rodobov Ltda"_s), text);
            day.compare(u"nothing written while busy"_s);
            activeBox()->button(QMessageBox::No)->click();
        });
        day.add(u"the lock goes; close again"_s, [&] { return p.ready(); }, [&] {
            QVERIFY(other.rollback());
            p.close();
        });
        day.add(u"both written, the window closed"_s, [&] { return p.closed(); }, [&] {
            day.expect(raca, u"id_raca"_s, 3, u"id_tb_raca"_s, traceKey(u"SEN"_s));
            day.expect(parametros, QString(), {}, u"niceplanet_fornecedor"_s, 1005);
            day.compare(u"the second close"_s);
        });
        play(day);
    }
};

QTEST_MAIN(TestTwoClerks)
#include "tst_twoclerks.moc"
