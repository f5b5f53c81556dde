// The statement trace (category korvo.sql): one entry per statement sent,
// with its bound values, the rows read or changed, the time and the error;
// secrets never in the clear; nothing at all while it is off.

#include "SqliteFixture.h"

#include "platform/base/Errors.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/UpdateSql.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

using korvo::Query;

namespace {

QStringList entries;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("korvo.sql"))
        entries << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// The trace turned on or off, its entries collected, for one scope.
struct Tracing
{
    explicit Tracing(bool on)
    {
        QLoggingCategory::setFilterRules(on ? QStringLiteral("korvo.sql.debug=true")
                                            : QStringLiteral("korvo.sql.debug=false"));
        entries.clear();
        previousHandler = qInstallMessageHandler(capture);
    }
    ~Tracing()
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }
};

enum class Action {
    SelectToTheEnd,
    SelectClosedEarly,
    Exec,
    Refused,
    PasswordBound,
    IdentifiedBy,
    SecretInTheError,
    CachedUpdate,
};

// Runs one action; a refusal is expected where the action says so.
void run(Action action)
{
    switch (action) {
    case Action::SelectToTheEnd: {
        Query q;
        q.setSql({QStringLiteral("SELECT codigo_raca FROM raca WHERE id_raca <= :n"), QStringLiteral("ORDER BY id_raca")});
        q.setParam(QStringLiteral("n"), 3);
        q.open();
        while (q.next()) {}
        break;
    }
    case Action::SelectClosedEarly: {
        Query q;
        q.setSqlText(QStringLiteral("SELECT * FROM raca"));
        q.open();
        q.close();
        break;
    }
    case Action::Exec: {
        Query q;
        q.setSqlText(QStringLiteral("UPDATE raca SET descricao = :d WHERE id_raca <= 2"));
        q.setParam(QStringLiteral("d"), QStringLiteral("O'Brien"));
        q.execSql();
        break;
    }
    case Action::Refused: {
        Query q;
        q.setSqlText(QStringLiteral("SELECT * FROM nowhere WHERE a = :a"));
        q.setParam(QStringLiteral("a"), QVariant());
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError, q.open());
        break;
    }
    case Action::PasswordBound: {
        Query q;
        q.setSqlText(QStringLiteral("UPDATE raca SET descricao = :Senha WHERE id_raca = 1"));
        q.setParam(QStringLiteral("senha"), QStringLiteral("s3cr3t"));
        q.execSql();
        break;
    }
    case Action::IdentifiedBy: {
        Query q;
        q.setSqlText(QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY s3cr3t"));
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError, q.execSql());
        break;
    }
    case Action::SecretInTheError: {
        // The database's text names the secret: masked there too.
        Query q;
        q.setSqlText(QStringLiteral("SELECT s3cr3t FROM raca /* IDENTIFIED BY s3cr3t */"));
        QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError, q.open());
        break;
    }
    case Action::CachedUpdate: {
        korvo::UpdateSql update;
        update.setModifySql(QStringLiteral("UPDATE raca SET descricao = :descricao WHERE id_raca = :old_id_raca"));
        Query q;
        q.setSqlText(QStringLiteral("SELECT id_raca, descricao FROM raca WHERE id_raca = 1"));
        q.setCachedUpdates(true);
        q.setUpdateObject(&update);
        q.open();
        q.edit();
        q.setValue(QStringLiteral("descricao"), QStringLiteral("Nova"));
        q.post();
        q.applyUpdates();
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Action)

