// korvo-gallery tour as a reviewer runs it: a picture of every window,
// dialog and report page in each language, none of them blank, and an index
// that names each one.

#include "hostdb/HostDb.h"
#include "tests/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A picture of a window that failed to draw is one flat colour, or close.
int coloursIn(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height() && colours.size() <= 64; y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += 2)
            colours.insert(line[x]);
    }
    return int(colours.size());
}

} // namespace

class TestTour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyPicture_data();
    void everyPicture();
    void nothingElse();

private:
    QTemporaryDir m_dir;
    ToolRun m_run;
    QString m_index;
};

void TestTour::initTestCase()
{
    hostdb::CreateOptions options;
    options.demo = true;
    hostdb::createDatabase(m_dir.filePath(u"db"_s), options);
    m_run = runTool(QStringLiteral(KORVO_GALLERY),
                    {u"tour"_s, u"--database"_s, m_dir.filePath(u"db"_s), u"--out"_s, m_dir.filePath(u"tour"_s)},
                    280000);
    QVERIFY2(m_run.status == 0, qPrintable(m_run.err));
    QFile index(m_dir.filePath(u"tour/README.md"_s));
    QVERIFY(index.open(QIODevice::ReadOnly));
    m_index = QString::fromUtf8(index.readAll());
}

void TestTour::everyPicture_data()
{
    QTest::addColumn<QString>("file");
    QStringList windows;
    for (int tab = 1; tab <= 8; ++tab)
        windows << u"rumenlink-tab%1"_s.arg(tab);
    windows << u"list"_s << u"single"_s << u"filter"_s << u"search-global5"_s << u"search-global2"_s
            << u"search-global"_s << u"search-multi"_s << u"error"_s << u"refusal"_s << u"inconsistencies"_s
            << u"listing-preview"_s << u"listing-page"_s << u"inconsistencies-page"_s;
    for (const QString &language : {u"pt"_s, u"es"_s, u"en"_s}) {
        for (const QString &window : std::as_const(windows)) {
            const QString file = window + u'.' + language + u".png"_s;
            QTest::newRow(qPrintable(file)) << file;
        }
    }
}

void TestTour::everyPicture()
{
    QFETCH(QString, file);
    const QImage image(m_dir.filePath(u"tour/"_s + file));
    QVERIFY2(!image.isNull(), "missing or unreadable");
    QVERIFY2(image.width() >= 200 && image.height() >= 100, "too small to show a window");
    QVERIFY2(coloursIn(image) > 8, "blank: the window did not draw");
    QVERIFY2(m_index.contains(u'(' + file + u')'), "not named in the index");
}

// The tour writes what its index names and nothing besides.
void TestTour::nothingElse()
{
    const QStringList pictures = QDir(m_dir.filePath(u"tour"_s)).entryList({u"*.png"_s}, QDir::Files);
    QCOMPARE(pictures.size(), 21 * 3);
    QCOMPARE(m_index.count(u".png)"_s), 21 * 3);
}

QTEST_MAIN(TestTour)
#include "tst_tour.moc"
