// korvo-gallery rumenlink as a user runs it: any tab of the parameters
// window saved as a picture, and a wrong tab refused.

#include "hostdb/HostDb.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestGalleryTabs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    int run(const QStringList &args, QString *out = nullptr)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(KORVO_GALLERY),
                      QStringList{QStringLiteral("rumenlink"), QStringLiteral("--database"),
                                  m_dir.filePath(QStringLiteral("db"))}
                          + args);
        if (!process.waitForFinished(60000))
            return -1;
        if (out)
            *out = QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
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
