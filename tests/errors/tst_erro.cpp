// The error box: the database's text for a raw message, the raw message
// only ever a bound value, CR LF lines, the clipboard's technical text, and
// what the user sees when the translation itself fails.

#include "ErrorsHarness.h"

#include "platform/base/Errors.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QToolButton>

namespace {

const QString translation = QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual");

std::exception_ptr databaseError(const QString &message)
{
    return std::make_exception_ptr(korvo::DatabaseError(message));
}

} // namespace

class TestErro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBoxAsBuilt()
    {
        TF_Erro box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Mensagem"));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(box.size(), QSize(479, 208));
        QCOMPARE(box.Image1->geometry(), box.rect());
        QCOMPARE(box.Image2->size(), QSize(53, 57));
        QCOMPARE(box.Memo1->size(), QSize(305, 90));
        QVERIFY(box.Memo1->isReadOnly());
        QCOMPARE(box.SpeedButton1->size(), QSize(100, 25));
        QCOMPARE(box.SpeedButton1->text(), QStringLiteral("&OK"));
        QCOMPARE(box.SpeedButton1->focusPolicy(), Qt::NoFocus);
        const QList<QAction *> items = box.PopupMenu1->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0)->text(), QStringLiteral("Copiar informações técnicas"));
        QCOMPARE(items.at(1)->text(), QStringLiteral("Fechar"));
        QVERIFY(items.at(1)->shortcuts().contains(QKeySequence(Qt::Key_Return)));
    }

    void translatesThroughTheDatabase_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unique key") << QStringLiteral("ORA-00001: unique constraint (KORVO_PEC.PK) violated")
                                    << QStringLiteral("Registro já cadastrado. Verifique os dados informados.");
        QTest::newRow("required column") << QStringLiteral("ORA-01400: cannot insert NULL into (\"X\")")
                                         << QStringLiteral("Campo obrigatório não informado.");
        QTest::newRow("no pattern: the text itself") << QStringLiteral("Código inválido.")
                                                     << QStringLiteral("Código inválido.");
        // The raw message is a value: none of these may change the statement.
        QTest::newRow("quotes") << QStringLiteral("it's ' or '1'='1") << QStringLiteral("it's ' or '1'='1");
        QTest::newRow("a placeholder") << QStringLiteral(":1 and :mensagem") << QStringLiteral(":1 and :mensagem");
        QTest::newRow("a comment") << QStringLiteral("x -- ) from dual; drop") << QStringLiteral("x -- ) from dual; drop");
        QTest::newRow("statement end") << QStringLiteral("'); delete korvo.mensagem_erro; --")
                                       << QStringLiteral("'); delete korvo.mensagem_erro; --");
    }

    void translatesThroughTheDatabase()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        ErrorsHarness h;
        const QVariant patterns = h.host.scalar(QStringLiteral("select count(*) from korvo.mensagem_erro"));
        TF_Erro box;
        box.Translate(databaseError(raw));

        QCOMPARE(h.boxTexts, QStringList{shown});
        QCOMPARE(box.technicalMessage(), raw);
        const auto sent = h.statementsWith(QStringLiteral("mensagem_erro"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().text, translation);
        QCOMPARE(sent.first().binds.value(QStringLiteral("1")), QVariant(raw));
        QCOMPARE(h.host.scalar(QStringLiteral("select count(*) from korvo.mensagem_erro")), patterns);
        QVERIFY(korvo::MessageBox::history().isEmpty());
    }

    // An error without a message still shows a text, never an empty box.
    void emptyMessage_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  \n ");
    }

    void emptyMessage()
    {
        QFETCH(QString, raw);
        ErrorsHarness h;
        TF_Erro box;
        box.Translate(databaseError(raw));
        QCOMPARE(h.boxTexts, QStringList{QStringLiteral("Erro desconhecido.")});
        QCOMPARE(box.technicalMessage(), QStringLiteral("Erro desconhecido."));
    }

    void linesBecomeCrLf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("memo");
        QTest::newRow("LF") << QStringLiteral("um\ndois") << QStringLiteral("um\r\ndois");
        QTest::newRow("CR") << QStringLiteral("um\rdois") << QStringLiteral("um\r\ndois");
        QTest::newRow("CR LF") << QStringLiteral("um\r\ndois") << QStringLiteral("um\r\ndois");
        QTest::newRow("mixed, empty line") << QStringLiteral("a\n\r\nb\rc") << QStringLiteral("a\r\n\r\nb\r\nc");
        QTest::newRow("one line") << QStringLiteral("só uma") << QStringLiteral("só uma");
    }

    void linesBecomeCrLf()
    {
        QFETCH(QString, text);
        QFETCH(QString, memo);
        ErrorsHarness h;
        h.host.exec(QStringLiteral("insert into korvo.mensagem_erro (ordem, padrao, mensagem) values (1, '%XYZ-1%', :m)"),
                    {{QStringLiteral("m"), text}});
        TF_Erro box;
        box.Translate(databaseError(QStringLiteral("XYZ-1 falhou")));
        QCOMPARE(h.boxTexts, QStringList{memo});
    }

    void clipboardHoldsBothTexts_data()
    {
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QString>("clipboard");
        const QString raw = QStringLiteral("XYZ-2: falha técnica");
        QTest::newRow("one line") << QStringLiteral("Uma linha.")
                                  << QStringLiteral("****** Mensagem Exibida ******\r\nUma linha.\r\n\r\n"
                                                    "****** Mensagem Técnica ******\r\nXYZ-2: falha técnica\r\n");
        QTest::newRow("two lines") << QStringLiteral("Primeira.\nSegunda.")
                                   << QStringLiteral("****** Mensagem Exibida ******\r\nPrimeira.\r\nSegunda.\r\n\r\n"
                                                     "****** Mensagem Técnica ******\r\nXYZ-2: falha técnica\r\n");
    }

    void clipboardHoldsBothTexts()
    {
        QFETCH(QString, translated);
        QFETCH(QString, clipboard);
        ErrorsHarness h;
        h.host.exec(QStringLiteral("insert into korvo.mensagem_erro (ordem, padrao, mensagem) values (1, '%XYZ-2%', :m)"),
                    {{QStringLiteral("m"), translated}});
        TF_Erro box;
        QApplication::clipboard()->clear();
        // The user copies from the menu while the box is up, then presses OK.
        h.onDialog = [&box](QDialog *) {
            box.Copiarinformaestcnicas1->trigger();
            box.SpeedButton1->click();
        };
        box.Translate(databaseError(QStringLiteral("XYZ-2: falha técnica")));
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void enterAndOkCloseTheBox_data()
    {
        QTest::addColumn<int>("key");   // 0: the OK button
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("OK") << 0;
    }

    void enterAndOkCloseTheBox()
    {
        QFETCH(int, key);
        ErrorsHarness h;
        TF_Erro box;
        bool closed = false;
        h.onDialog = [&](QDialog *dialog) {
            QSignalSpy finished(dialog, &QDialog::finished);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(QApplication::focusWidget(), box.Memo1);
            if (key)
                QTest::keyClick(box.Memo1, Qt::Key(key));
            else
                QTest::mouseClick(box.SpeedButton1, Qt::LeftButton);
            closed = finished.size() == 1 && !dialog->isVisible();
            if (!closed)
                dialog->reject();
        };
        box.Translate(databaseError(QStringLiteral("qualquer")));
        QVERIFY(closed);
        QCOMPARE(box.memoText(), QStringLiteral("qualquer"));   // the memo kept its text
    }

    // The translation fails: the raw message in the same box, once; the
    // failure kept for support; nothing escapes and nothing is asked again.
    void failingTranslationShowsTheRawMessage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("function gone") << QStringLiteral("function");
        QTest::newRow("connection lost") << QStringLiteral("connection");
        QTest::newRow("no connection at all") << QStringLiteral("detached");
    }

    void failingTranslationShowsTheRawMessage()
    {
        QFETCH(QString, how);
        ErrorsHarness h;
        if (how == QLatin1String("function"))
            h.host.exec(QStringLiteral("drop table korvo.mensagem_erro"));
        else if (how == QLatin1String("connection"))
            h.host.database().close();
        else
            h.database.detach();
        const QString raw = QStringLiteral("ORA-00001: unique constraint violated");
        TF_Erro box;
        box.Translate(databaseError(raw));

        QCOMPARE(h.boxTexts, QStringList{raw});
        QVERIFY(box.technicalMessage().startsWith(raw + QStringLiteral("\r\n")));
        QVERIFY(box.technicalMessage().size() > raw.size() + 2);   // and why it was not translated
        QVERIFY(korvo::MessageBox::history().isEmpty());
    }

    // A refusal with a long context (every link the database refused)
    // leads with the database's reason: it is the memo's first line and
    // visible as the box opens, the context after it; the plain box that
    // shows an error while this one is up puts them in the same order.
    void theReasonComesBeforeALongContext()
    {
        ErrorsHarness h;
        TF_Erro box;
        QStringList context{QStringLiteral("Vínculo não salvo no banco de dados:")};
        for (int row = 1; row <= 12; ++row)
            context << QStringLiteral("Raça: %1 - Raça de número %1").arg(row, 2, 10, QLatin1Char('0'));
        const QString reason = QStringLiteral("Registro já cadastrado. Verifique os dados informados.");
        bool reasonVisible = false;
        h.onDialog = [&](QDialog *dialog) {
            if (h.boxTexts.size() == 1) {
                dialog->show();
                QCoreApplication::processEvents();
                QTextCursor start(box.Memo1->document());
                start.movePosition(QTextCursor::NextBlock);   // the line after the reason
                reasonVisible = box.Memo1->viewport()->rect().contains(box.Memo1->cursorRect(start).topLeft());
                korvo::DatabaseError busy(QStringLiteral("ORA-00054: resource busy"));
                busy.setContext(QStringLiteral("Registro em uso"));
                box.Translate(std::make_exception_ptr(busy));
            }
            dialog->accept();
        };
        korvo::DatabaseError refused(QStringLiteral("ORA-00001: unique constraint (KORVO_PEC.PK) violated"));
        refused.setContext(context.join(u'\n'));
        box.Translate(std::make_exception_ptr(refused));

        QCOMPARE(h.boxTexts.size(), 1);
        QCOMPARE(h.boxTexts.first(), (QStringList{reason} + context).join(QStringLiteral("\r\n")));
        QVERIFY2(reasonVisible, "the reason scrolled out of the memo");
        QCOMPARE(korvo::MessageBox::history().size(), 1);
        QCOMPARE(korvo::MessageBox::history().first().text, QStringLiteral("ORA-00054: resource busy\nRegistro em uso"));
    }

    // An error raised while the box is up is shown plainly, without a second
    // modal run of the same box and without the database.
    void errorWhileTheBoxIsUp()
    {
        ErrorsHarness h;
        TF_Erro box;
        h.onDialog = [&](QDialog *dialog) {
            if (h.boxTexts.size() == 1)
                box.Translate(databaseError(QStringLiteral("ORA-00054: resource busy")));
            dialog->accept();
        };
        box.Translate(databaseError(QStringLiteral("ORA-00001: primeira")));
        QCOMPARE(h.boxTexts, QStringList{QStringLiteral("Registro já cadastrado. Verifique os dados informados.")});
        const auto plain = korvo::MessageBox::history();
        QCOMPARE(plain.size(), 1);
        QCOMPARE(plain.first().icon, korvo::MessageBox::Icon::Error);
        QCOMPARE(plain.first().text, QStringLiteral("ORA-00054: resource busy"));
        QCOMPARE(box.technicalMessage(), QStringLiteral("ORA-00001: primeira"));
        QCOMPARE(h.statementsWith(QStringLiteral("mensagem_erro")).size(), 1);
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
