#pragma once

#include "platform/db/Query.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <optional>

class QPainter;

namespace korvo {

class ReportBand;
struct ReportContext;

// One thing printed on a band: its place in report units from the band's
// top-left corner, whether it prints at all, and where it goes when aligned
// to the band rather than placed at its left edge. A printable belongs to
// its band (QObject child) and leaves the band's list when deleted.
class ReportPrintable : public QObject
{
    Q_OBJECT

public:
    enum class BandAlign {
        None,   // at left
        Left,   // at the band's left edge
        Right,  // ending at the band's right edge
        Width   // across the whole band
    };

    explicit ReportPrintable(ReportBand *band);
    ~ReportPrintable() override;

    ReportBand *band() const;

    qreal left() const { return m_rect.left(); }
    qreal top() const { return m_rect.top(); }
    qreal width() const { return m_rect.width(); }
    qreal height() const { return m_rect.height(); }
    qreal right() const { return m_rect.left() + m_rect.width(); }
    QRectF geometry() const { return m_rect; }
    void setGeometry(qreal left, qreal top, qreal width, qreal height);
    void setLeft(qreal left) { m_rect.moveLeft(left); }
    void setTop(qreal top) { m_rect.moveTop(top); }
    void setWidth(qreal width) { m_rect.setWidth(width); }
    void setHeight(qreal height) { m_rect.setHeight(height); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    BandAlign bandAlign() const { return m_bandAlign; }
    void setBandAlign(BandAlign align) { m_bandAlign = align; }

    // A free number for the report's own use (the logo's "read once" flag).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Called once before each rendering (data texts find their field).
    virtual void prepare(const ReportContext &context);
    // Height this printable needs for the current row; more than height()
    // only for those that stretch to their contents.
    virtual qreal printHeight(QPainter &painter, const ReportContext &context) const;
    // Where it goes on a band of this width; width() may be measured.
    virtual QRectF placedRect(QPainter &painter, qreal bandWidth, const ReportContext &context) const;
    virtual void paint(QPainter &painter, const QRectF &rect, const ReportContext &context) const = 0;

protected:
    // rect moved (or widened) as bandAlign() says.
    QRectF alignedToBand(QRectF rect, qreal bandWidth) const;

private:
    QRectF m_rect;
    bool m_enabled = true;
    BandAlign m_bandAlign = BandAlign::None;
    int m_tag = 0;
};

// A printable that prints one text: font (point sizes), justification,
// background, clipped to its rectangle unless it sizes itself to the text.
// A stretching text wraps at its width and grows downwards, and its band
// grows with it.
class ReportTextPrintable : public ReportPrintable
{
    Q_OBJECT

public:
    explicit ReportTextPrintable(ReportBand *band);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    void setFontSize(qreal points);
    void setBold(bool on);
    void setItalic(bool on);

    // Horizontal justification of the text inside the rectangle.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment & Qt::AlignHorizontal_Mask; }

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // Width follows the text (the width set is then ignored).
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    bool stretches() const { return m_stretch; }
    void setStretches(bool on) { m_stretch = on; }

    // The text printed for the current row or page.
    virtual QString text(const ReportContext &context) const = 0;

    qreal printHeight(QPainter &painter, const ReportContext &context) const override;
    QRectF placedRect(QPainter &painter, qreal bandWidth, const ReportContext &context) const override;
    void paint(QPainter &painter, const QRectF &rect, const ReportContext &context) const override;

protected:
    // The font sized for the painter's device (see ReportContext::fontScale).
    const QFont &deviceFont(const ReportContext &context) const;
    // Its metrics on that device, kept with it: measuring with a fresh
    // QFontMetricsF loads the font engine again for every text.
    const QFontMetricsF &deviceMetrics(QPainter &painter, const ReportContext &context) const;
    // The content as it fits in width: whole, or cut before a character
    // with "…" after it.
    QString fitted(const QString &content, qreal width, QPainter &painter, const ReportContext &context) const;

private:
    int flags() const;

    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_transparent = true;
    QColor m_color = Qt::white;
    bool m_autoSize = false;
    bool m_stretch = false;
    mutable QFont m_scaled;
    mutable qreal m_scaledFor = 0;
    mutable std::optional<QFontMetricsF> m_metrics;   // of m_scaled
    // The last text an auto-sized printable measured (a label's, on every
    // page) and its width.
    mutable QString m_measured;
    mutable qreal m_measuredWidth = -1;   // -1: nothing measured
};

// A fixed caption.
class ReportLabel : public ReportTextPrintable
{
    Q_OBJECT

public:
    explicit ReportLabel(ReportBand *band, const QString &caption = {});
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString text(const ReportContext &context) const override;

private:
    QString m_caption;
};

// The value of one field of a data set at the row being printed.
class ReportDataText : public ReportTextPrintable
{
    Q_OBJECT

public:
    explicit ReportDataText(ReportBand *band);
    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *dataSet) { m_dataSet = dataSet; }
    QString dataField() const { return m_field; }
    void setDataField(const QString &field) { m_field = field; }

    void prepare(const ReportContext &context) override;
    QString text(const ReportContext &context) const override;

private:
    QPointer<Query> m_dataSet;
    QString m_field;
    int m_index = -1;
};

// What the report itself knows: the issue date or time, the page number.
class ReportSysData : public ReportTextPrintable
{
    Q_OBJECT

public:
    enum class Data { Date, Time, DateTime, PageNumber };
    ReportSysData(ReportBand *band, Data data);
    Data data() const { return m_data; }
    QString text(const ReportContext &context) const override;

private:
    Data m_data;
};

// A picture, drawn stretched to the rectangle or at its own size.
class ReportImage : public ReportPrintable
{
    Q_OBJECT

public:
    explicit ReportImage(ReportBand *band);
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    void paint(QPainter &painter, const QRectF &rect, const ReportContext &context) const override;

private:
    QImage m_picture;
    bool m_stretch = true;
};

// A horizontal rule along the top of its rectangle.
class ReportLine : public ReportPrintable
{
    Q_OBJECT

public:
    explicit ReportLine(ReportBand *band);
    void paint(QPainter &painter, const QRectF &rect, const ReportContext &context) const override;
};

// A value as the report prints it: dates "dd/MM/yyyy" (with the time when
// it has one), numbers without grouping, null as nothing.
QString reportText(const QVariant &value);

} // namespace korvo
