// korvo-gallery as a user runs it: a screenshot run on a hostdb directory,
// and the failures it reports.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void screenshotShowsTheDialogAndCancels_data();
    void screenshotShowsTheDialogAndCancels();
    void failuresAreReported_data();
    void failuresAreReported();

private:
    ToolRun gallery(const QStringList &args);

    QTemporaryDir m_dir;
};

ToolRun TestGallery::gallery(const QStringList &args)
{
    return runTool(QStringLiteral(KORVO_GALLERY), args);
}

void TestGallery::initTestCase()
{
    hostdb::CreateOptions options;
    options.demo = true;
    hostdb::createDatabase(m_dir.filePath(QStringLiteral("db")), options);
}

void TestGallery::screenshotShowsTheDialogAndCancels_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("size");

    const QString sql = QStringLiteral("select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                                       "from korvo_mat.fornecedor f");
    QTest::newRow("pick") << QStringList{QStringLiteral("pick"), QStringLiteral("--sql"), sql,
                                         QStringLiteral("--order"), QStringLiteral("Razão Social")}
                          << QSize(540, 438);
    QTest::newRow("pick, single") << QStringList{QStringLiteral("pick"), QStringLiteral("--sql"), sql,
                                                 QStringLiteral("--style"), QStringLiteral("single")}
                                  << QSize(540, 438);
    QTest::newRow("pick2") << QStringList{QStringLiteral("pick2"), QStringLiteral("--sql"), sql}
                           << QSize(705, 440);
    QTest::newRow("pick-old") << QStringList{QStringLiteral("pick-old"), QStringLiteral("--sql"),
                                             sql + QStringLiteral(" where upper(f.razao_social) like :WordSearch")}
                              << QSize(426, 336);
}

void TestGallery::screenshotShowsTheDialogAndCancels()
{
    QFETCH(QStringList, args);
    QFETCH(QSize, size);
    const QString png = m_dir.filePath(QStringLiteral("shot.png"));
    QFile::remove(png);

    const ToolRun run = gallery(args + QStringList{QStringLiteral("--database"), m_dir.filePath(QStringLiteral("db")),
                                               QStringLiteral("--screenshot"), png});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("Null\n"));
    const QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    // A drawn window, not a blank picture: text and frames give many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
}

void TestGallery::failuresAreReported_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QString db = QStringLiteral("@db");
    QTest::newRow("no command") << QStringList{} << 2 << "give one command";
    QTest::newRow("unknown command") << QStringList{QStringLiteral("pick9")} << 2 << "give one command";
    QTest::newRow("no statement") << QStringList{QStringLiteral("pick"), QStringLiteral("--database"), db}
                                  << 2 << "--sql";
    QTest::newRow("bad style") << QStringList{QStringLiteral("pick"), QStringLiteral("--database"), db,
                                              QStringLiteral("--sql"), QStringLiteral("select 1 from dual"),
                                              QStringLiteral("--style"), QStringLiteral("wide")}
                               << 2 << "--style";
    QTest::newRow("no database there") << QStringList{QStringLiteral("pick"), QStringLiteral("--database"),
                                                      QStringLiteral("/nonexistent/korvo"), QStringLiteral("--sql"),
                                                      QStringLiteral("select 1 from dual")}
                                       << 2 << "no hostdb database";
    QTest::newRow("statement refused") << QStringList{QStringLiteral("pick"), QStringLiteral("--database"), db,
                                                      QStringLiteral("--sql"),
                                                      QStringLiteral("select x from korvo_mat.no_such_table"),
                                                      QStringLiteral("--screenshot"), QStringLiteral("@png")}
                                       << 1 << "korvo-gallery: ";
}

void TestGallery::failuresAreReported()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    for (QString &arg : args) {
        if (arg == u"@db")
            arg = m_dir.filePath(QStringLiteral("db"));
        else if (arg == u"@png")
            arg = m_dir.filePath(QStringLiteral("never.png"));
    }
    const ToolRun run = gallery(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestGallery)
#include "tst_gallery.moc"
