#pragma once

#include "pages/pagecanvas.h"
#include "pages/tablerules.h"

#include "core/book/booksink.h"

class QPagedPaintDevice;
class QPainter;

// The wiring book placed on A4 pages as a word processor lays out its
// .docx: the same font, margins and exact row heights, a paragraph is one
// line, a table row that does not fit goes to the next page (a merge
// group with its rows), and a page break starts a new page. Each block is
// drawn as it arrives; nothing of an earlier block is kept.
class BookPages : public BookSink
{
public:
    // The margin of the .docx: 1 cm (567 twips) on every side.
    static constexpr double kMargin = 567 / 20.0;

    // The painter must be active on the device; neither is owned.
    BookPages(QPagedPaintDevice *device, QPainter *painter);

    void paragraph(const BookParagraph &paragraph) override;
    void table(const BookTable &table) override;
    void finish(const BookParagraph &last) override;

    int pageCount() const { return m_canvas.pageCount(); }

private:
    // The width of the sketch lines: 0.75 pt, as in the .docx.
    static constexpr double kSketchLine = 0.75;

    bool fits(double height) const;
    // The top of a block of this height: where the page in hand has room
    // for it, else the top of a new page.
    double place(double height);
    double rowHeight(const BookTable &table, int row) const;
    // The height of the rows that must stay on one page from row on.
    double keptHeight(const BookTable &table, int row) const;
    // The height of a cell, with the rows its merge group spans.
    double groupHeight(const BookTable &table, int row, int column) const;
    void drawCellText(const BookTable &table, int row, int column, double top);
    qsizetype fittingLength(QStringView text, double width) const;

    PageCanvas m_canvas;
    TableRules m_rules;
    double m_y = 0; // used height of the page in hand, points
    bool m_afterTable = false;
};
