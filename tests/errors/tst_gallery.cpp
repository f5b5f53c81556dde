// korvo-gallery's error and inconsistencies commands as a user runs them:
// the error box through the exception hook with the clipboard's text, and
// the inconsistency report written to PDF through the accounting path.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Runs the gallery program through runTool and judges it by its exit status, its printed text and
// the files it leaves. Both tests work on one demo database, created once in m_dir, which also
// receives the screenshot and the PDF. The gallery() helper points each run at that database, so a
// change made by one command is there for the next one and for the direct query that follows the
// PDF run.
class TestErrorsGallery : public QObject
{
    Q_OBJECT

    ToolRun gallery(const QStringList &args)
    {
        // The first argument must be the command name, so args may not be empty. The database
        // option goes in right behind it: {inconsistencies, --pdf, x} becomes inconsistencies
        // --database <db> --pdf x.
        return runTool(QStringLiteral(KORVO_GALLERY), QStringList{args.first(), QStringLiteral("--database"), db()}
                                                           + args.mid(1));
    }

    QString db() const { return m_dir.filePath(QStringLiteral("db")); }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        hostdb::CreateOptions options;
        options.demo = true;
        hostdb::createDatabase(db(), options);
    }

    void errorBoxAndClipboard()
    {
        const QString png = m_dir.filePath(QStringLiteral("error.png"));
        const ToolRun run = gallery({QStringLiteral("error"), QStringLiteral("--message"),
                                 QStringLiteral("ORA-00001: unique constraint violated"), QStringLiteral("--copy"),
                                 QStringLiteral("--screenshot"), png});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("****** Mensagem Exibida ******\r\n"
                                         "Registro já cadastrado. Verifique os dados informados.\r\n\r\n"
                                         "****** Mensagem Técnica ******\r\n"
                                         "ORA-00001: unique constraint violated\r\n"));
        // A screenshot that was not written loads as a null image of size 0 x 0, so this also
        // proves that the file exists.
        QCOMPARE(QImage(png).size(), QSize(479, 208));
    }

    void inconsistencyReportToPdf()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("inconsistencias.pdf"));
        const ToolRun run = gallery({QStringLiteral("inconsistencies"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("1 page\n"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        {
            // The accounting path emptied the work table again.
            hostdb::registerDriver();
            // The connection and its query live in this inner block so that both are destroyed
            // before removeDatabase; Qt warns and leaves queries unusable when a connection is
            // removed while still in use.
            QSqlDatabase host = QSqlDatabase::addDatabase(hostdb::driverName(), QStringLiteral("check"));
            host.setDatabaseName(db());
            QVERIFY(host.open());
            QSqlQuery count(QStringLiteral("select count(*) from korvo_fis.inconsistencia_contabilizacao"), host);
            QVERIFY(count.next());
            QCOMPARE(count.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        // Another company has none pending: nothing to list.
        const ToolRun again = gallery({QStringLiteral("inconsistencies"), QStringLiteral("--company"),
                                   QStringLiteral("2"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, QStringLiteral("no inconsistencies pending\n"));
    }
};

QTEST_MAIN(TestErrorsGallery)
#include "tst_gallery.moc"
