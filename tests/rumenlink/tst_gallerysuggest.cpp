// korvo-gallery suggest as a user runs it on the demo database: one line
// per row with no link, the code suggested or nothing, and the score.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGallerySuggest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    ToolRun run(const QStringList &args)
    {
        return runTool(QStringLiteral(KORVO_GALLERY),
                       QStringList{u"suggest"_s, u"--database"_s, m_dir.filePath(u"db"_s)} + args);
    }

private Q_SLOTS:
    void initTestCase()
    {
        hostdb::CreateOptions options;
        options.demo = true;
        hostdb::createDatabase(m_dir.filePath(u"db"_s), options);
        // A species of no counterpart: every unlinked row of the demo has one.
        hostdb::registerDriver();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(hostdb::driverName(), u"fixture"_s);
            db.setDatabaseName(m_dir.filePath(u"db"_s));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(u"INSERT INTO KORVO_PEC.ESPECIE_GADO VALUES (6, 'Ovino', 1, NULL)"_s),
                     qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(u"fixture"_s);
    }

    // Linked rows (and one whose link points to a code that is gone) are
    // not listed; a row nothing matches has an empty code and score.
    void eachRowWithNoLinkHasALine_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("rows");   // first column and code
        QTest::newRow("Qualidade") << 1 << QStringList{u"4\t4"_s, u"5\t5"_s};
        QTest::newRow("Raça") << 2 << QStringList{u"03\tBRA"_s, u"04\tSEN"_s};
        QTest::newRow("Idade") << 4 << QStringList{u"D4\t4"_s, u"D6\t6"_s, u"D8\t8"_s};
        QTest::newRow("Espécie, active rows") << 5 << QStringList{u"3\tNO"_s, u"4\tMI"_s, u"6\t"_s};
        QTest::newRow("Motivo Entrada DIF") << 7 << QStringList{u"AI\t02"_s, u"CC\t03"_s, u"MC\t04"_s};
    }

    void eachRowWithNoLinkHasALine()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, rows);
        const ToolRun r = run({u"--tab"_s, QString::number(tab)});
        QCOMPARE(r.status, 0);
        QStringList got;
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), 3);
            if (fields[1].isEmpty()) {
                QCOMPARE(fields[2], QString());
            } else {
                bool ok = false;
                const double score = fields[2].toDouble(&ok);
                QVERIFY2(ok && score > 0 && score <= 1, qPrintable(line));
            }
            got << fields[0] + u'\t' + fields[1];
        }
        QCOMPARE(got, rows);
    }

    void aTabOutOfRangeIsRefused()
    {
        const ToolRun r = run({u"--tab"_s, u"8"_s});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(u"--tab of suggest is a mapping tab, 1 to 7"_s), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestGallerySuggest)
#include "tst_gallerysuggest.moc"
