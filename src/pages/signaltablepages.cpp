/*
 * Prints a board's connectors one after another, starting a fresh page for each and for each
 * continuation. draw() sets up one canvas and font for the whole run and hands every connector to
 * a short-lived ConnectorPrinter. That splits the pins into page-sized groups and draws heading,
 * grid, texts and sketch for each group. Row and column sizes are fixed, while the rows that fit
 * follow from the page height and the font's line height.
 */
#include "pages/signaltablepages.h"

#include "pages/pagecanvas.h"
#include "pages/pagefont.h"

#include "core/book/connectortables.h"
#include "core/book/sketchmarks.h"

#include <algorithm>

namespace {

// The window's page is drawn in pixels of a 21-pixel row; on paper a
// pixel of it is this many points.
constexpr double kPoint = 0.75;
// 15.75 points. The pin table is 300 + 100 + 30 pixels wide, 322.5 points, and the sketch adds
// 81.75 on its left.
constexpr double kRow = 21 * kPoint;
constexpr double kSketch = 109 * kPoint;
constexpr double kLabel = 30 * kPoint;
constexpr double kSignal = 300 * kPoint;
constexpr double kAux = 100 * kPoint;
// From here on the values are already in points and are not scaled by kPoint.
constexpr double kMargin = 28.35; // 1 cm
constexpr double kFontSize = 10;
constexpr double kTextInset = 2;
constexpr double kLine = 0.5;
constexpr double kSketchLine = 0.75;

class ConnectorPrinter
{
public:
    ConnectorPrinter(PageCanvas *canvas, const BoardSnapshot &board, const Connector &connector)
        : m_canvas(canvas),
          m_board(board),
          m_connector(connector),
          m_left(connector.isPaint ? kSketch : 0)
    {
    }

    // Splits the pins into groups of perPage rows. With a text height of 785.3 points and a
    // heading of 23, 762.3 / 15.75 gives 48 rows, so 100 pins take pages of 48, 48 and 4.
    void draw()
    {
        // At least one row per page, or a page too low for a row would keep the loop from
        // advancing.
        const int perPage = std::max(1, int((m_canvas->textHeight() - headingHeight()) / kRow));
        int row = 0;
        // The body runs once even for a connector without pins, which still gets its page and
        // heading.
        do {
            const int rows = std::min(perPage, m_connector.pinCount() - row);
            // Ending the page first forces a new one; before the first page this has no effect.
            m_canvas->endPage();
            m_canvas->beginPage();
            drawHeading();
            drawRows(row, rows, headingHeight());
            row += rows;
        } while (row < m_connector.pinCount());
    }

private:
    // One line for the heading text and one left blank below it. It depends on the canvas font,
    // which must be set before draw().
    double headingHeight() const { return 2 * m_canvas->lineHeight(); }

    void drawHeading()
    {
        m_canvas->text(0, m_canvas->ascent(), ConnectorTables::connectorHeading(m_board, m_connector));
    }

    // Draws count rows starting with pin first, with the grid's upper edge at top. Rows are placed
    // by their position on this page, pins are looked up by their index in the connector.
    void drawRows(int first, int count, double top)
    {
        // The four upright lines: 81.75, 104.25, 329.25 and 404.25 points with a sketch, 0, 22.5,
        // 247.5 and 322.5 without.
        const double columns[] = { m_left, m_left + kLabel, m_left + kLabel + kSignal,
                                   m_left + kLabel + kSignal + kAux };
        const double bottom = top + count * kRow;
        // One line more than there are rows, to close the grid at the bottom.
        for (int i = 0; i <= count; ++i)
            m_canvas->line(m_left, top + i * kRow, columns[3], top + i * kRow, kLine);
        for (const double x : columns)
            m_canvas->line(x, top, x, bottom, kLine);
        // Centres the font's line in the row: with a line height of 11.5 and an ascent of 8.9 the
        // baseline lies 2.125 + 8.9, about 11 points, below the row's top.
        const double baseline = (kRow - m_canvas->lineHeight()) / 2 + m_canvas->ascent();
        for (int i = 0; i < count; ++i) {
            const Pin &pin = m_connector.pins.at(first + i);
            const double y = top + i * kRow;
            m_canvas->text(columns[0] + kTextInset, y + baseline, pin.pinLabel);
            m_canvas->text(columns[1] + kTextInset, y + baseline, pin.signal);
            m_canvas->text(columns[2] + kTextInset, y + baseline, pin.auxText);
            if (m_connector.isPaint)
                drawSketch(first + i, y, baseline);
        }
    }

    // The strokes of a row as the window's sketch column draws them; a
    // switch contact is labelled in its own row, left of its pivot.
    void drawSketch(int row, double y, double baseline)
    {
        // The strokes are relative to their row, so only y is shifted; the sketch starts at the
        // left edge of the text area.
        for (const CellLine &line : SketchMarks::rowLines(m_connector.pins, row, kSketch, kRow))
            m_canvas->line(line.x1, y + line.y1, line.x2, y + line.y2, kSketchLine);
        const Pin &pin = m_connector.pins.at(row);
        if (pin.drawShape == 3)
            m_canvas->text(5 * kPoint, y + baseline, SketchMarks::contactLabel(pin));
    }

    PageCanvas *m_canvas;
    const BoardSnapshot &m_board;
    const Connector &m_connector;
    double m_left;
};

} // namespace

namespace SignalTablePages {

int draw(const BoardSnapshot &board, QPagedPaintDevice *device, QPainter *painter)
{
    PageCanvas canvas(device, painter, kMargin);
    // The font comes before any connector, since the rows per page are computed from its line
    // height.
    canvas.setFont(PageFont::serif(kFontSize));
    for (const Connector &connector : board.connectors)
        ConnectorPrinter(&canvas, board, connector).draw();
    // Zero for a board without connectors, as no page was begun.
    return canvas.pageCount();
}

} // namespace SignalTablePages
