// A host without a QApplication: the module makes its windows at the first
// export call, in their order, on a QApplication of its own, and takes that
// away again at unload.

#include "data/U_Datamodule_Library.h"
#include "hostdb/testing/TempHostDb.h"
#include "module/Library.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal5.h"

#include <QApplication>
#include <QTest>

class TestNoGuiHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsWaitForTheFirstExport()
    {
        QVERIFY(!QCoreApplication::instance());
        hostdb::TempHostDb host(hostdb::TempHostDb::Data::Small);

        rumenlink::libraryLoad();
        QVERIFY(rumenlink::loaded());
        QVERIFY(!rumenlink::objectsCreated());
        QVERIFY(!F_PesquisaGlobal);
        QVERIFY(!DataModule_Library);

        rumenlink::DBSync(host.driver());
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QVERIFY(rumenlink::application()->ownsGuiApplication());
        QVERIFY(rumenlink::objectsCreated());
        QVERIFY(F_PesquisaGlobal);
        QVERIFY(F_PesquisaGlobal5);
        QVERIFY(DataModule_Library);
        QVERIFY(DataModule_Library->Database1->isAttached());

        rumenlink::LibExit();
        QVERIFY(!DataModule_Library);
        rumenlink::libraryUnload();
        QVERIFY(!QCoreApplication::instance());
    }
};

QTEST_APPLESS_MAIN(TestNoGuiHost)
#include "tst_noguihost.moc"
