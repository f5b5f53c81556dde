// The accounting path of the error window: the marker, the recording and
// clean-up blocks, the inconsistency window shown only when there are rows,
// and the clean-up that runs whatever happened to the listing.

#include "ErrorsHarness.h"

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"

namespace {

const QString recordBlock = QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
const QString cleanUpBlock = QStringLiteral("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                            "  DELETE KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");

std::exception_ptr accountingError(const QString &message = QStringLiteral("ORA-20100: CTB_ONLINE lote 77"))
{
    return std::make_exception_ptr(korvo::DatabaseError(message));
}

void addTwoPending(hostdb::TempHostDb &host)
{
    host.addPendingInconsistency(1, QDateTime(QDate(2026, 3, 2), QTime()), QStringLiteral("501"),
                                 QStringLiteral("Nota Fiscal"), QStringLiteral("NF 9"),
                                 QStringLiteral("Conta contábil não informada"));
    host.addPendingInconsistency(1, QDateTime(QDate(2026, 3, 1), QTime()), QStringLiteral("502"),
                                 QStringLiteral("Duplicata"), QStringLiteral("DP 3"),
                                 QStringLiteral("Centro de custo inativo"));
}

int workRows(hostdb::TempHostDb &host)
{
    return host.scalar(QStringLiteral("select count(*) from korvo_fis.inconsistencia_contabilizacao")).toInt();
}

QStringList blocksSent(const ErrorsHarness &h)
{
    QStringList blocks;
    for (const hostdb::ObservedStatement &s : h.host.statements())
        if (s.text.startsWith(QStringLiteral("BEGIN")))
            blocks << s.text;
    return blocks;
}

} // namespace

class TestAccounting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMarkerIsCaseSensitive()
    {
        ErrorsHarness h;
        addTwoPending(h.host);
        TF_Erro box;
        box.Translate(accountingError(QStringLiteral("ORA-20100: ctb_online lote 77")));
        QCOMPARE(h.boxTexts, QStringList{QStringLiteral("ORA-20100: ctb_online lote 77")});
        QVERIFY(blocksSent(h).isEmpty());
        QVERIFY(h.windows.isEmpty());
    }

    void emptyTableRunsBothBlocksAndShowsNothing()
    {
        ErrorsHarness h;
        TF_Erro box;
        box.Translate(accountingError());
        QCOMPARE(blocksSent(h), (QStringList{recordBlock, cleanUpBlock}));
        QVERIFY(h.windows.isEmpty());
        QVERIFY(h.boxTexts.isEmpty());
        QVERIFY(box.technicalMessage().isEmpty());   // the box's texts are left alone
        QVERIFY(h.statementsWith(QStringLiteral("mensagem_erro")).isEmpty());
        QVERIFY(korvo::MessageBox::history().isEmpty());
    }

    void rowsAreShownThenRemoved()
    {
        ErrorsHarness h;
        addTwoPending(h.host);
        TF_Erro box;
        QStringList listed;
        bool owned = false;
        h.onDialog = [&](QDialog *dialog) {
            auto *window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(dialog);
            QVERIFY(window);
            owned = h.app.owns(window);
            korvo::Query *q = window->Q_Inconsistencia;
            for (bool more = q->first(); more; more = q->next())
                listed << q->value(QStringLiteral("DOCUMENTO")).toString();
            dialog->accept();
        };
        box.Translate(accountingError());

        QCOMPARE(h.windows, QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
        QVERIFY(owned);
        QCOMPARE(listed, (QStringList{QStringLiteral("DP 3"), QStringLiteral("NF 9")}));   // by date
        QCOMPARE(blocksSent(h), (QStringList{recordBlock, cleanUpBlock}));
        QCOMPARE(workRows(h.host), 0);
        QVERIFY(h.app.owned().isEmpty());   // the window was released
        QVERIFY(h.boxTexts.isEmpty());
    }

    // Listing or showing fails: the clean-up still runs, then the failure
    // goes on.
    void failingListingStillCleansUp_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("company name unreadable") << QStringLiteral("company");
        QTest::newRow("showing fails") << QStringLiteral("show");
    }

    void failingListingStillCleansUp()
    {
        QFETCH(QString, how);
        ErrorsHarness h;
        addTwoPending(h.host);
        if (how == QLatin1String("company"))
            h.host.exec(QStringLiteral("drop table korvo_fis.empresa"));
        else
            h.onDialog = [](QDialog *) { throw korvo::Error(QStringLiteral("a janela falhou")); };
        TF_Erro box;
        QString failure;
        try {
            box.Translate(accountingError());
        } catch (const korvo::Error &e) {
            failure = e.message();
        }
        QVERIFY(!failure.isEmpty());
        if (how == QLatin1String("show"))
            QCOMPARE(failure, QStringLiteral("a janela falhou"));
        QCOMPARE(blocksSent(h), (QStringList{recordBlock, cleanUpBlock}));
        QCOMPARE(workRows(h.host), 0);
        QVERIFY(h.app.owned().isEmpty());
    }

    void failingRecordingSkipsBoth()
    {
        ErrorsHarness h;
        h.host.exec(QStringLiteral("drop table korvo_fis.inconsistencia_pendente"));
        TF_Erro box;
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError, box.Translate(accountingError()));
        QCOMPARE(blocksSent(h), QStringList{recordBlock});
        QVERIFY(h.windows.isEmpty());
        QVERIFY(h.statementsWith(QStringLiteral("inconsistencia_contabilizacao i")).isEmpty());
    }
};

QTEST_MAIN(TestAccounting)
#include "tst_accounting.moc"
