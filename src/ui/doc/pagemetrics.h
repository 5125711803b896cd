#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QtMath>

// Sizes of a connector page. The layout was drawn for rows of 21 pixels
// (20 plus a grid line) and an 8-point font; everything scales with the row
// pitch so that larger fonts and high-DPI screens keep the same proportions
// and the sketch strokes still meet the grid rows.
struct PageMetrics
{
    static constexpr int kDesignRowPitch = 21;

    int rowPitch = kDesignRowPitch;

    static PageMetrics forFont(const QFont &font)
    {
        PageMetrics metrics;
        metrics.rowPitch = qMax(kDesignRowPitch, QFontMetrics(font).height() + 6);
        return metrics;
    }

    double scale() const { return double(rowPitch) / kDesignRowPitch; }
    // A length given at the design row pitch, scaled to the font's pitch.
    int px(int designPixels) const { return qRound(designPixels * scale()); }

    int labelColumnWidth() const { return px(30); }
    int signalColumnWidth() const { return px(300); }
    int auxColumnWidth() const { return px(100); }
    int gridLeft() const { return px(115); }
    int gridTop() const { return 3; }
    int sketchWidth() const { return px(115); }
    int sketchColumnWidth() const { return px(109); }
    int commentWidth() const { return px(450); }
    int boardNameWidth() const { return px(241); }
};
