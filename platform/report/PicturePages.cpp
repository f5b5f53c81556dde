#include "platform/report/PicturePages.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace korvo {

// Hands every drawing call on to a painter on the current page's picture.
// The state the report's painter holds goes with it onto each new page.
class PicturePaintEngine : public QPaintEngine
{
public:
    explicit PicturePaintEngine(PicturePages &pages)
        : QPaintEngine(AllFeatures), m_pages(pages) {}

    bool begin(QPaintDevice *) override
    {
        m_target = m_pages.startPicture();
        return m_target != nullptr;
    }
    bool end() override
    {
        m_pages.finishPicture();
        m_target = nullptr;
        return true;
    }
    // A new page's picture takes the whole state again.
    void restart()
    {
        m_target = m_pages.startPicture();
        if (m_hasState)
            apply(m_state, QPaintEngine::AllDirty);
    }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        remember(state, dirty);
        apply(m_state, dirty);
    }

    void drawPath(const QPainterPath &path) override { m_target->drawPath(path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            m_target->drawPolyline(points, count);
        else
            m_target->drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawRects(const QRectF *rects, int count) override { m_target->drawRects(rects, count); }
    void drawLines(const QLineF *lines, int count) override { m_target->drawLines(lines, count); }
    void drawEllipse(const QRectF &rect) override { m_target->drawEllipse(rect); }
    void drawPoints(const QPointF *points, int count) override { m_target->drawPoints(points, count); }
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        m_target->drawPixmap(r, pixmap, source);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override
    {
        m_target->drawImage(r, image, source, flags);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &offset) override
    {
        m_target->drawTiledPixmap(r, pixmap, offset);
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override { m_target->drawTextItem(p, item); }

    Type type() const override { return User; }

private:
    struct State
    {
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        QBrush background;
        Qt::BGMode backgroundMode = Qt::TransparentMode;
        QFont font;
        QTransform transform;
        bool clipEnabled = false;
        Qt::ClipOperation clipOperation = Qt::NoClip;
        QPainterPath clipPath;
        QPainter::RenderHints hints;
        QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
        qreal opacity = 1;
    };

    void remember(const QPaintEngineState &state, DirtyFlags dirty)
    {
        m_hasState = true;
        if (dirty & DirtyPen) m_state.pen = state.pen();
        if (dirty & DirtyBrush) m_state.brush = state.brush();
        if (dirty & DirtyBrushOrigin) m_state.brushOrigin = state.brushOrigin();
        if (dirty & DirtyBackground) m_state.background = state.backgroundBrush();
        if (dirty & DirtyBackgroundMode) m_state.backgroundMode = state.backgroundMode();
        if (dirty & DirtyFont) m_state.font = state.font();
        if (dirty & DirtyTransform) m_state.transform = state.transform();
        if (dirty & DirtyClipEnabled) m_state.clipEnabled = state.isClipEnabled();
        if (dirty & (DirtyClipPath | DirtyClipRegion)) {
            m_state.clipOperation = state.clipOperation();
            if (dirty & DirtyClipPath) {
                m_state.clipPath = state.clipPath();
            } else {
                m_state.clipPath = QPainterPath();
                m_state.clipPath.addRegion(state.clipRegion());
            }
        }
        if (dirty & DirtyHints) m_state.hints = state.renderHints();
        if (dirty & DirtyCompositionMode) m_state.composition = state.compositionMode();
        if (dirty & DirtyOpacity) m_state.opacity = state.opacity();
    }

    // Clips are in the coordinates of the transform they were set under,
    // as a picture records them: the transform goes first.
    void apply(const State &s, DirtyFlags dirty)
    {
        QPainter *p = m_target;
        if (dirty & DirtyPen) p->setPen(s.pen);
        if (dirty & DirtyBrush) p->setBrush(s.brush);
        if (dirty & DirtyBrushOrigin) p->setBrushOrigin(s.brushOrigin);
        if (dirty & DirtyBackground) p->setBackground(s.background);
        if (dirty & DirtyBackgroundMode) p->setBackgroundMode(s.backgroundMode);
        if (dirty & DirtyFont) p->setFont(s.font);
        if (dirty & DirtyTransform) p->setTransform(s.transform);
        if (dirty & (DirtyClipPath | DirtyClipRegion)) {
            if (s.clipOperation == Qt::NoClip)
                p->setClipping(false);
            else
                p->setClipPath(s.clipPath, dirty == AllDirty ? Qt::ReplaceClip : s.clipOperation);
        }
        if (dirty & DirtyClipEnabled) p->setClipping(s.clipEnabled && s.clipOperation != Qt::NoClip);
        if (dirty & DirtyHints) p->setRenderHints(s.hints);
        if (dirty & DirtyCompositionMode) p->setCompositionMode(s.composition);
        if (dirty & DirtyOpacity) p->setOpacity(s.opacity);
    }

    PicturePages &m_pages;
    QPainter *m_target = nullptr;
    State m_state;
    bool m_hasState = false;
};

PicturePages::PicturePages(const QPageLayout &layout, int resolution)
    : m_layout(layout), m_resolution(resolution), m_engine(std::make_unique<PicturePaintEngine>(*this))
{
}

PicturePages::~PicturePages()
{
    finishPicture();
}

bool PicturePages::newPage()
{
    if (!m_painter)
        return false;
    finishPicture();
    m_engine->restart();
    return true;
}

QPaintEngine *PicturePages::paintEngine() const
{
    return m_engine.get();
}

QSize PicturePages::paperPixels() const
{
    return m_layout.fullRectPixels(m_resolution).size();
}

QPainter *PicturePages::startPicture()
{
    m_current = QPicture();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_current)) {
        m_painter.reset();
        return nullptr;
    }
    // The printable area's origin, as a printer's painter has it.
    return m_painter.get();
}

void PicturePages::finishPicture()
{
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
    m_pages.append(m_current);
}

int PicturePages::metric(PaintDeviceMetric metric) const
{
    const QRect paint = m_layout.paintRectPixels(m_resolution);
    switch (metric) {
    case PdmWidth: return paint.width();
    case PdmHeight: return paint.height();
    case PdmWidthMM: return qRound(m_layout.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM: return qRound(m_layout.paintRect(QPageLayout::Millimeter).height());
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_resolution;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace korvo
