// The built module as the host uses it: dlopen, DBSync with the host's
// driver, the window, LibExit, dlclose.

#include "ModuleLoader.h"
#include "hostdb/testing/TempHostDb.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QComboBox>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

const QString Portuguese = QStringLiteral("Parâmetros Integração Rumenlink");

QWidget *parameterWindow()
{
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_ParametrosRumenlink"))
            found = w;
    return found;
}

void addSessionRow(hostdb::TempHostDb &host, const QString &name, const QString &value, int order)
{
    host.exec(QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) values (:n, :c, :v)"),
              {{QStringLiteral("n"), name}, {QStringLiteral("c"), value}, {QStringLiteral("v"), order}});
}

// Acts, once, on whatever the module puts on screen modally: a warning box
// (its text is kept, OK pressed) or the parameters window (closed).
struct ModalAnswerer
{
    QString boxText;
    bool windowShown = false;
    bool windowWasModal = false;
    QTimer timer;

    ModalAnswerer()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->button(QMessageBox::Ok)->click();
                timer.stop();
            } else if (QWidget *w = parameterWindow(); w && w->isVisible()) {
                windowShown = true;
                windowWasModal = w->isModal();
                w->close();
                timer.stop();
            }
        });
        timer.start();
    }
};

} // namespace

class TestHostModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<hostdb::TempHostDb> host;
    ModuleLoader module;

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<hostdb::TempHostDb>(hostdb::TempHostDb::Data::Small);
        const QString error = module.load();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanup()
    {
        if (module.handle)
            module.LibExit();
        QVERIFY(module.unload());
        QVERIFY(!parameterWindow());
        host.reset();
    }

    void onlyTheThreeExportsAreVisible()
    {
        const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
        if (nm.isEmpty())
            QSKIP("nm is not installed");
        QProcess process;
        process.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromLocal8Bit(ModuleLoader::path())});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QStringList symbols;
        for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            symbols << line.section(u' ', -1);
        symbols.sort();
        QCOMPARE(symbols, (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_ParametrosRumenlink"),
                                       QStringLiteral("LibExit")}));
    }

    // The search dialogs are made while the library loads: their lists of
    // comparisons must be there all the same.
    void searchDialogsMadeAtLoadOfferTheirComparisons()
    {
        QStringList counts;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("F_PesquisaGlobal5")
                && w->objectName() != QLatin1String("F_PesquisaGlobal5Report")
                && w->objectName() != QLatin1String("F_PesquisaGlobal2"))
                continue;
            auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboBox2"));
            QVERIFY(combo);
            counts << w->objectName() + u'=' + QString::number(combo->count());
        }
        counts.sort();
        QCOMPARE(counts, (QStringList{QStringLiteral("F_PesquisaGlobal2=9"), QStringLiteral("F_PesquisaGlobal5=9"),
                                      QStringLiteral("F_PesquisaGlobal5Report=9")}));
    }

    void handOffLanguageAndModelessWindow()
    {
        addSessionRow(*host, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2);
        addSessionRow(*host, QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1);
        addSessionRow(*host, QStringLiteral("HOST ROW"), QStringLiteral("kept"), 3);
        host->clearStatements();

        module.DBSync(0, host->driver(), 0);
        QCOMPARE(host->scalar(QStringLiteral("select count(*) from korvo.korvo_session")).toInt(), 1);
        QCOMPARE(host->scalar(QStringLiteral("select name from korvo.korvo_session")).toString(), QStringLiteral("HOST ROW"));

        module.Ex_F_ParametrosRumenlink(0, 0);   // modeless: returns at once
        QWidget *window = parameterWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        if (KORVO_TRANSLATIONS)
            QCOMPARE(window->windowTitle(), QStringLiteral("Parámetros Integración Rumenlink"));

        // The shared connection never runs the own login's statements.
        for (const auto &s : host->statements()) {
            QVERIFY2(!s.text.contains(QStringLiteral("SET ROLE"), Qt::CaseInsensitive), qPrintable(s.text));
            QVERIFY2(!s.text.contains(QStringLiteral("SET_NLS_PARAMETERS"), Qt::CaseInsensitive), qPrintable(s.text));
            QVERIFY2(!s.text.contains(QStringLiteral("SET_EMPRESA"), Qt::CaseInsensitive), qPrintable(s.text));
        }

        // A second DBSync finds no rows: back to language 1.
        module.DBSync(0, host->driver(), 0);
        QTRY_COMPARE(window->windowTitle(), Portuguese);

        // LibExit leaves the modeless window; unloading takes it (cleanup).
        module.LibExit();
        QVERIFY(parameterWindow());
    }

    void modalClockCheck_data()
    {
        QTest::addColumn<int>("serverAheadSecs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("server 3 h 01 min ahead") << 3 * 3600 + 60 << false;
        QTest::newRow("server 3 h 01 min behind") << -(3 * 3600 + 60) << false;
        QTest::newRow("server exactly 0.125 day ahead") << 3 * 3600 << true;
        QTest::newRow("same clock") << 0 << true;
    }

    void modalClockCheck()
    {
        QFETCH(int, serverAheadSecs);
        QFETCH(bool, shown);
        module.DBSync(0, host->driver(), 0);
        host->setClockOffset(serverAheadSecs);

        ModalAnswerer answerer;
        module.Ex_F_ParametrosRumenlink(0, 1);

        QCOMPARE(answerer.windowShown, shown);
        QCOMPARE(answerer.windowWasModal, shown);
        QCOMPARE(answerer.boxText,
                 shown ? QString() : QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        QVERIFY(!parameterWindow());   // modal leaves no window

        // The same clocks, modeless: no comparison, the window shows.
        module.Ex_F_ParametrosRumenlink(0, 0);
        QVERIFY(parameterWindow() && parameterWindow()->isVisible());
    }

    void reloadingStartsAfresh()
    {
        addSessionRow(*host, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
        module.DBSync(0, host->driver(), 0);
        module.LibExit();
        QVERIFY(module.unload());

        QVERIFY(module.load().isEmpty());
        // Without DBSync the server clock cannot be read: the call fails and
        // leaves no window.
        QVERIFY_THROWS_EXCEPTION(std::exception, module.Ex_F_ParametrosRumenlink(0, 0));
        QVERIFY(!parameterWindow());
        module.DBSync(0, host->driver(), 0);   // the rows were taken: language 1 again
        module.Ex_F_ParametrosRumenlink(0, 0);
        QVERIFY(parameterWindow());
        QCOMPARE(parameterWindow()->windowTitle(), Portuguese);
    }
};

QTEST_MAIN(TestHostModule)
#include "tst_hostmodule.moc"
