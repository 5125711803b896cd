#include "core/word/docxbodywriter.h"

#include "core/book/bookparagraph.h"

#include <QIODevice>

#include <cmath>

namespace {

constexpr int kEmuPerPoint = 12700;
constexpr int kLineWidthEmu = 9525;  // 0.75 pt, a word processor's default line
constexpr int kCellSideMargin = 108; // twips
constexpr int kExactLine = 240;      // twips: 12 pt, the font size
constexpr int kAnchorLine = 20;      // twips: a paragraph that only holds shapes

bool emulatesCentring(const TableCell &cell, const QVector<CellLine> &lines)
{
    return cell.centredVertically && !lines.isEmpty();
}

qint64 toEmu(double points)
{
    return std::llround(points * kEmuPerPoint);
}

void writeBorder(XmlBytes &xml, const char *side, CellBorder border)
{
    xml << "<";
    xml.markup(side);
    if (border == CellBorder::None)
        xml << " w:val=\"nil\"/>";
    else if (border == CellBorder::Heavy)
        xml << " w:val=\"single\" w:sz=\"18\" w:space=\"0\" w:color=\"auto\"/>";
    else
        xml << " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
}

// Blanks at either end or two in a row are lost unless the text says that
// its blanks count.
bool blanksMatter(QStringView text)
{
    return text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')) || text.contains(QLatin1String("  "));
}

// The cell of row whose left edge is left, or -1.
int cellAt(const BookTable &table, int row, int left)
{
    int x = 0;
    const TableRow &r = table.row(row);
    for (int c = 0; c < r.cells.size(); ++c) {
        if (x == left)
            return c;
        x += r.cells.at(c).width;
    }
    return -1;
}

// The row below continues a merge group of this row.
bool continuesBelow(const BookTable &table, int row)
{
    if (row + 1 >= table.rowCount())
        return false;
    const TableRow &below = table.row(row + 1);
    for (const TableCell &cell : below.cells) {
        if (cell.merge == TableCell::Merge::Continue)
            return true;
    }
    return false;
}

// The lines of a cell; for the top cell of a merge group also those of
// the cells below it, which are drawn from the top cell, the only one whose
// paragraph shows. *height gets the group's height in twips.
QVector<CellLine> groupLines(const BookTable &table, int row, int column, int *height)
{
    const TableCell &cell = table.cell(row, column);
    QVector<CellLine> lines = cell.lines;
    *height = table.row(row).height;
    if (cell.merge != TableCell::Merge::Restart)
        return lines;
    const int left = table.cellLeft(row, column);
    for (int r = row + 1; r < table.rowCount(); ++r) {
        const int c = cellAt(table, r, left);
        if (c < 0 || table.cell(r, c).merge != TableCell::Merge::Continue)
            break;
        for (CellLine line : table.cell(r, c).lines) {
            line.y1 += *height / 20.0;
            line.y2 += *height / 20.0;
            lines.append(line);
        }
        *height += table.row(r).height;
    }
    return lines;
}

bool hasHeavyTop(const TableRow &row)
{
    for (const TableCell &cell : row.cells) {
        if (cell.top == CellBorder::Heavy)
            return true;
    }
    return false;
}

} // namespace

QString DocxBodyWriter::xmlSafe(const QString &text)
{
    QString result;
    bool changed = false;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        int length = 1;
        bool allowed;
        if (QChar::isHighSurrogate(c)) {
            allowed = i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode());
            length = allowed ? 2 : 1;
        } else if (QChar::isLowSurrogate(c)) {
            allowed = false;
        } else {
            allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xFFFD);
        }
        if (!allowed && !changed) {
            result = text.left(i);
            changed = true;
        }
        if (allowed && changed)
            result.append(text.mid(i, length));
        i += length - 1;
    }
    return changed ? result : text;
}

DocxBodyWriter::DocxBodyWriter(QIODevice *device)
    : m_xml(device)
{
    m_xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<w:document"
             " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
             " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
             " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
             " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
             "<w:body>";
}

void DocxBodyWriter::paragraph(const BookParagraph &paragraph)
{
    writeParagraph(paragraph.text, paragraph.pageBreak, {});
    m_afterTable = false;
}

void DocxBodyWriter::table(const BookTable &table)
{
    // Two tables with nothing between them would read as one.
    if (m_afterTable)
        writeParagraph(QString(), false, {});
    writeTable(table);
    m_afterTable = true;
}

void DocxBodyWriter::finish(const BookParagraph &last)
{
    writeParagraph(last.text, last.pageBreak, {});
    writeSection();
    m_xml << "</w:body></w:document>";
    m_xml.flush();
}

