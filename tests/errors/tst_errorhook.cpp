// The error window as the module's exception hook: an error escaping a
// handler of a real window reaches Translate once, a silent abort never.

#include "data/U_Datamodule_Library.h"
#include "errors/U_Erro.h"
#include "framework/C_Form5.h"
#include "hostdb/testing/TempHostDb.h"
#include "module/Library.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"

#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A working window whose exit button runs what the test gives it.
class HandlerWindow : public TF_Single_Form5
{
public:
    std::function<void()> exitHandler;
    void B_SairClick() override { exitHandler(); }
};

void failingStatement()
{
    korvo::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("select * from korvo_pec.tabela_inexistente"));
    query.open();
}

} // namespace

class TestErrorHook : public QObject
{
    Q_OBJECT

    std::unique_ptr<hostdb::TempHostDb> host;
    QStringList boxes;        // the error box's memo, per run
    QStringList otherDialogs;

private Q_SLOTS:
    void init()
    {
        host = std::make_unique<hostdb::TempHostDb>();
        boxes.clear();
        otherDialogs.clear();
        korvo::MessageBox::clearHistory();
        korvo::MessageBox::setAnswerer([](const korvo::MessageBox::Shown &) { return QMessageBox::Ok; });
        korvo::MessageBox::setDialogRunner([this](QDialog *dialog) {
            if (auto *box = qobject_cast<TF_Erro *>(dialog))
                boxes << box->memoText();
            else
                otherDialogs << dialog->objectName();
            dialog->accept();
            return dialog->result();
        });
        rumenlink::libraryLoad();
        rumenlink::DBSync(host->driver());
    }

    void cleanup()
    {
        rumenlink::libraryUnload();
        korvo::MessageBox::setDialogRunner({});
        korvo::MessageBox::setAnswerer({});
        host.reset();
    }

    void theErrorWindowJoinsTheLoadSequence()
    {
        QVERIFY(F_Erro);
        QCOMPARE(F_Erro->objectName(), QStringLiteral("F_Erro"));
        QVERIFY(rumenlink::application()->owns(F_Erro));
        QVERIFY(!F_Erro->isVisible());
        QVERIFY(rumenlink::application()->hasExceptionHook());
    }

    void escapedErrorsReachTranslateOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button click") << QStringLiteral("click");
        QTest::newRow("Esc through the menu item") << QStringLiteral("escape");
    }

    void escapedErrorsReachTranslateOnce()
    {
        QFETCH(QString, how);
        HandlerWindow window;
        window.exitHandler = failingStatement;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (how == QLatin1String("click"))
            QTest::mouseClick(window.B_Sair, Qt::LeftButton);
        else
            QTest::keyClick(&window, Qt::Key_Escape);

        QCOMPARE(boxes, QStringList{QStringLiteral("Tabela ou visão inexistente. Contate o suporte.")});
        QVERIFY(F_Erro->technicalMessage().startsWith(QStringLiteral("ORA-00942")));
        QVERIFY(korvo::MessageBox::history().isEmpty());
        QVERIFY(otherDialogs.isEmpty());
    }

    void silentAbortReachesNothing()
    {
        HandlerWindow window;
        window.exitHandler = [] { throw korvo::SilentAbort(); };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.B_Sair, Qt::LeftButton);
        QVERIFY(boxes.isEmpty());
        QVERIFY(korvo::MessageBox::history().isEmpty());
        QVERIFY(window.isVisible());
    }

    // The accounting marker through the hook: no box, the window lists.
    void accountingErrorOpensTheList()
    {
        host->addPendingInconsistency(1, QDateTime(QDate(2026, 3, 2), QTime()), QStringLiteral("501"),
                                      QStringLiteral("Nota Fiscal"), QStringLiteral("NF 9"), QStringLiteral("x"));
        HandlerWindow window;
        window.exitHandler = [] { throw korvo::DatabaseError(QStringLiteral("ORA-20100: CTB_ONLINE")); };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.B_Sair, Qt::LeftButton);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(otherDialogs, QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    }

    // After LibExit the error window is gone: an escaped error falls back to
    // the plain box with its raw message.
    void afterLibExitThePlainBox()
    {
        rumenlink::LibExit();
        QVERIFY(!F_Erro);
        korvo::guarded(failingStatement);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(korvo::MessageBox::history().size(), 1);
    }
};

QTEST_MAIN(TestErrorHook)
#include "tst_errorhook.moc"
