#include "pages/bookpages.h"

#include "pages/pagefont.h"

#include "core/book/bookparagraph.h"

#include <QStringView>

#include <algorithm>

namespace {

constexpr double kTwip = 1 / 20.0;
constexpr double kFontSize = 12;
constexpr double kCellMargin = 108 * kTwip;
// Ends a text cut to its cell, so that the reader knows there is more.
const QString kCutMark = QStringLiteral("\u2026");

// The row below continues a merge group of this row.
bool continuesBelow(const BookTable &table, int row)
{
    if (row + 1 >= table.rowCount())
        return false;
    for (const TableCell &cell : table.row(row + 1).cells) {
        if (cell.merge == TableCell::Merge::Continue)
            return true;
    }
    return false;
}

// The lines of a text, split at its line ends; tabs read as blanks.
QStringList textLines(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return plain.split(QLatin1Char('\n'));
}

} // namespace

BookPages::BookPages(QPagedPaintDevice *device, QPainter *painter)
    : m_canvas(device, painter, kMargin),
      m_rules(&m_canvas)
{
    m_canvas.setFont(PageFont::serif(kFontSize));
}

void BookPages::paragraph(const BookParagraph &paragraph)
{
    // A line too long for the page wraps at its blanks, as in the .docx.
    for (const QString &line : textLines(paragraph.text)) {
        QStringView rest(line);
        do {
            const qsizetype length = fittingLength(rest, m_canvas.textWidth());
            const double top = place(m_canvas.lineHeight());
            m_canvas.text(0, top + m_canvas.ascent(), rest.left(length).toString());
            rest = rest.mid(length);
            while (rest.startsWith(QLatin1Char(' ')))
                rest = rest.mid(1);
        } while (!rest.isEmpty());
    }
    if (paragraph.pageBreak)
        m_canvas.endPage();
    m_afterTable = false;
}

void BookPages::table(const BookTable &table)
{
    // Two tables in a row have an empty paragraph between them.
    if (m_afterTable)
        paragraph(BookParagraph());
    for (int r = 0; r < table.rowCount(); ++r) {
        const double height = rowHeight(table, r);
        // A merge group moves to the next page as a whole.
        const bool groupStart = r == 0 || !continuesBelow(table, r - 1);
        const double needed = groupStart ? keptHeight(table, r) : height;
        if (r > 0 && !fits(needed)) {
            m_rules.close(table, r - 1, m_y);
            m_canvas.endPage();
        }
        const double top = place(height);
        m_rules.addRow(table, r, top, height);
        for (int c = 0; c < table.row(r).cells.size(); ++c)
            drawCellText(table, r, c, top);
    }
    if (table.rowCount() > 0)
        m_rules.close(table, table.rowCount() - 1, m_y);
    m_afterTable = true;
}

void BookPages::finish(const BookParagraph &last)
{
    paragraph(last);
}

bool BookPages::fits(double height) const
{
    // A block taller than a whole page starts at the top of one.
    return m_y == 0 || m_y + height <= m_canvas.textHeight() + 1e-6;
}

double BookPages::place(double height)
{
    if (m_canvas.beginPage()) {
        m_y = 0;
    } else if (!fits(height)) {
        m_canvas.endPage();
        m_canvas.beginPage();
        m_y = 0;
    }
    const double top = m_y;
    m_y += height;
    return top;
}

double BookPages::rowHeight(const BookTable &table, int row) const
{
    const int height = table.row(row).height;
    return height > 0 ? height * kTwip : m_canvas.lineHeight();
}

double BookPages::keptHeight(const BookTable &table, int row) const
{
    double height = rowHeight(table, row);
    for (int r = row; continuesBelow(table, r); ++r)
        height += rowHeight(table, r + 1);
    return height;
}

double BookPages::groupHeight(const BookTable &table, int row, int column) const
{
    double height = rowHeight(table, row);
    if (table.cell(row, column).merge != TableCell::Merge::Restart)
        return height;
    const int left = table.cellLeft(row, column);
    for (int r = row + 1; r < table.rowCount(); ++r) {
        bool continued = false;
        for (int c = 0; c < table.row(r).cells.size() && !continued; ++c) {
            continued = table.cellLeft(r, c) == left && table.cell(r, c).merge == TableCell::Merge::Continue;
        }
        if (!continued)
            break;
        height += rowHeight(table, r);
    }
    return height;
}

void BookPages::drawCellText(const BookTable &table, int row, int column, double top)
{
    const TableCell &cell = table.cell(row, column);
    const double left = table.cellLeft(row, column) * kTwip;
    for (const CellLine &line : cell.lines)
        m_canvas.line(left + line.x1, top + line.y1, left + line.x2, top + line.y2, kSketchLine);
    if (cell.text.isEmpty() || cell.merge == TableCell::Merge::Continue)
        return;
    const double margin = cell.noSideMargins ? 0 : kCellMargin;
    const double indent = cell.textIndent * kTwip;
    const double width = cell.width * kTwip - 2 * margin - indent;
    // An exact row shows only the first line of a text that wraps; a line
    // too long for the cell is cut there, with a mark.
    const QString first = textLines(cell.text).first();
    QString shown = first.left(fittingLength(first, width));
    if (shown.size() < first.size()) {
        shown = first.left(fittingLength(first, width - m_canvas.advance(kCutMark)));
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        shown += kCutMark;
    }
    double baseline = top + m_canvas.ascent();
    if (cell.centredVertically)
        baseline = top + (groupHeight(table, row, column) - m_canvas.lineHeight()) / 2 + m_canvas.ascent();
    m_canvas.text(left + margin + indent, baseline, shown);
}

// How much of text fits in width on one line: all of it, or up to the last
// blank that fits, or, for a single long word, the characters that fit.
qsizetype BookPages::fittingLength(QStringView text, double width) const
{
    // No glyph of the font is wider than its size: short texts fit unmeasured.
    if (text.isEmpty() || text.size() * kFontSize <= width)
        return text.size();
    // Only a head of the text is measured, one surely wider than the line,
    // so that the time follows the line's length, not the text's: the sum of
    // the glyphs' own widths finds it, and a head that still fits (joined
    // glyphs may be narrower than their sum) grows until it does not.
    qsizetype end = 0;
    double sum = 0;
    do {
        sum += m_canvas.advance(text.at(end++));
    } while (end < text.size() && sum <= 2 * width);
    QString all = text.left(end).toString();
    while (m_canvas.advance(all) <= width) {
        if (end == text.size())
            return text.size();
        end = std::min(text.size(), 2 * end);
        all = text.left(end).toString();
    }
    qsizetype length = all.size();
    while (length > 1 && m_canvas.advance(all.left(length)) > width)
        --length;
    const qsizetype blank = all.lastIndexOf(QLatin1Char(' '), length);
    return blank > 0 ? blank : length;
}
