#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using korvo::MessageBox;

class TestMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        MessageBox::clearHistory();
        MessageBox::setAnswerer(nullptr);
        MessageBox::setDialogRunner(nullptr);
    }

    void answererDecides_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        QTest::newRow("question, yes") << int(MessageBox::Icon::Question) << int(QMessageBox::Yes);
        QTest::newRow("question, no") << int(MessageBox::Icon::Question) << int(QMessageBox::No);
        QTest::newRow("warning, ok") << int(MessageBox::Icon::Warning) << int(QMessageBox::Ok);
    }

    void answererDecides()
    {
        QFETCH(int, icon);
        QFETCH(int, answer);
        MessageBox::Shown seen{};
        MessageBox::setAnswerer([&](const MessageBox::Shown &shown) {
            seen = shown;
            return QMessageBox::StandardButton(answer);
        });
        const auto pressed = MessageBox::show(nullptr, MessageBox::Icon(icon), QStringLiteral("Título"),
                                              QStringLiteral("Confirma a exclusão?"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
        QCOMPARE(int(pressed), answer);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.title, QStringLiteral("Título"));
        QCOMPARE(seen.text, QStringLiteral("Confirma a exclusão?"));
    }

    void shorthandsRecordTheirIcon()
    {
        MessageBox::setAnswerer([](const MessageBox::Shown &) { return QMessageBox::Ok; });
        MessageBox::error(nullptr, QStringLiteral("e"));
        MessageBox::warning(nullptr, QStringLiteral("w"));
        MessageBox::information(nullptr, QStringLiteral("i"));
        const auto history = MessageBox::history();
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.at(0).icon, MessageBox::Icon::Error);
        QCOMPARE(history.at(1).icon, MessageBox::Icon::Warning);
        QCOMPARE(history.at(2).icon, MessageBox::Icon::Information);
        QCOMPARE(history.at(1).text, QStringLiteral("w"));
        MessageBox::clearHistory();
        QVERIFY(MessageBox::history().isEmpty());
    }

    // Without an answerer a real box opens; a person (here a timer) answers.
    void realBoxIsShownAndAnswered()
    {
        QString shownText;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            box->button(QMessageBox::No)->click();
        });
        const auto pressed = MessageBox::show(nullptr, MessageBox::Icon::Question, QStringLiteral("T"),
                                              QStringLiteral("Salvar?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(pressed, QMessageBox::No);
        QCOMPARE(shownText, QStringLiteral("Salvar?"));
        QCOMPARE(MessageBox::history().size(), 1);
    }

    // A message is plain text, however it is written, and a long one
    // scrolls inside a box that fits the screen; the buttons still answer.
    void messagesArePlainTextThatFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup") << QStringLiteral("<h1>ORA-1</h1><b>x</b>");
        QTest::newRow("100 KB") << QStringLiteral("ORA-20001: ") + QString(100 * 1024, u'x');
        QTest::newRow("3000 lines") << QStringList(3000, QStringLiteral("<i>linha</i>")).join(u'\n');
    }

    void messagesArePlainTextThatFitsTheScreen()
    {
        QFETCH(QString, text);
        QString shown;
        QSize size;
        QTimer::singleShot(0, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            size = box->frameGeometry().size();
            if (auto *plain = qobject_cast<QMessageBox *>(box)) {
                QCOMPARE(plain->textFormat(), Qt::PlainText);
                shown = plain->text();
                plain->button(QMessageBox::No)->click();
                return;
            }
            auto *message = box->findChild<QPlainTextEdit *>(QStringLiteral("message"));
            QVERIFY(message);
            QVERIFY(message->verticalScrollBar()->maximum() > 0 || message->horizontalScrollBar()->maximum() > 0);
            shown = message->toPlainText();
            box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::No)->click();
        });
        const auto pressed = MessageBox::show(nullptr, MessageBox::Icon::Error, QStringLiteral("T"), text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(pressed, QMessageBox::No);
        QCOMPARE(shown, text);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }

    void dialogRunnerReplacesExec()
    {
        QDialog dialog;
        int runs = 0;
        MessageBox::setDialogRunner([&](QDialog *d) {
            ++runs;
            d->accept();
            return d->result();
        });
        QCOMPARE(MessageBox::execDialog(&dialog), int(QDialog::Accepted));
        QCOMPARE(runs, 1);
    }

    void withoutRunnerTheDialogRunsModally()
    {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.isModal());
            dialog.reject();
        });
        QCOMPARE(MessageBox::execDialog(&dialog), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
