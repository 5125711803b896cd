#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPen>

class QPagedPaintDevice;
class QPainter;
class QString;

// A painter on the pages of a paged device (a PDF writer or a printer),
// addressed in points from the top left corner of the text area, so that
// the layouts above it do not depend on the device's resolution. A page
// is begun only when something is drawn on it, so a document never ends
// with an empty page it did not ask for.
class PageCanvas
{
public:
    // The painter must be active on the device; neither is owned.
    // margin: the page margin in points on every side.
    PageCanvas(QPagedPaintDevice *device, QPainter *painter, double margin);

    double textWidth() const { return m_textWidth; }
    double textHeight() const { return m_textHeight; }

    // Ends the page in hand; what is drawn next goes on a new page.
    void endPage() { m_pageOpen = false; }
    // Makes sure a page is open for drawing; returns true when it had to
    // begin one.
    bool beginPage();
    int pageCount() const { return m_pageCount; }

    void setFont(const QFont &font);
    // Metrics of the current font, in points.
    double ascent() const { return m_metrics.ascent() / m_scale; }
    // Ascent, descent and the font's line gap, as a word processor spaces lines.
    double lineHeight() const { return m_metrics.lineSpacing() / m_scale; }
    double advance(const QString &text) const { return m_metrics.horizontalAdvance(text) / m_scale; }
    double advance(QChar c) const { return m_metrics.horizontalAdvance(c) / m_scale; }
    // Text at a baseline.
    void text(double x, double baseline, const QString &text);
    // A line of the given width in points.
    void line(double x1, double y1, double x2, double y2, double width);

private:
    double toDevice(double points) const { return points * m_scale; }
    void usePen(double width);

    QPagedPaintDevice *m_device;
    QPainter *m_painter;
    double m_scale;
    double m_left; // of the text area from the device's origin, points
    double m_top;
    double m_textWidth;
    double m_textHeight;
    QFontMetricsF m_metrics;
    double m_penWidth = -1;
    bool m_pageOpen = false;
    int m_pageCount = 0;
};
