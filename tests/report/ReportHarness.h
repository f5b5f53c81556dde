#pragma once

// What the report tests share: the module on a hostdb database
// (ModuleHarness) with a current company, and the text of a PDF read back
// with pdftotext.

#include "hostdb/testing/TempHostDb.h"
#include "platform/app/Application.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/ModuleHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

class ReportHarness : public ModuleHarness
{
public:
    explicit ReportHarness(hostdb::TempHostDb::Data data = hostdb::TempHostDb::Data::Small)
        : ModuleHarness(data)
    {
        setCompany(1);
        host.clearStatements();
    }

    void setCompany(int company)
    {
        host.exec(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"),
                  {{QStringLiteral("empresa"), company}});
    }

    std::unique_ptr<korvo::Query> open(const QString &sql)
    {
        auto query = std::make_unique<korvo::Query>();
        query->setSqlText(sql);
        query->open();
        return query;
    }
};

// The text of every page of a PDF (pdftotext), empty when it cannot run.
inline QStringList pdfPages(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess run;
    run.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A PDF's document title from its metadata (pdfinfo), null when it cannot run.
inline QString pdfTitle(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess run;
    run.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    }
    return QStringLiteral("");
}

// Every page of a PDF drawn by poppler (pdftoppm) at dpi, empty when it
// cannot run.
inline QList<QImage> pdfImages(const QString &path, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    const QString prefix = path + QStringLiteral(".page");
    QProcess run;
    run.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path, prefix});
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return {};
    const QFileInfo info(path);
    const QStringList files = QDir(info.absolutePath())
                                  .entryList({info.fileName() + QStringLiteral(".page-*.png")}, QDir::Files, QDir::Name);
    QList<QImage> pages;
    for (const QString &file : files)
        pages << QImage(info.absolutePath() + u'/' + file);
    return pages;
}

// Cells of side pixels whose ink (mean darkness, 0 to 255) differs by more
// than tolerance between two pictures, as "x,y" of the cell: two drawings
// of the same page by different hands differ at the edges of glyphs only,
// which a cell averages out; a text missing or moved differs whole.
inline QStringList inkDifferences(const QImage &a, const QImage &b, int side, int tolerance)
{
    const auto ink = [side](const QImage &image, int cx, int cy) {
        qint64 sum = 0;
        int count = 0;
        for (int y = cy * side; y < qMin(image.height(), (cy + 1) * side); ++y) {
            for (int x = cx * side; x < qMin(image.width(), (cx + 1) * side); ++x) {
                sum += 255 - qGray(image.pixel(x, y));
                ++count;
            }
        }
        return count ? int(sum / count) : 0;
    };
    QStringList cells;
    const int columns = (qMin(a.width(), b.width()) + side - 1) / side;
    const int rows = (qMin(a.height(), b.height()) + side - 1) / side;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < columns; ++cx) {
            if (qAbs(ink(a, cx, cy) - ink(b, cx, cy)) > tolerance)
                cells << QStringLiteral("%1,%2").arg(cx).arg(cy);
        }
    }
    return cells;
}

inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}
