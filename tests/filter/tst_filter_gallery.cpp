// korvo-gallery filter as a user runs it: a screenshot of the dialog over a
// demo catalogue with a starting row, and the failures it reports.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFilterGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void screenshotShowsTheDialogWithItsRows();
    void failuresAreReported_data();
    void failuresAreReported();

private:
    ToolRun gallery(const QStringList &args);

    QTemporaryDir m_dir;
};

ToolRun TestFilterGallery::gallery(const QStringList &args)
{
    return runTool(QStringLiteral(KORVO_GALLERY), QStringList{u"filter"_s, u"--database"_s, m_dir.filePath(u"db"_s)} + args);
}

void TestFilterGallery::initTestCase()
{
    hostdb::CreateOptions options;
    options.demo = true;
    hostdb::createDatabase(m_dir.filePath(u"db"_s), options);
}

void TestFilterGallery::screenshotShowsTheDialogWithItsRows()
{
    const QString png = m_dir.filePath(u"filter.png"_s);
    const ToolRun run = gallery({u"--sql"_s,
                             u"select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                             "from korvo_mat.fornecedor f"_s,
                             u"--row"_s, u"E;Razão Social;INICIADO;Fazenda;"_s, u"--row"_s, u"OU;Código;ENTRE;1;5"_s,
                             u"--screenshot"_s, png});
    QVERIFY2(!run.err.contains(u"korvo-gallery:"_s), qPrintable(run.err));
    QCOMPARE(run.status, 0);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(602, 309));
}

void TestFilterGallery::failuresAreReported_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("no statement") << QStringList{} << 2 << u"--sql is required"_s;
    QTest::newRow("statement the database refuses")
        << QStringList{u"--sql"_s, u"select nope from korvo_mat.fornecedor"_s} << 1 << u"ORA-"_s;
}

void TestFilterGallery::failuresAreReported()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);

    const ToolRun run = gallery(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

QTEST_MAIN(TestFilterGallery)
#include "tst_filter_gallery.moc"
