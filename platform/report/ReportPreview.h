#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;

namespace korvo {

class PicturePages;
class Report;
class ReportRenderer;

// One page of the preview, drawn from its picture at the zoom in use.
class PreviewPage : public QWidget
{
    Q_OBJECT

public:
    enum class Fit { Page, Width, None };

    explicit PreviewPage(const PicturePages &pages, QWidget *parent = nullptr);

    int page() const { return m_page; }   // from 0
    void setPage(int page);
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    void zoomBy(qreal factor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal scale() const;   // screen pixels per device pixel of the pages
    QSizeF paper() const;
    void updateSize();

    QImage sheetImage(const QSize &size, qreal s) const;

    const PicturePages &m_pages;
    mutable QImage m_sheet;
    mutable int m_sheetPage = -1;
    int m_page = 0;
    Fit m_fit = Fit::Page;
    qreal m_scale = 0.1;
};

// The report's print preview. The first page shows as soon as it is laid
// out; the rest are laid out while the window is up (in slices of the event
// loop, so it stays responsive), the page count growing, until the last
// page or until the user stops it. Printing and saving a PDF render the
// report again on the printer or the file, as they do without a preview.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(Report &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;       // laid out so far
    bool layingOut() const;      // more pages are still coming
    PreviewPage *pageView() const { return m_view; }
    const PicturePages &pages() const { return *m_pages; }

    // Lays out pages for about slice milliseconds (the rest until the end
    // when negative); false once there are no more.
    bool layOut(int sliceMs);
    // Stops laying out; the pages so far stay.
    void stop();
    // Lays out the rest at once: printing and saving render the report
    // again over the same data set, which the layout must be done with.
    void finishLayout();

Q_SIGNALS:
    void pagesLaidOut(int pages, bool finished);

protected:
    void changeEvent(QEvent *event) override;

private:
    void createToolBar();
    void retranslate();
    void showPage(int page);
    void updateStatus();

    Report &m_report;
    std::unique_ptr<PicturePages> m_pages;
    std::unique_ptr<ReportRenderer> m_renderer;
    bool m_more = false;
    bool m_stopped = false;

    QToolBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    PreviewPage *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_ofPages = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_timer = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    QAction *m_fitPage = nullptr;
    QAction *m_fitWidth = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_print = nullptr;
    QAction *m_stop = nullptr;
};

} // namespace korvo
