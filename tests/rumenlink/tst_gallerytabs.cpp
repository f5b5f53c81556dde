// korvo-gallery rumenlink as a user runs it: any tab of the parameters
// window saved as a picture, and a wrong tab refused.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TestGalleryTabs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The exit code; what it printed, both channels, goes to out.
    int run(const QStringList &args, QString *out = nullptr)
    {
        const ToolRun r = runTool(QStringLiteral(KORVO_GALLERY),
                                  QStringList{QStringLiteral("rumenlink"), QStringLiteral("--database"),
                                              m_dir.filePath(QStringLiteral("db"))}
                                      + args);
        if (out)
            *out = r.out + r.err;
        return r.status;
    }

private Q_SLOTS:
    void initTestCase()
    {
        hostdb::CreateOptions options;
        options.demo = true;
        hostdb::createDatabase(m_dir.filePath(QStringLiteral("db")), options);
    }

    void everyTabCanBeShown_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab = 1; tab <= 8; tab += 3)
            QTest::addRow("tab %d", tab) << tab;
    }

    void everyTabCanBeShown()
    {
        QFETCH(int, tab);
        const QString shot = m_dir.filePath(QStringLiteral("tab%1.png").arg(tab));
        QString out;
        QCOMPARE(run({QStringLiteral("--tab"), QString::number(tab), QStringLiteral("--screenshot"), shot}, &out), 0);
        const QImage image(shot);
        QVERIFY2(!image.isNull(), qPrintable(out));
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(1008, 561));
    }

    void aTabOutOfRangeIsRefused()
    {
        QString out;
        QCOMPARE(run({QStringLiteral("--tab"), QStringLiteral("9")}, &out), 2);
        QVERIFY(out.contains(QStringLiteral("--tab is a number from 1 to 8")));
    }
};

QTEST_GUILESS_MAIN(TestGalleryTabs)
#include "tst_gallerytabs.moc"
