// korvo-host from the outside: its screenshot, and a clear message with a
// non-zero exit for everything that can keep it from showing the window.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString output;
};

Run runHost(const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KORVO_HOST_FILE), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

} // namespace

class TestDemoHost : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void screenshotOfTheWindow_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("modal") << QStringList();
        QTest::newRow("modeless, english") << QStringList{QStringLiteral("--modeless"), QStringLiteral("--language"),
                                                          QStringLiteral("3")};
    }

    void screenshotOfTheWindow()
    {
        QFETCH(QStringList, extra);
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        QFile::remove(shot);
        const Run run = runHost(QStringList{QStringLiteral("--database"), dir.filePath(QStringLiteral("db")),
                                            QStringLiteral("--screenshot"), shot} + extra);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(run.output.contains(QStringLiteral("screenshot saved to")));
        const QImage image(shot);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(1008, 561));
    }

    // On a screen nobody watches, a message box would wait for ever: it is
    // saved, its text printed, and the run fails.
    void aMessageBoxEndsTheScreenshotRun()
    {
        const QString settings = dir.filePath(QStringLiteral("rumenlink.conf"));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("USER NAME=korvo\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KORVO_MODULE_SETTINGS"), settings);
        const QString shot = dir.filePath(QStringLiteral("message.png"));
        const Run run = runHost({QStringLiteral("--database"), dir.filePath(QStringLiteral("db")),
                                 QStringLiteral("--screenshot"), shot},
                                environment);
        QCOMPARE(run.exitCode, 8);
        QVERIFY2(run.output.contains(QStringLiteral("pode ser lido por outros")), qPrintable(run.output));
        QVERIFY(!QImage(shot).isNull());
    }

    // --trace FILE: every statement the module sent, one entry a line, with
    // its time, rows and binds; the session's hand-off read and deleted
    // first. Nothing on the console.
    void traceOfTheStatementsSent()
    {
        const QString traceFile = dir.filePath(QStringLiteral("trace.log"));
        const Run run = runHost({QStringLiteral("--database"), dir.filePath(QStringLiteral("db")),
                                 QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("traced.png")),
                                 QStringLiteral("--trace"), traceFile});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("korvo.sql")), qPrintable(run.output));
        QFile file(traceFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 5, qPrintable(lines.join(u'\n')));
        static const QRegularExpression entry(QStringLiteral(
            R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (\d+ rows? (read|changed)|done|failed), \d+\.\d{3} ms: \s*\S)"));
        for (const QString &line : lines)
            QVERIFY2(entry.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(lines.first().contains(QStringLiteral("korvo_session")), qPrintable(lines.first()));
        QVERIFY2(lines.filter(QStringLiteral("rows read")).size() >= 2, qPrintable(lines.join(u'\n')));
    }

    void failuresAreClear_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QString db = dir.filePath(QStringLiteral("db"));
        QTest::newRow("no database option") << QStringList() << 2 << "--database DIR is required";
        QTest::newRow("language not a number")
            << QStringList{QStringLiteral("--database"), db, QStringLiteral("--language"), QStringLiteral("pt")}
            << 2 << "--language needs a number";
        QTest::newRow("module missing")
            << QStringList{QStringLiteral("--database"), db, QStringLiteral("--module"), dir.filePath(QStringLiteral("none.so"))}
            << 4 << "cannot load the module";
        QTest::newRow("trace not writable")
            << QStringList{QStringLiteral("--database"), db, QStringLiteral("--trace"), dir.filePath(QStringLiteral("no/such/dir/trace.log"))}
            << 2 << "cannot write the trace";
        QTest::newRow("library without the exports")
            << QStringList{QStringLiteral("--database"), db, QStringLiteral("--module"),
                           QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6")}
            << 5 << "has no export DBSync";
        QTest::newRow("database not openable")
            << QStringList{QStringLiteral("--database"), QStringLiteral(KORVO_HOST_FILE)} << 3 << "cannot";
    }

    void failuresAreClear()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = runHost(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
    }
};

QTEST_GUILESS_MAIN(TestDemoHost)
#include "tst_demohost.moc"