class TestSqlTrace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offByDefault()
    {
        QVERIFY(!korvo::lcSql().isDebugEnabled());
        QCOMPARE(QLatin1String(korvo::lcSql().categoryName()), QLatin1String("korvo.sql"));
    }

    void oneEntryPerStatement_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("shown");     // all in the entry holding the first
        QTest::addColumn<QStringList>("hidden");    // in no entry

        QTest::newRow("select read to the end")
            << Action::SelectToTheEnd << 1
            << QStringList{QStringLiteral("3 rows read, "),
                           QStringLiteral("SELECT codigo_raca FROM raca WHERE id_raca <= :n ORDER BY id_raca | :n = 3")}
            << QStringList();
        QTest::newRow("select closed before its end: the rows read")
            << Action::SelectClosedEarly << 1 << QStringList{QStringLiteral("1 row read, "), QStringLiteral(": SELECT * FROM raca")}
            << QStringList();
        QTest::newRow("statement without rows")
            << Action::Exec << 1
            << QStringList{QStringLiteral("2 rows changed, "), QStringLiteral(":d = 'O''Brien'")} << QStringList();
        QTest::newRow("refused, with the database's text")
            << Action::Refused << 1
            << QStringList{QStringLiteral("failed, "), QStringLiteral(" | error: no such table: nowhere")}
            << QStringList();
        QTest::newRow("value bound to a password")
            << Action::PasswordBound << 1
            << QStringList{QStringLiteral("1 row changed, "), QStringLiteral(":Senha = ***")}
            << QStringList{QStringLiteral("s3cr3t")};
        QTest::newRow("password in the statement")
            << Action::IdentifiedBy << 1
            << QStringList{QStringLiteral("failed, "), QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY ***")}
            << QStringList{QStringLiteral("s3cr3t")};
        QTest::newRow("password in the database's text")
            << Action::SecretInTheError << 1
            << QStringList{QStringLiteral("failed, "), QStringLiteral("error: no such column: ***")}
            << QStringList{QStringLiteral("s3cr3t")};
        QTest::newRow("cached update applied")
            << Action::CachedUpdate << 2
            << QStringList{QStringLiteral("1 row changed, "),
                           QStringLiteral("UPDATE raca SET descricao = :descricao WHERE id_raca = :old_id_raca | "
                                          ":descricao = 'Nova', :old_id_raca = 1")}
            << QStringList();
    }

    void oneEntryPerStatement()
    {
        QFETCH(Action, action);
        QFETCH(int, count);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        SqliteFixture fx;
        {
            Tracing tracing(true);
            run(action);
        }
        QCOMPARE(entries.size(), count);
        const QStringList matching = entries.filter(shown.first());
        QVERIFY2(matching.size() == 1, qPrintable(entries.join(u'\n')));
        for (const QString &part : std::as_const(shown))
            QVERIFY2(matching.first().contains(part), qPrintable(matching.first()));
        static const QRegularExpression elapsed(QStringLiteral(", \\d+\\.\\d{3} ms: "));
        for (const QString &entry : std::as_const(entries)) {
            QVERIFY2(entry.contains(elapsed), qPrintable(entry));
            for (const QString &secret : std::as_const(hidden))
                QVERIFY2(!entry.contains(secret), qPrintable(entry));
        }
    }

    // Off, nothing is written, whatever runs.
    void offWritesNothing()
    {
        SqliteFixture fx;
        Tracing tracing(false);
        for (Action action : {Action::SelectToTheEnd, Action::Exec, Action::Refused, Action::CachedUpdate})
            run(action);
        QVERIFY(entries.isEmpty());
    }

    void valuesAsShown_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << QVariant() << QStringLiteral("NULL");
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << QStringLiteral("NULL");
        QTest::newRow("text with a quote") << QVariant(QStringLiteral("d'Ávila")) << QStringLiteral("'d''Ávila'");
        QTest::newRow("integer") << QVariant(42) << QStringLiteral("42");
        QTest::newRow("double") << QVariant(5.0) << QStringLiteral("5");
        QTest::newRow("fraction") << QVariant(0.1) << QStringLiteral("0.1");
        QTest::newRow("date") << QVariant(QDate(2026, 1, 31)) << QStringLiteral("'2026-01-31'");
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 1, 31), QTime(8, 5, 3)))
                                       << QStringLiteral("'2026-01-31 08:05:03.000'");
        QTest::newRow("bytes (a logo)") << QVariant(QByteArray(1234, 'x')) << QStringLiteral("<1234 bytes>");
    }

    void valuesAsShown()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(korvo::SqlTrace::shownValue(value), shown);
    }

    void secretsMasked_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("masked");
        QTest::newRow("set role") << QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY abc$1")
                                  << QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY ***");
        QTest::newRow("quoted, lower case, two of them")
            << QStringLiteral("alter user a identified  by \"x y\"; create user b IDENTIFIED\nBY z;")
            << QStringLiteral("alter user a identified  by ***; create user b IDENTIFIED\nBY ***;");
        QTest::newRow("nothing to mask") << QStringLiteral("SELECT identified FROM t WHERE by = 1")
                                         << QStringLiteral("SELECT identified FROM t WHERE by = 1");
    }

    void secretsMasked()
    {
        QFETCH(QString, statement);
        QFETCH(QString, masked);
        QCOMPARE(korvo::SqlTrace::maskedStatement(statement), masked);
    }
};

QTEST_GUILESS_MAIN(TestSqlTrace)
#include "tst_sqltrace.moc"
