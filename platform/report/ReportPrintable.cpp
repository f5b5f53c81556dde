#include "platform/report/ReportPrintable.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportContext.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace korvo {

// --- ReportPrintable ---------------------------------------------------------

ReportPrintable::ReportPrintable(ReportBand *band)
    : QObject(band)
{
    band->adopt(this);
}

ReportPrintable::~ReportPrintable()
{
    if (auto *owner = band())
        owner->release(this);
}

ReportBand *ReportPrintable::band() const
{
    return static_cast<ReportBand *>(parent());
}

void ReportPrintable::setGeometry(qreal left, qreal top, qreal width, qreal height)
{
    m_rect = QRectF(left, top, width, height);
}

void ReportPrintable::prepare(const ReportContext &) {}

qreal ReportPrintable::printHeight(QPainter &, const ReportContext &) const
{
    return m_rect.height();
}

QRectF ReportPrintable::placedRect(QPainter &, qreal bandWidth, const ReportContext &) const
{
    return alignedToBand(m_rect, bandWidth);
}

QRectF ReportPrintable::alignedToBand(QRectF rect, qreal bandWidth) const
{
    switch (m_bandAlign) {
    case BandAlign::None:
        break;
    case BandAlign::Left:
        rect.moveLeft(0);
        break;
    case BandAlign::Right:
        rect.moveLeft(bandWidth - rect.width());
        break;
    case BandAlign::Width:
        rect.setLeft(0);
        rect.setWidth(bandWidth);
        break;
    }
    return rect;
}

// --- ReportTextPrintable -----------------------------------------------------

ReportTextPrintable::ReportTextPrintable(ReportBand *band)
    : ReportPrintable(band)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

void ReportTextPrintable::setFont(const QFont &font)
{
    m_font = font;
    m_scaledFor = 0;
}

void ReportTextPrintable::setFontSize(qreal points)
{
    m_font.setPointSizeF(points);
    m_scaledFor = 0;
}

void ReportTextPrintable::setBold(bool on)
{
    m_font.setBold(on);
    m_scaledFor = 0;
}

void ReportTextPrintable::setItalic(bool on)
{
    m_font.setItalic(on);
    m_scaledFor = 0;
}

int ReportTextPrintable::flags() const
{
    return int(m_alignment | Qt::AlignTop) | (m_stretch ? Qt::TextWordWrap : Qt::TextSingleLine);
}

const QFont &ReportTextPrintable::deviceFont(const ReportContext &context) const
{
    if (m_scaledFor != context.fontScale) {
        m_scaled = m_font;
        m_scaled.setPointSizeF(m_font.pointSizeF() * context.fontScale);
        m_scaledFor = context.fontScale;
        m_metrics.reset();
        m_measuredWidth = -1;
    }
    return m_scaled;
}

// The scale stands for the device's resolution, so metrics taken on one
// device hold on any other the same scale was computed for.
const QFontMetricsF &ReportTextPrintable::deviceMetrics(QPainter &painter, const ReportContext &context) const
{
    const QFont &font = deviceFont(context);
    if (!m_metrics)
        m_metrics.emplace(font, painter.device());
    return *m_metrics;
}

qreal ReportTextPrintable::printHeight(QPainter &painter, const ReportContext &context) const
{
    if (!m_stretch)
        return height();
    const QString content = text(context);
    if (content.isEmpty())
        return height();
    // The device font's pixels are report units (see ReportContext::fontScale).
    const QFontMetricsF &metrics = deviceMetrics(painter, context);
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width(), 1e6), flags(), content);
    return qMax(height(), needed.height());
}

QRectF ReportTextPrintable::placedRect(QPainter &painter, qreal bandWidth,
                                       const ReportContext &context) const
{
    QRectF rect = geometry();
    if (m_autoSize) {
        const QString content = text(context);
        if (m_measuredWidth < 0 || content != m_measured) {
            m_measuredWidth = deviceMetrics(painter, context).horizontalAdvance(content);
            m_measured = content;
        }
        rect.setWidth(m_measuredWidth);
    }
    rect = alignedToBand(rect, bandWidth);
    if (m_stretch)
        rect.setHeight(printHeight(painter, context));
    return rect;
}

