#pragma once

#include <QList>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPicture>

#include <memory>

class QPainter;

namespace korvo {

class PicturePaintEngine;

// A paged device that keeps each page as a picture, for the preview: a
// report renders on it exactly as on a printer of the same page layout and
// resolution (the same metrics, so the same layout), and each finished page
// can be shown at any zoom while the next ones are still being laid out.
class PicturePages : public QPaintDevice
{
public:
    PicturePages(const QPageLayout &layout, int resolution);
    ~PicturePages() override;

    // Closes the page being painted and starts the next one.
    bool newPage();

    // The pages finished so far; the one being painted is not among them
    // until the painter ends or newPage() is called.
    const QList<QPicture> &pages() const { return m_pages; }
    QPageLayout pageLayout() const { return m_layout; }
    int resolution() const { return m_resolution; }
    // The page's whole paper in device pixels.
    QSize paperPixels() const;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class PicturePaintEngine;
    QPainter *startPicture();
    void finishPicture();

    QPageLayout m_layout;
    int m_resolution;
    QList<QPicture> m_pages;
    QPicture m_current;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PicturePaintEngine> m_engine;
};

} // namespace korvo