void DocxBodyWriter::writeParagraph(const QString &text, bool pageBreak, const ParagraphFormat &format,
                                    const QVector<CellLine> &lines)
{
    XmlBytes &xml = m_xml;
    const bool hasProperties = format.keepNext || format.exactLine || format.spaceBefore || format.indent;
    const bool empty = !hasProperties && lines.isEmpty() && text.isEmpty() && !pageBreak;
    if (empty) {
        xml << "<w:p/>";
        return;
    }
    xml << "<w:p>";
    if (hasProperties) {
        xml << "<w:pPr>";
        if (format.keepNext)
            xml << "<w:keepNext/>";
        if (format.exactLine || format.spaceBefore) {
            xml << "<w:spacing";
            if (format.spaceBefore)
                xml << " w:before=\"" << format.spaceBefore << "\"";
            if (format.exactLine)
                xml << " w:line=\"" << format.lineHeight << "\" w:lineRule=\"exact\"";
            xml << "/>";
        }
        if (format.indent)
            xml << "<w:ind w:left=\"" << format.indent << "\"/>";
        xml << "</w:pPr>";
    }
    for (const CellLine &line : lines)
        writeLine(line);
    writeRuns(text);
    if (pageBreak)
        xml << "<w:r><w:br w:type=\"page\"/></w:r>";
    xml << "</w:p>";
}

