/*
 * Maps drawing in points from the corner of the text area onto a paged device, by shifting each
 * coordinate by the margins and multiplying it by one scale. endPage() only marks the page as
 * ended, and the device moves on at the next beginPage(). text() and line() open no page
 * themselves, so callers run beginPage() first. Font metrics are kept in device units and divided
 * back to points by the getters.
 */
#include "pages/pagecanvas.h"

#include <QPagedPaintDevice>
#include <QPainter>

PageCanvas::PageCanvas(QPagedPaintDevice *device, QPainter *painter, double margin)
    : m_device(device),
      m_painter(painter),
      m_scale(device->logicalDpiY() / 72.0),
      m_metrics(QFont(), device)
{
    // The text area is the full page less the margin on both sides: a page 595 points wide with a
    // margin of 28.35 leaves 538.3.
    const QSizeF page = device->pageLayout().fullRectPoints().size();
    const QMarginsF deviceMargins = device->pageLayout().marginsPoints();
    // The device draws from inside its own margins (a printer's unprintable
    // border): they are part of the page margin, not added to it.
    m_left = std::max(margin - deviceMargins.left(), 0.0);
    m_top = std::max(margin - deviceMargins.top(), 0.0);
    m_textWidth = page.width() - 2 * margin;
    m_textHeight = page.height() - 2 * margin;
}

bool PageCanvas::beginPage()
{
    if (m_pageOpen)
        return false;
    // The device starts with its first page.
    if (m_pageCount > 0)
        m_device->newPage();
    ++m_pageCount;
    m_pageOpen = true;
    return true;
}

void PageCanvas::setFont(const QFont &font)
{
    // Painter and metrics change together, or text would be measured in one font and drawn in
    // another.
    m_painter->setFont(font);
    m_metrics = QFontMetricsF(font, m_device);
}

void PageCanvas::text(double x, double baseline, const QString &text)
{
    if (text.isEmpty())
        return;
    m_painter->drawText(QPointF(toDevice(m_left + x), toDevice(m_top + baseline)), text);
}

void PageCanvas::line(double x1, double y1, double x2, double y2, double width)
{
    usePen(width);
    m_painter->drawLine(
            QLineF(toDevice(m_left + x1), toDevice(m_top + y1), toDevice(m_left + x2), toDevice(m_top + y2)));
}

void PageCanvas::usePen(double width)
{
    // Neighbouring lines often share a width, so the pen is set only on a change. The initial -1
    // makes the first line set it. A pen set on the painter elsewhere would go unnoticed here.
    if (width == m_penWidth)
        return;
    m_penWidth = width;
    QPen pen(Qt::black);
    pen.setWidthF(toDevice(width));
    // A flat cap ends the line exactly at its end points; a square one would add half the width at
    // both ends.
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
}
