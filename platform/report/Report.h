#pragma once

#include "platform/report/ReportBand.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace korvo {

class Query;

// A banded report over one data set: page setup, bands and their
// printables, laid out in report units (ReportUnits.h).
//
// Rendering reads the data set's rows in place as the pages are filled and
// paints each page as it goes: nothing is copied first and no page is kept
// by the report (a PDF or a printer takes each page as it is finished; the
// preview keeps the pages it shows, as pictures).
//
// A report is a plain object: no window owns it and it owns no window; the
// preview dialog lives only while preview() runs.
class Report : public QObject
{
    Q_OBJECT

public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // --- page ----------------------------------------------------------------
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QMarginsF margins() const { return m_margins; }   // millimetres
    void setMargins(const QMarginsF &millimetres) { m_margins = millimetres; }
    QPageLayout pageLayout() const;

    // The printable area in report units; bands are as wide as it.
    qreal bandWidth() const;
    qreal pageBodyHeight() const;

    // The preview window's caption.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // What the printed document is called: the PDF's title, the print job's
    // name and the file name the save dialog proposes. title() unless a
    // report names its document otherwise (by the title it prints).
    virtual QString documentTitle() const { return m_title; }

    // Rows come from here; none prints no detail band.
    Query *dataSet() const;
    void setDataSet(Query *dataSet);

    // Print a page even when the data set has no rows.
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }

    // --- bands ---------------------------------------------------------------
    ReportBand *addBand(ReportBand::Kind kind);
    const QList<ReportBand *> &bands() const { return m_bands; }
    // The first band of that kind, or null.
    ReportBand *band(ReportBand::Kind kind) const;

    // Before rendering starts; clearing print renders nothing.
    std::function<void(Report &report, bool &print)> beforePrint;

    // --- output --------------------------------------------------------------
    // Renders every page on the device; returns the number of pages.
    // Database errors reading the rows go on as exceptions.
    int render(QPagedPaintDevice &device);
    // Renders to a printer set up with this report's page layout.
    int print(QPrinter &printer);
    // Asks for a printer (print dialog) and prints; false when cancelled.
    bool print(QWidget *parent);
    // Writes the report as a PDF file; throws korvo::Error when the file
    // cannot be written.
    int saveAsPdf(const QString &path);
    // Shows the report in a modal print preview (ReportPreview), maximised
    // and fitted to the page, captioned with title(), with buttons that print
    // it and save it as a PDF: the first page at once, the others as they
    // are laid out; returns when the user closes it.
    void preview(QWidget *parent = nullptr);

Q_SIGNALS:
    // A page has been rendered (1-based).
    void pageRendered(int page);

private:
    friend class ReportBand;

    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    QString m_title;
    QPointer<Query> m_dataSet;
    bool m_printIfEmpty = true;
    QList<ReportBand *> m_bands;
};

} // namespace korvo