// Tabs and line ends inside a text become the word processor's own tab and
// line break; everything else goes into w:t.
void DocxBodyWriter::writeRuns(const QString &text)
{
    const QString safe = xmlSafe(text);
    if (safe.isEmpty())
        return;
    XmlBytes &xml = m_xml;
    xml << "<w:r>";
    const QStringView all(safe);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        writeText(all.mid(start, i - start));
        if (c == QLatin1Char('\t')) {
            xml << "<w:tab/>";
        } else {
            xml << "<w:br/>";
            if (c == QLatin1Char('\r') && i + 1 < all.size() && all.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
        start = i + 1;
    }
    writeText(all.mid(start));
    xml << "</w:r>";
}

void DocxBodyWriter::writeText(QStringView text)
{
    if (text.isEmpty())
        return;
    XmlBytes &xml = m_xml;
    if (blanksMatter(text))
        xml << "<w:t xml:space=\"preserve\">";
    else
        xml << "<w:t>";
    xml.text(text) << "</w:t>";
}

void DocxBodyWriter::writeTable(const BookTable &table)
{
    XmlBytes &xml = m_xml;
    const QVector<int> edges = table.gridEdges();
    xml << "<w:tbl><w:tblPr><w:tblW w:w=\"" << (edges.isEmpty() ? 0 : edges.last()) << "\" w:type=\"dxa\"/>"
        << "<w:tblBorders>";
    writeBorder(xml, "w:top", CellBorder::Default);
    writeBorder(xml, "w:left", table.leftBorder());
    writeBorder(xml, "w:bottom", CellBorder::Default);
    writeBorder(xml, "w:right", CellBorder::Default);
    writeBorder(xml, "w:insideH", CellBorder::Default);
    writeBorder(xml, "w:insideV", CellBorder::Default);
    xml << "</w:tblBorders><w:tblLayout w:type=\"fixed\"/>"
        << "<w:tblCellMar><w:left w:w=\"" << kCellSideMargin << "\" w:type=\"dxa\"/>"
        << "<w:right w:w=\"" << kCellSideMargin << "\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>";

    xml << "<w:tblGrid>";
    int previous = 0;
    for (const int edge : edges) {
        xml << "<w:gridCol w:w=\"" << edge - previous << "\"/>";
        previous = edge;
    }
    xml << "</w:tblGrid>";

    for (int r = 0; r < table.rowCount(); ++r) {
        const TableRow &row = table.row(r);
        xml << "<w:tr>";
        if (row.height > 0)
            xml << "<w:trPr><w:trHeight w:val=\"" << row.height << "\" w:hRule=\"exact\"/></w:trPr>";
        ParagraphFormat format;
        // Keeping a merge group on one page also avoids a layout fault of
        // some readers when a page break falls inside such a group.
        format.keepNext = continuesBelow(table, r);
        // A heavy top line pushes the text down; an exact line keeps it
        // inside the exact row height.
        format.exactLine = hasHeavyTop(row);
        for (int c = 0; c < row.cells.size(); ++c)
            writeCell(table, r, c, edges, format);
        xml << "</w:tr>";
    }
    xml << "</w:tbl>";
}

void DocxBodyWriter::writeCell(const BookTable &table, int row, int column, const QVector<int> &edges,
                               const ParagraphFormat &rowFormat)
{
    XmlBytes &xml = m_xml;
    const TableCell &cell = table.cell(row, column);
    int groupHeight = 0;
    const QVector<CellLine> lines = cell.merge == TableCell::Merge::Continue
            ? QVector<CellLine>()
            : groupLines(table, row, column, &groupHeight);
    xml << "<w:tc>";
    writeCellProperties(table, row, column, edges, cell.centredVertically && !emulatesCentring(cell, lines));
    ParagraphFormat format = rowFormat;
    format.indent = cell.textIndent;
    if (cell.merge == TableCell::Merge::Continue) {
        writeParagraph(QString(), false, format);
        xml << "</w:tc>";
        return;
    }
    if (emulatesCentring(cell, lines)) {
        // Readers disagree on where a shape anchored in a vertically
        // centred cell goes, so such a cell stays top aligned: the shapes
        // hang from a one-point paragraph at the cell's top and the text
        // is moved to the middle by the space above its exact line.
        ParagraphFormat anchor = format;
        anchor.exactLine = true;
        anchor.lineHeight = kAnchorLine;
        anchor.indent = 0;
        writeParagraph(QString(), false, anchor, lines);
        format.exactLine = true;
        format.lineHeight = kExactLine;
        format.spaceBefore = std::max(0, (groupHeight - kExactLine) / 2 - kAnchorLine);
        writeParagraph(cell.text, false, format);
    } else {
        writeParagraph(cell.text, false, format, lines);
    }
    xml << "</w:tc>";
}

void DocxBodyWriter::writeCellProperties(const BookTable &table, int row, int column, const QVector<int> &edges,
                                         bool centred)
{
    XmlBytes &xml = m_xml;
    const TableCell &cell = table.cell(row, column);
    xml << "<w:tcPr><w:tcW w:w=\"" << cell.width << "\" w:type=\"dxa\"/>";
    const int left = table.cellLeft(row, column);
    const int right = left + cell.width;
    int span = 0;
    for (const int edge : edges)
        span += edge > left && edge <= right;
    if (span > 1)
        xml << "<w:gridSpan w:val=\"" << span << "\"/>";
    if (cell.merge == TableCell::Merge::Restart)
        xml << "<w:vMerge w:val=\"restart\"/>";
    else if (cell.merge == TableCell::Merge::Continue)
        xml << "<w:vMerge/>";
    writeBorders(table, row, column);
    if (cell.noSideMargins)
        xml << "<w:tcMar><w:left w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tcMar>";
    if (centred)
        xml << "<w:vAlign w:val=\"center\"/>";
    xml << "</w:tcPr>";
}

// A line removed on one side of a shared edge is removed on the other side
// too, as when a word processor takes away a cell's border.
void DocxBodyWriter::writeBorders(const BookTable &table, int row, int column)
{
    const TableCell &cell = table.cell(row, column);
    CellBorder left = cell.left;
    if (left == CellBorder::Default && column > 0 && table.cell(row, column - 1).right == CellBorder::None)
        left = CellBorder::None;
    CellBorder right = cell.right;
    if (right == CellBorder::Default && column + 1 < table.row(row).cells.size()
        && table.cell(row, column + 1).left == CellBorder::None)
        right = CellBorder::None;
    if (cell.top == CellBorder::Default && left == CellBorder::Default && cell.bottom == CellBorder::Default
        && right == CellBorder::Default)
        return;
    XmlBytes &xml = m_xml;
    xml << "<w:tcBorders>";
    if (cell.top != CellBorder::Default)
        writeBorder(xml, "w:top", cell.top);
    if (left != CellBorder::Default)
        writeBorder(xml, "w:left", left);
    if (cell.bottom != CellBorder::Default)
        writeBorder(xml, "w:bottom", cell.bottom);
    if (right != CellBorder::Default)
        writeBorder(xml, "w:right", right);
    xml << "</w:tcBorders>";
}

// A preset line shape anchored in the current paragraph: positioned from
// the cell's text area, it stays beside its row on whatever page the row
// lands. Only what readers require is written; wrap distances, effect
// extents and the like keep their defaults of zero.
void DocxBodyWriter::writeLine(const CellLine &line)
{
    XmlBytes &xml = m_xml;
    const int id = m_nextShapeId++;
    const double left = std::min(line.x1, line.x2);
    const double top = std::min(line.y1, line.y2);
    const qint64 cx = toEmu(std::abs(line.x2 - line.x1));
    const qint64 cy = toEmu(std::abs(line.y2 - line.y1));
    // The preset line runs from the top left to the bottom right corner of
    // its box; a rising line is the same box flipped.
    const bool rising = (line.x2 - line.x1) * (line.y2 - line.y1) < 0;

    xml << "<w:r><w:drawing><wp:anchor relativeHeight=\"" << id
        << "\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
           "<wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"column\"><wp:posOffset>"
        << toEmu(left)
        << "</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>"
        << toEmu(top)
        << "</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\""
        << cx << "\" cy=\"" << cy
        << "\"/>"
           "<wp:wrapNone/>"
           "<wp:docPr id=\""
        << id << "\" name=\"Line " << id
        << "\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
           "<wps:wsp><wps:cNvCnPr/><wps:spPr>";
    if (rising)
        xml << "<a:xfrm flipV=\"1\">";
    else
        xml << "<a:xfrm>";
    xml << "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"" << cx << "\" cy=\"" << cy
        << "\"/></a:xfrm>"
           "<a:prstGeom prst=\"line\"/>"
           "<a:ln w=\""
        << kLineWidthEmu
        << "\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"
           "</wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
}

void DocxBodyWriter::writeSection()
{
    m_xml << "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
             "<w:pgMar w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\""
             " w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>";
}
