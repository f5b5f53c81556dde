// A console host (QCoreApplication only): widgets cannot live beside it, so
// the exports say so instead of crashing, and unloading leaves the host's
// application object alone. A process of its own: the host database driver
// is not found again once an earlier application object has gone.

#include "hostdb/testing/TempHostDb.h"
#include "module/Library.h"
#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QTest>

class TestConsoleHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consoleHostIsRefused()
    {
        int argc = 1;
        char name[] = "console-host";
        char *argv[] = {name, nullptr};
        QCoreApplication console(argc, argv);
        hostdb::TempHostDb host(hostdb::TempHostDb::Data::Small);

        rumenlink::libraryLoad();
        QVERIFY(!rumenlink::objectsCreated());
        try {
            rumenlink::DBSync(host.driver());
            QFAIL("DBSync should refuse a console host");
        } catch (const korvo::Error &e) {
            QVERIFY(e.message().contains(QStringLiteral("QApplication")));
        }
        QVERIFY(!rumenlink::objectsCreated());
        rumenlink::libraryUnload();
        QCOMPARE(QCoreApplication::instance(), &console);
    }
};

QTEST_APPLESS_MAIN(TestConsoleHost)
#include "tst_consolehost.moc"
