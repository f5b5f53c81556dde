// The module's lifecycle in process: load sequence, DBSync, the parameters
// window in both modes, LibExit and unload, through the same C++ entry
// points the shared module's exports forward to.

#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "hostdb/testing/TempHostDb.h"
#include "module/Library.h"
#include "platform/app/Application.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "rumenlink/U_ParametrosRumenlink.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

#include <QApplication>
#include <QTest>

#include <memory>

using korvo::MessageBox;

Q_DECLARE_METATYPE(QList<QVariantList>)

namespace {

QList<QWidget *> parameterWindows()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_ParametrosRumenlink"))
            found << w;
    return found;
}

void addSessionRow(hostdb::TempHostDb &host, const QString &name, const QVariant &value, int order)
{
    host.exec(QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) values (:n, :c, :v)"),
              {{QStringLiteral("n"), name}, {QStringLiteral("c"), value}, {QStringLiteral("v"), order}});
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

    std::unique_ptr<hostdb::TempHostDb> host;

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<hostdb::TempHostDb>(hostdb::TempHostDb::Data::Small);
        MessageBox::clearHistory();
        MessageBox::setAnswerer([](const MessageBox::Shown &) { return QMessageBox::Ok; });
        MessageBox::setDialogRunner(nullptr);
        TF_ParametrosRumenlink::setLocalClock(nullptr);
        rumenlink::libraryLoad();
    }

    void cleanup()
    {
        rumenlink::libraryUnload();
        QVERIFY(!DataModule_Library);
        QVERIFY(!F_PesquisaGlobal5);
        QVERIFY(!F_PesquisaGlobal5Report);
        QVERIFY(parameterWindows().isEmpty());
        host.reset();
    }

    void loadMakesTheModuleObjectsHidden()
    {
        QVERIFY(rumenlink::objectsCreated());
        korvo::Application *app = rumenlink::application();
        QVERIFY(app);
        const QList<QObject *> objects = {F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                          F_PesquisaGlobal5Report, F_Erro, DataModule_Library};
        const QStringList names = {QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                                   QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_PesquisaGlobal5Report"),
                                   QStringLiteral("F_Erro"), QStringLiteral("DataModule_Library")};
        for (int i = 0; i < objects.size(); ++i) {
            QVERIFY(objects.at(i));
            QCOMPARE(objects.at(i)->objectName(), names.at(i));
            QVERIFY(app->owns(objects.at(i)));
            if (auto *w = qobject_cast<QWidget *>(objects.at(i)))
                QVERIFY(!w->isVisible());
        }
        QCOMPARE(app->shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(!DataModule_Library->Database1->isAttached());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    }

    void libExitReleasesInOrderClearingReferencesFirst()
    {
        QStringList order;
        QStringList danglingReferences;
        const auto watch = [&](QObject *object, const QString &name, auto referenceIsSet) {
            connect(object, &QObject::destroyed, this, [&, name, referenceIsSet] {
                order << name;
                if (referenceIsSet())
                    danglingReferences << name;
            });
        };
        watch(F_PesquisaGlobal, QStringLiteral("F_PesquisaGlobal"), [] { return F_PesquisaGlobal != nullptr; });
        watch(F_PesquisaGlobal2, QStringLiteral("F_PesquisaGlobal2"), [] { return F_PesquisaGlobal2 != nullptr; });
        watch(F_PesquisaGlobal5, QStringLiteral("F_PesquisaGlobal5"), [] { return F_PesquisaGlobal5 != nullptr; });
        watch(F_Erro, QStringLiteral("F_Erro"), [] { return F_Erro != nullptr; });
        watch(DataModule_Library, QStringLiteral("DataModule_Library"), [] { return DataModule_Library != nullptr; });

        rumenlink::LibExit();
        QCOMPARE(order, (QStringList{QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                                     QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_Erro"),
                                     QStringLiteral("DataModule_Library")}));
        QVERIFY2(danglingReferences.isEmpty(), qPrintable(danglingReferences.join(u',')));
        QVERIFY(!rumenlink::application()->hasExceptionHook());
        // The multi-select dialog stays until the module unloads.
        QVERIFY(F_PesquisaGlobal5Report);
        QVERIFY(rumenlink::application()->owns(F_PesquisaGlobal5Report));
    }

    void exportsAfterLibExitMakeTheObjectsAgain_data()
    {
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("DBSync, then the window") << false;
        QTest::newRow("the window, then DBSync") << true;
    }

    // The host should not call an export after LibExit; when it does, the
    // released objects are made again instead of being used after release.
    void exportsAfterLibExitMakeTheObjectsAgain()
    {
        QFETCH(bool, windowFirst);
        rumenlink::DBSync(host->driver());
        rumenlink::LibExit();
        QVERIFY(!DataModule_Library);

        host->setClockOffset(0);
        const auto openWindow = [] { rumenlink::Ex_F_ParametrosRumenlink(false); };
        if (windowFirst)
            QVERIFY_THROWS_EXCEPTION(korvo::Error, openWindow());   // not bound yet: no clock to read
        rumenlink::DBSync(host->driver());
        openWindow();
        QVERIFY(DataModule_Library && F_PesquisaGlobal && F_PesquisaGlobal5);
        QVERIFY(DataModule_Library->Database1->isAttached());
        QVERIFY(F_ParametrosRumenlink);
        QVERIFY(F_ParametrosRumenlink->isVisible());
        rumenlink::LibExit();
        QVERIFY(!DataModule_Library);
    }

    void dbSyncTakesTheHandOff_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");   // name, value, n_value
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("language");

        QTest::newRow("language and company, n_value order")
            << QList<QVariantList>{{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2},
                                   {QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1}}
            << QStringList{QStringLiteral("DEFAULT COMPANY=5"), QStringLiteral("LANGUAGE=2")} << 2;
        QTest::newRow("english")
            << QList<QVariantList>{{QStringLiteral("*BDE*SERVER NAME"), QStringLiteral("ORCL"), 1},
                                   {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2}}
            << QStringList{QStringLiteral("SERVER NAME=ORCL"), QStringLiteral("LANGUAGE=3")} << 3;
        QTest::newRow("language not a number")
            << QList<QVariantList>{{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("pt"), 1}}
            << QStringList{QStringLiteral("LANGUAGE=pt")} << 1;
        QTest::newRow("double marker")
            << QList<QVariantList>{{QStringLiteral("*BDE*LANG*BDE*UAGE"), QStringLiteral("3"), 1}}
            << QStringList{QStringLiteral("LANGUAGE=3")} << 3;
        QTest::newRow("names in any case")
            << QList<QVariantList>{{QStringLiteral("*BDE*Language"), QStringLiteral("3"), 1}}
            << QStringList{QStringLiteral("Language=3")} << 3;
        QTest::newRow("no rows") << QList<QVariantList>{} << QStringList{} << 1;
    }

    void dbSyncTakesTheHandOff()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QStringList, params);
        QFETCH(int, language);
        for (const QVariantList &row : rows)
            addSessionRow(*host, row.at(0).toString(), row.at(1), row.at(2).toInt());
        addSessionRow(*host, QStringLiteral("OTHER"), QStringLiteral("kept"), 0);

        rumenlink::DBSync(host->driver());

        korvo::Database *db = DataModule_Library->Database1;
        QVERIFY(db->isAttached());
        QCOMPARE(db->handle(), host->driver());
        QCOMPARE(db->params(), params);
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
        QCOMPARE(host->scalar(QStringLiteral("select count(*) from korvo.korvo_session where name like '*BDE*%'")).toInt(), 0);
        QCOMPARE(host->scalar(QStringLiteral("select count(*) from korvo.korvo_session")).toInt(), 1);

        // Again without rows: an empty list and language 1, no error.
        rumenlink::DBSync(host->driver());
        QVERIFY(db->params().isEmpty());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    }

    void attachedConnectionRunsNoSessionStatements()
    {
        addSessionRow(*host, QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1);
        host->clearStatements();
        rumenlink::DBSync(host->driver());
        rumenlink::Ex_F_ParametrosRumenlink(false);
        QVERIFY(F_ParametrosRumenlink);
        QVERIFY(!DataModule_Library->Database1->param(QStringLiteral("DEFAULT COMPANY")).isEmpty());
        for (const auto &s : host->statements()) {
            QVERIFY2(!s.text.contains(QStringLiteral("SET ROLE"), Qt::CaseInsensitive), qPrintable(s.text));
            QVERIFY2(!s.text.contains(QStringLiteral("SET_NLS_PARAMETERS"), Qt::CaseInsensitive), qPrintable(s.text));
            QVERIFY2(!s.text.contains(QStringLiteral("SET_EMPRESA"), Qt::CaseInsensitive), qPrintable(s.text));
        }
    }

    void failedHandOffKeepsTheConnection()
    {
        addSessionRow(*host, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
        rumenlink::DBSync(host->driver());
        const QStringList before = DataModule_Library->Database1->params();
        try {
            host->exec(QStringLiteral("DROP TABLE korvo.korvo_session"));
        } catch (const std::exception &e) {
            QSKIP("the host database cannot drop the session table here");
        }
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError, rumenlink::DBSync(host->driver()));
        QVERIFY(DataModule_Library->Database1->isAttached());
        QCOMPARE(DataModule_Library->Database1->params(), before);
    }

    void clocks_data()
    {
        QTest::addColumn<qint64>("serverAheadMs");
        QTest::addColumn<bool>("tooFar");
        const qint64 threeHours = 3 * 3600 * 1000;
        QTest::newRow("same time") << qint64(0) << false;
        QTest::newRow("exactly 0.125 day ahead") << threeHours << false;
        QTest::newRow("exactly 0.125 day behind") << -threeHours << false;
        QTest::newRow("a millisecond more ahead") << threeHours + 1 << true;
        QTest::newRow("a millisecond more behind") << -threeHours - 1 << true;
        QTest::newRow("3 h 01 min ahead") << threeHours + 60000 << true;
        QTest::newRow("3 h 01 min behind") << -threeHours - 60000 << true;
        QTest::newRow("a day behind") << qint64(-24) * 3600 * 1000 << true;
    }

    void clocks()
    {
        QFETCH(qint64, serverAheadMs);
        QFETCH(bool, tooFar);
        const QDateTime local(QDate(2024, 6, 30), QTime(23, 0));
        QCOMPARE(TF_ParametrosRumenlink::clocksTooFarApart(local.addMSecs(serverAheadMs), local), tooFar);
    }

    void modalClockCheck_data()
    {
        QTest::addColumn<qint64>("localBehindServerSecs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("local 3 h 01 min behind") << qint64(3 * 3600 + 60) << false;
        QTest::newRow("local 3 h 01 min ahead") << qint64(-3 * 3600 - 60) << false;
        QTest::newRow("local exactly 3 h behind") << qint64(3 * 3600) << true;
        QTest::newRow("same clock") << qint64(0) << true;
    }

    void modalClockCheck()
    {
        QFETCH(qint64, localBehindServerSecs);
        QFETCH(bool, shown);
        rumenlink::DBSync(host->driver());
        // The local clock reads the server's clock again, shifted. It reads
        // after Exibe's server read, so only the rows where a later read
        // cannot cross the limit are here; the pure comparison has the rest.
        host->setClockOffset(0);
        TF_ParametrosRumenlink::setLocalClock([&] {
            QDateTime server = host->scalar(QStringLiteral("select sysdate from dual")).toDateTime();
            return server.addSecs(-localBehindServerSecs);
        });
        int runs = 0;
        QString title;
        bool theReference = false;
        MessageBox::setDialogRunner([&](QDialog *dialog) -> int {
            ++runs;
            title = dialog->windowTitle();
            theReference = F_ParametrosRumenlink == dialog;
            dialog->accept();
            return dialog->result();
        });

        rumenlink::Ex_F_ParametrosRumenlink(true);

        QCOMPARE(runs, shown ? 1 : 0);
        QCOMPARE(theReference, shown);
        if (shown)
            QCOMPARE(title, QStringLiteral("Parâmetros Integração Rumenlink"));
        const auto boxes = MessageBox::history();
        QCOMPARE(boxes.size(), shown ? 0 : 1);
        if (!shown) {
            QCOMPARE(boxes.first().icon, MessageBox::Icon::Warning);
            QCOMPARE(boxes.first().text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        // The modal path leaves no window behind either way.
        QVERIFY(!F_ParametrosRumenlink);
        QVERIFY(parameterWindows().isEmpty());
    }

    void clockFailureLeavesNoWindow_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("modeless") << false;
    }

    // Both modes read the server clock; a failing read leaves the call and
    // no window behind.
    void clockFailureLeavesNoWindow()
    {
        QFETCH(bool, modal);
        rumenlink::DBSync(host->driver());
        DataModule_Library->Database1->close();   // nothing to read the clock on
        DataModule_Library->Database1->setParams({});
        QVERIFY_THROWS_EXCEPTION(korvo::Error, rumenlink::Ex_F_ParametrosRumenlink(modal));
        QVERIFY(parameterWindows().isEmpty());
        QVERIFY(!F_ParametrosRumenlink);
    }

    void modelessWindowsFreeThemselvesWhenClosed()
    {
        rumenlink::DBSync(host->driver());
        host->setClockOffset(5 * 3600);   // no clock check without a modal window
        rumenlink::Ex_F_ParametrosRumenlink(false);
        QPointer<TF_ParametrosRumenlink> first = F_ParametrosRumenlink.data();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(first->size(), QSize(1008, 561));
        QCOMPARE(first->formShowCount(), 1);
        QVERIFY(MessageBox::history().isEmpty());

        rumenlink::Ex_F_ParametrosRumenlink(false);
        QPointer<TF_ParametrosRumenlink> second = F_ParametrosRumenlink.data();
        QVERIFY(second && second != first);
        QCOMPARE(parameterWindows().size(), 2);

        QVERIFY(first->close());
        QTRY_VERIFY(!first);
        QCOMPARE(F_ParametrosRumenlink.data(), second.data());

        rumenlink::Ex_F_ParametrosRumenlink(false);
        QPointer<TF_ParametrosRumenlink> third = F_ParametrosRumenlink.data();

        // LibExit leaves modeless windows alone; unloading takes them all.
        rumenlink::LibExit();
        QVERIFY(second && third);
        QVERIFY(second->isVisible());
        rumenlink::libraryUnload();
        QVERIFY(!second);
        QVERIFY(!third);
        QVERIFY(!F_ParametrosRumenlink);
    }

    void windowFollowsTheLanguage()
    {
        addSessionRow(*host, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
        rumenlink::DBSync(host->driver());
        if (!DataModule_Library->siLangDispatcher_Main->catalogueLoaded())
            QSKIP("built without Qt Linguist tools: no compiled translations");
        rumenlink::Ex_F_ParametrosRumenlink(false);
        QCOMPARE(F_ParametrosRumenlink->windowTitle(), QStringLiteral("Parámetros Integración Rumenlink"));

        addSessionRow(*host, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
        rumenlink::DBSync(host->driver());
        QTRY_COMPARE(F_ParametrosRumenlink->windowTitle(), QStringLiteral("Rumenlink Integration Parameters"));

        rumenlink::DBSync(host->driver());   // no rows: back to Portuguese
        QTRY_COMPARE(F_ParametrosRumenlink->windowTitle(), QStringLiteral("Parâmetros Integração Rumenlink"));
    }

    void closingRunsFormCloseOnEveryPath_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc key") << "escape";
        QTest::newRow("reject") << "reject";
        QTest::newRow("accept") << "accept";
    }

    void closingRunsFormCloseOnEveryPath()
    {
        QFETCH(QString, how);
        rumenlink::DBSync(host->driver());
        rumenlink::Ex_F_ParametrosRumenlink(false);
        QPointer<TF_ParametrosRumenlink> window = F_ParametrosRumenlink.data();
        QVERIFY(window);
        int closesAtFinish = -1;
        connect(window, &QDialog::finished, this, [&] { closesAtFinish = window->formCloseCount(); });

        if (how == QLatin1String("close"))
            window->close();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else if (how == QLatin1String("reject"))
            window->reject();
        else
            window->accept();

        QCOMPARE(closesAtFinish, 1);   // once, before the window is done
        QTRY_VERIFY(!window);          // and then it frees itself
    }
};

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