void ReportTextPrintable::paint(QPainter &painter, const QRectF &rect, const ReportContext &context) const
{
    if (!m_transparent)
        painter.fillRect(rect, m_color);
    const QString content = text(context);
    if (content.isEmpty())
        return;
    // Most texts of a band share a font: set again, the PDF engine would
    // write the whole graphics state again for each.
    const QFont &font = deviceFont(context);
    if (painter.font() != font)
        painter.setFont(font);
    // A text wider than its printable ends with "…" at a character
    // boundary, so no glyph is printed in part (a half digit reads as
    // another number); drawText still clips where a line runs past the
    // rectangle (a row taller than the page), and only there.
    const QString shown = m_autoSize || m_stretch ? content : fitted(content, rect.width(), painter, context);
    painter.drawText(rect, flags() | (m_autoSize ? Qt::TextDontClip : 0), shown);
}

QString ReportTextPrintable::fitted(const QString &content, qreal width, QPainter &painter,
                                    const ReportContext &context) const
{
    const QFontMetricsF &metrics = deviceMetrics(painter, context);
    // Most cells are far narrower than their column: no glyph is wider
    // than the font's widest, so these need no measuring.
    if (content.size() * metrics.maxWidth() <= width || metrics.horizontalAdvance(content) <= width)
        return content;
    return metrics.elidedText(content, Qt::ElideRight, width);
}

// --- the printables ----------------------------------------------------------

ReportLabel::ReportLabel(ReportBand *band, const QString &caption)
    : ReportTextPrintable(band), m_caption(caption)
{
}

QString ReportLabel::text(const ReportContext &) const
{
    return m_caption;
}

ReportDataText::ReportDataText(ReportBand *band)
    : ReportTextPrintable(band)
{
}

void ReportDataText::prepare(const ReportContext &)
{
    m_index = m_dataSet ? m_dataSet->fieldIndex(m_field) : -1;
}

QString ReportDataText::text(const ReportContext &context) const
{
    if (!m_dataSet || m_index < 0)
        return {};
    // The report's own rows are read in place; another data set gives its
    // current row.
    if (m_dataSet == context.dataSet)
        return reportText(m_dataSet->rowValue(context.row, m_index));
    return reportText(m_dataSet->value(m_index));
}

ReportSysData::ReportSysData(ReportBand *band, Data data)
    : ReportTextPrintable(band), m_data(data)
{
}

QString ReportSysData::text(const ReportContext &context) const
{
    // Written as every value of the module; the stamp's time is there also
    // at midnight, when a printed page would otherwise lose it.
    switch (m_data) {
    case Data::Date:
        return Application::textOf(context.issued.date());
    case Data::Time:
        return context.issued.toString(QStringLiteral("HH:mm:ss"));
    case Data::DateTime:
        return Application::textOf(context.issued, {.timeAtMidnight = true});
    case Data::PageNumber:
        return QString::number(context.page);
    }
    return {};
}

ReportImage::ReportImage(ReportBand *band)
    : ReportPrintable(band)
{
}

void ReportImage::paint(QPainter &painter, const QRectF &rect, const ReportContext &) const
{
    if (m_picture.isNull())
        return;
    if (m_stretch) {
        painter.drawImage(rect, m_picture);
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(rect.topLeft(), m_picture);
    painter.restore();
}

ReportLine::ReportLine(ReportBand *band)
    : ReportPrintable(band)
{
}

void ReportLine::paint(QPainter &painter, const QRectF &rect, const ReportContext &) const
{
    painter.drawLine(QLineF(rect.left(), rect.top(), rect.right(), rect.top()));
}

// --- values ------------------------------------------------------------------

QString reportText(const QVariant &value)
{
    // Printed as the grids show it: one formatter for the whole module.
    return Application::textOf(value);
}

} // namespace korvo
