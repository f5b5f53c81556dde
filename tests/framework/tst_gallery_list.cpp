// korvo-gallery list and single as a user runs them: the listing of a list
// window's grid written to a PDF, the windows' screenshots, the failures.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The aliases are the column headings looked for later in the PDF's text.
const QString suppliers = u"select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
                          "from korvo_mat.fornecedor f"_s;

} // namespace

class TestGalleryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pdfListsTheGridAsShown();
    void screenshots_data();
    void screenshots();
    void failuresAreReported_data();
    void failuresAreReported();

private:
    // Puts the command first and the database option right after it, then the test's own
    // arguments, so every run works on the same database. KORVO_GALLERY has to be defined by the
    // build as a string literal.
    ToolRun gallery(const QString &command, const QStringList &args)
    {
        return runTool(QStringLiteral(KORVO_GALLERY), QStringList{command, u"--database"_s, m_dir.filePath(u"db"_s)} + args);
    }

    // Holds the database and every file written by the tool; it is removed with the test object.
    QTemporaryDir m_dir;
};

// Qt Test calls this once before the other tests, so they share one demo database.
void TestGalleryList::initTestCase()
{
    hostdb::CreateOptions options;
    options.demo = true;
    hostdb::createDatabase(m_dir.filePath(u"db"_s), options);
}

void TestGalleryList::pdfListsTheGridAsShown()
{
    const QString pdf = m_dir.filePath(u"list.pdf"_s);
    const ToolRun r = gallery(u"list"_s, {u"--sql"_s, suppliers, u"--caption"_s, u"Fornecedores"_s, u"--pdf"_s, pdf});
    // Checked before the status, so that a failing run shows the tool's own message and not just a
    // number.
    QVERIFY2(!r.err.contains(u"korvo-gallery:"_s), qPrintable(r.err));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.trimmed(), u"1 page"_s);   // 30 suppliers fit on one page

    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
    // The "-" sends the text to standard output, and -layout keeps words of one line together as
    // on the page.
    const ToolRun text = runTool(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QCOMPARE(text.status, 0);
    // One sample of each part: the title made of the prefix and the caption, both headings, the
    // company line and one supplier row.
    for (const QString &expected : {u"Listagem Fornecedores"_s, u"Código"_s, u"Razão Social"_s,
                                    u"KORVO - Sistemas Corporativos"_s, u"Agropecuária Boa Vista Ltda"_s})
        QVERIFY2(text.out.contains(expected), qPrintable(expected));
}

void TestGalleryList::screenshots_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("list") << u"list"_s << QStringList{u"--sql"_s, suppliers};
    QTest::newRow("single") << u"single"_s << QStringList{};
}

void TestGalleryList::screenshots()
{
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    // Named after the command, so the list and single rows do not overwrite each other's picture.
    const QString png = m_dir.filePath(command + u".png"_s);
    const ToolRun r = gallery(command, args + QStringList{u"--screenshot"_s, png});
    QVERIFY2(!r.err.contains(u"korvo-gallery:"_s), qPrintable(r.err));
    QCOMPARE(r.status, 0);
    const QImage image(png);
    // A missing or unreadable file gives a null image, which has no pixels to look at below.
    QVERIFY(!image.isNull());
    // The strip on top is white.
    QCOMPARE(image.pixelColor(image.width() - 2, 2), QColor(Qt::white));
}

void TestGalleryList::failuresAreReported_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Wrong usage ends with 2, a failure while running with 1; the message has to name what was
    // missing or which file failed.
    QTest::newRow("no statement") << QStringList{} << 2 << u"--sql is required"_s;
    QTest::newRow("PDF not writable")
        << QStringList{u"--sql"_s, suppliers, u"--pdf"_s, u"/nonexistent/list.pdf"_s} << 1 << u"list.pdf"_s;
}

void TestGalleryList::failuresAreReported()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const ToolRun r = gallery(u"list"_s, args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_MAIN(TestGalleryList)
#include "tst_gallery_list.moc"
