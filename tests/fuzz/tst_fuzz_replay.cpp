// Every input kept for a fuzz target, seeds and once-failing inputs alike,
// passes that target's check.

#include "fuzz/checks/FuzzChecks.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

class tst_FuzzReplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptInputs_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        for (const korvo::fuzz::Target &t : korvo::fuzz::targets()) {
            const QString name = QLatin1String(t.name);
            for (const char *kind : {"corpus", "crashes"}) {
                QDirIterator it(QStringLiteral(KORVO_FUZZ_DIR "/%1/%2").arg(QLatin1String(kind), name),
                                QDir::Files);
                while (it.hasNext()) {
                    const QString file = it.next();
                    QTest::addRow("%s/%s/%s", kind, t.name, qPrintable(it.fileName())) << name << file;
                }
            }
        }
    }

    void keptInputs()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray input = f.readAll();
        const korvo::fuzz::Check check = korvo::fuzz::findCheck(target.toLatin1().constData());
        QVERIFY(check);
        const QString problem = check(input);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void everyTargetHasSeeds()
    {
        for (const korvo::fuzz::Target &t : korvo::fuzz::targets()) {
            const QDir seeds(QStringLiteral(KORVO_FUZZ_DIR "/corpus/") + QLatin1String(t.name));
            QVERIFY2(!seeds.entryList(QDir::Files).isEmpty(), t.name);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FuzzReplay)
#include "tst_fuzz_replay.moc"
