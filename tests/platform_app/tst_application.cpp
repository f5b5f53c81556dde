#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/app/ValueReader.h"
#include "platform/base/Errors.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using korvo::Application;
using namespace Qt::StringLiterals;
using korvo::MessageBox;

namespace {

// What a handler throws, by name, so rows of a table can say it.
void throwKind(const QString &kind)
{
    if (kind == QLatin1String("error"))
        throw korvo::Error(QStringLiteral("Falha própria"));
    if (kind == QLatin1String("database"))
        throw korvo::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist"),
                                   QStringLiteral("select * from nada"));
    if (kind == QLatin1String("std"))
        throw std::runtime_error("runtime failure");
    if (kind == QLatin1String("int"))
        throw 42;
    if (kind == QLatin1String("silent"))
        throw korvo::SilentAbort();
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageBox::installAsErrorBox(); }
    void init()
    {
        MessageBox::clearHistory();
        MessageBox::setAnswerer([](const MessageBox::Shown &) { return QMessageBox::Ok; });
    }
    void cleanup() { MessageBox::setAnswerer(nullptr); }

    void escapedErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withHook");
        QTest::addColumn<QString>("message");   // empty: nothing reaches anybody

        QTest::newRow("own error, default box") << "error" << false << "Falha própria";
        QTest::newRow("database error, default box") << "database" << false
                                                      << "ORA-00942: table or view does not exist";
        QTest::newRow("std exception, default box") << "std" << false << "runtime failure";
        QTest::newRow("foreign type, default box") << "int" << false << "Erro desconhecido.";
        QTest::newRow("silent abort, no box") << "silent" << false << "";
        QTest::newRow("own error, hook") << "error" << true << "Falha própria";
        QTest::newRow("database error, hook") << "database" << true
                                              << "ORA-00942: table or view does not exist";
        QTest::newRow("silent abort, no hook call") << "silent" << true << "";
    }

    void escapedErrors()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withHook);
        QFETCH(QString, message);

        Application app;
        QStringList hooked;
        if (withHook)
            app.setExceptionHook([&](std::exception_ptr e) { hooked << Application::messageOf(e); });

        const bool ranToEnd = korvo::guarded([&] { throwKind(kind); });
        QVERIFY(!ranToEnd);

        const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message};
        QStringList boxes;
        for (const auto &shown : MessageBox::history()) {
            QCOMPARE(shown.icon, MessageBox::Icon::Error);
            boxes << shown.text;
        }
        QCOMPARE(hooked, withHook ? expected : QStringList());
        QCOMPARE(boxes, withHook ? QStringList() : expected);
    }

    void guardedHandlerThatSucceeds()
    {
        Application app;
        int runs = 0;
        QVERIFY(korvo::guarded([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(MessageBox::history().isEmpty());
    }

    void hookFailureFallsBackToTheBox()
    {
        Application app;
        app.setExceptionHook([](std::exception_ptr) {
            throw korvo::DatabaseError(QStringLiteral("ORA-03114: not connected to ORACLE"));
        });
        korvo::guarded([] { throw korvo::Error(QStringLiteral("original")); });
        QCOMPARE(MessageBox::history().size(), 1);
        QCOMPARE(MessageBox::history().first().text, QStringLiteral("ORA-03114: not connected to ORACLE"));
    }

    void clearedHookShowsTheBoxAgain()
    {
        Application app;
        int hookCalls = 0;
        app.setExceptionHook([&](std::exception_ptr) { ++hookCalls; });
        korvo::guarded([] { throw korvo::Error(QStringLiteral("a")); });
        app.clearExceptionHook();
        korvo::guarded([] { throw korvo::Error(QStringLiteral("b")); });
        QCOMPARE(hookCalls, 1);
        QCOMPARE(MessageBox::history().size(), 1);
        QCOMPARE(MessageBox::history().first().text, QStringLiteral("b"));
    }

    // A call whose guarded handlers fail: their first failure is thrown from
    // raiseFromHandlers once the call is done, before the call's own; nothing
    // reaches the hook; a silent abort stays silent; outside, the hook again.
    void handlersFailIntoTheCallThatSetThemOff_data()
    {
        QTest::addColumn<QStringList>("handlers");   // what each handler throws, "" nothing
        QTest::addColumn<QString>("callThrows");
        QTest::addColumn<QString>("thrown");         // empty: the call returns

        QTest::newRow("nothing fails") << QStringList{u""_s, u""_s} << "" << "";
        QTest::newRow("a handler") << QStringList{u""_s, u"error"_s} << "" << "Falha própria";
        QTest::newRow("the first of two") << QStringList{u"database"_s, u"error"_s} << ""
                                          << "ORA-00942: table or view does not exist";
        QTest::newRow("a handler before the call") << QStringList{u"error"_s} << "std" << "Falha própria";
        QTest::newRow("the call alone") << QStringList{u""_s} << "std" << "runtime failure";
        QTest::newRow("a silent abort") << QStringList{u"silent"_s} << "" << "";
    }

    void handlersFailIntoTheCallThatSetThemOff()
    {
        QFETCH(QStringList, handlers);
        QFETCH(QString, callThrows);
        QFETCH(QString, thrown);

        Application app;
        QStringList hooked;
        app.setExceptionHook([&](std::exception_ptr e) { hooked << Application::messageOf(e); });
        QString caught;
        try {
            korvo::raiseFromHandlers([&] {
                // Nested: an inner call keeps what its own handlers throw.
                QVERIFY_THROWS_EXCEPTION(korvo::Error, korvo::raiseFromHandlers([] {
                    korvo::guarded([] { throw korvo::Error(QStringLiteral("inner")); });
                }));
                for (const QString &kind : std::as_const(handlers))
                    korvo::guarded([&] { throwKind(kind); });
                throwKind(callThrows);
            });
        } catch (...) {
            caught = Application::messageOf(std::current_exception());
        }
        QCOMPARE(caught, thrown);
        QVERIFY(hooked.isEmpty());
        korvo::guarded([] { throw korvo::Error(QStringLiteral("after")); });
        QCOMPARE(hooked, QStringList{QStringLiteral("after")});
    }

    void withoutApplicationObjectTheBoxShows()
    {
        QVERIFY(!Application::instance());
        korvo::guarded([] { throw korvo::Error(QStringLiteral("sem módulo")); });
        QCOMPARE(MessageBox::history().size(), 1);
        QCOMPARE(MessageBox::history().first().text, QStringLiteral("sem módulo"));
    }

    // The application layer has no widgets of its own: until the widgets
    // layer installs its box, an error is kept in the log.
    void withoutAnErrorBoxTheLogKeepsTheMessage()
    {
        Application::setErrorBox(nullptr);
        const auto reinstall = qScopeGuard([] { MessageBox::installAsErrorBox(); });
        QTest::ignoreMessage(QtWarningMsg, "sem caixa");
        korvo::guarded([] { throw korvo::Error(QStringLiteral("sem caixa")); });
        QVERIFY(MessageBox::history().isEmpty());
    }

    void ownedObjectsGoNewestFirst()
    {
        QStringList destroyed;
        QList<QObject *> objects;
        auto app = std::make_unique<Application>();
        for (const char *name : {"first", "second", "third", "fourth"}) {
            auto *object = new QObject;
            connect(object, &QObject::destroyed, this,
                    [&destroyed, name] { destroyed << QString::fromLatin1(name); });
            app->adopt(object);
            objects << object;
        }
        QCOMPARE(app->ownedCount(), 4);

        // An owned object that goes by itself (a modeless window closing) is
        // forgotten, never destroyed twice.
        QObject *second = objects.at(1);
        delete second;
        QCOMPARE(app->ownedCount(), 3);
        QVERIFY(!app->owns(second));

        app.reset();
        QCOMPARE(destroyed, (QStringList{QStringLiteral("second"), QStringLiteral("fourth"), QStringLiteral("third"), QStringLiteral("first")}));
    }

    void adoptingTwiceOwnsOnce()
    {
        Application app;
        auto *object = new QObject;
        app.adopt(object);
        app.adopt(object);
        app.adopt(nullptr);
        QCOMPARE(app.ownedCount(), 1);
        QVERIFY(app.owns(object));
    }

    void onlyOneLiveInstance()
    {
        auto first = std::make_unique<Application>();
        QCOMPARE(Application::instance(), first.get());
        first.reset();
        QVERIFY(!Application::instance());
    }

    void usesTheHostsGuiApplication()
    {
        Application app;
        QVERIFY(Application::guiAvailable());
        QVERIFY(app.ensureGuiApplication());
        QVERIFY(!app.ownsGuiApplication());
    }

    void shortDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");   // the date written back
        QTest::newRow("day first") << "05/03/2024" << QDate(2024, 3, 5) << "05/03/2024";
        QTest::newRow("surrounding blanks") << " 31/12/1999 " << QDate(1999, 12, 31) << "31/12/1999";
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29) << "29/02/2024";
        QTest::newRow("no leading zeros") << "5/3/2024" << QDate(2024, 3, 5) << "05/03/2024";
        QTest::newRow("no such day") << "31/02/2024" << QDate() << "";
        QTest::newRow("iso order") << "2024-03-05" << QDate() << "";
        QTest::newRow("month first") << "03/25/2024" << QDate() << "";
        QTest::newRow("two-digit year") << "05/03/24" << QDate() << "";
        QTest::newRow("three-digit day") << "005/03/2024" << QDate() << "";
    }

    void shortDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        Application app;
        QCOMPARE(Application::dateOf(text), date);
        QCOMPARE(Application::textOf(Application::dateOf(text)), shown);
    }

    void valuesAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "05/03/2024";
        QTest::newRow("with its time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 5, 9))) << "05/03/2024 07:05:09";
        QTest::newRow("million") << QVariant(1e6) << "1000000";
        QTest::newRow("tiny") << QVariant(0.000001) << "0.000001";
        QTest::newRow("fraction") << QVariant(-2.5) << "-2.5";
        QTest::newRow("integer") << QVariant(qlonglong(12345678901)) << "12345678901";
        QTest::newRow("text") << QVariant(QStringLiteral("d'Ávila")) << "d'Ávila";
    }

    void valuesAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        Application app;
        QCOMPARE(Application::textOf(value), text);
    }

    // A caller that writes otherwise names only what differs.
    void valuesInANamedFormat_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("timeAtMidnight");
        QTest::addColumn<QString>("text");
        const QVariant midnight(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("stamp at midnight") << midnight << QString() << true << "05/03/2024 00:00:00";
        QTest::newRow("own date format") << midnight << "yyyy-MM-dd" << false << "2024-03-05";
        QTest::newRow("a date has no time") << QVariant(QDate(2024, 3, 5)) << QString() << true << "05/03/2024";
        QTest::newRow("numbers as ever") << QVariant(1e15) << "yyyy" << true << "1000000000000000";
    }

    void valuesInANamedFormat()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, date);
        QFETCH(bool, timeAtMidnight);
        QFETCH(QString, text);
        Application app;
        QCOMPARE(Application::textOf(value, {.date = date, .timeAtMidnight = timeAtMidnight}), text);
    }

    void numbersInTheModulesFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");    // as typed; NaN: not a number
        QTest::addColumn<double>("literal");   // as a statement's literal
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("integer") << "5" << 5.0 << 5.0;
        QTest::newRow("blanks") << " 7 " << 7.0 << none;
        QTest::newRow("line break after") << "7\n" << 7.0 << none;
        QTest::newRow("decimal point") << "-2.50" << -2.5 << -2.5;
        QTest::newRow("plus sign") << "+3" << 3.0 << 3.0;
        QTest::newRow("no digits before the point") << ".5" << 0.5 << none;
        QTest::newRow("no digits after the point") << "5." << 5.0 << none;
        QTest::newRow("comma") << "2,5" << none << none;
        QTest::newRow("exponent") << "1e3" << none << none;
        QTest::newRow("grouping") << "1.000.000" << none << none;
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << none << none;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("word") << "abc" << none << none;
    }

    void numbersInTheModulesFormat()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(double, literal);
        for (const auto &[form, expected] : {std::pair{korvo::NumberForm::Typed, number},
                                             std::pair{korvo::NumberForm::Literal, literal}}) {
            const std::optional<double> parsed = korvo::numberOf(text, form);
            QCOMPARE(parsed.has_value(), !std::isnan(expected));
            if (parsed)
                QCOMPARE(*parsed, expected);
        }
    }

    void hourglassRestoresOnEveryExit()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            korvo::HourglassCursor outer;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                korvo::HourglassCursor inner;
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw korvo::Error(QStringLiteral("falhou no meio"));
        } catch (const korvo::Error &) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
