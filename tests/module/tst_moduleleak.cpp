// Loads and unloads the module fifty times in one process, through a whole
// session each time. Under the sanitize preset a leak fails the run.

#include "ModuleLoader.h"
#include "hostdb/testing/TempHostDb.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class TestModuleLeak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fiftyLoads()
    {
        hostdb::TempHostDb host(hostdb::TempHostDb::Data::Small);
        const int widgetsBefore = QApplication::allWidgets().size();
        for (int i = 0; i < 50; ++i) {
            host.exec(QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) "
                                     "values ('*BDE*LANGUAGE', :c, 1)"),
                      {{QStringLiteral("c"), QString::number(1 + i % 3)}});
            ModuleLoader module;
            const QString error = module.load();
            QVERIFY2(error.isEmpty(), qPrintable(error));
            module.DBSync(0, host.driver(), 0);
            module.Ex_F_ParametrosRumenlink(0, 0);
            module.LibExit();
            QVERIFY2(module.unload(), qPrintable(QStringLiteral("still loaded after round %1").arg(i + 1)));
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
        }
        QCOMPARE(host.scalar(QStringLiteral("select count(*) from korvo.korvo_session")).toInt(), 0);
    }
};

QTEST_MAIN(TestModuleLeak)
#include "tst_moduleleak.moc"
