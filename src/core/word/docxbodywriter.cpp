#include "docxbodywriter.h"

#include "docxdocument.h"

#include <QIODevice>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

const char kWordNs[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kDrawingNs[] = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char kMainDrawingNs[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char kShapeNs[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";

constexpr qsizetype kPieceSize = 1 << 19; // characters
constexpr int kEmuPerPoint = 12700;
constexpr int kLineWidthEmu = 9525; // 0.75 pt, a word processor's default line
constexpr int kCellSideMargin = 108; // twips
constexpr int kExactLine = 240;      // twips: 12 pt, the font size
constexpr int kAnchorLine = 20;      // twips: a paragraph that only holds shapes

bool emulatesCentring(const DocxCell &cell, const QVector<DocxLine> &lines)
{
    return cell.centredVertically && !lines.isEmpty();
}

QString number(qint64 value)
{
    return QString::number(value);
}

qint64 toEmu(double points)
{
    return std::llround(points * kEmuPerPoint);
}

void writeEmpty(QXmlStreamWriter &xml, const char *name, const char *attribute = nullptr,
                const QString &value = QString())
{
    xml.writeEmptyElement(QLatin1String(name));
    if (attribute)
        xml.writeAttribute(QLatin1String(attribute), value);
}

void writeBorder(QXmlStreamWriter &xml, const char *side, DocxBorder border)
{
    xml.writeEmptyElement(QLatin1String(side));
    if (border == DocxBorder::None) {
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("nil"));
        return;
    }
    xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
    xml.writeAttribute(QStringLiteral("w:sz"), border == DocxBorder::Heavy ? QStringLiteral("18") : QStringLiteral("4"));
    xml.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
}

// The cell of row whose left edge is left, or -1.
int cellAt(const DocxTable &table, int row, int left)
{
    int x = 0;
    const DocxRow &r = table.row(row);
    for (int c = 0; c < r.cells.size(); ++c) {
        if (x == left)
            return c;
        x += r.cells.at(c).width;
    }
    return -1;
}

// The row below continues a merge group of this row.
bool continuesBelow(const DocxTable &table, int row)
{
    if (row + 1 >= table.rowCount())
        return false;
    const DocxRow &below = table.row(row + 1);
    for (const DocxCell &cell : below.cells) {
        if (cell.merge == DocxCell::Merge::Continue)
            return true;
    }
    return false;
}

// The lines of a cell; for the top cell of a merge group also those of
// the cells below it, which are drawn from the top cell, the only one whose
// paragraph shows. *height gets the group's height in twips.
QVector<DocxLine> groupLines(const DocxTable &table, int row, int column, int *height)
{
    const DocxCell &cell = table.cell(row, column);
    QVector<DocxLine> lines = cell.lines;
    *height = table.row(row).height;
    if (cell.merge != DocxCell::Merge::Restart)
        return lines;
    const int left = table.cellLeft(row, column);
    for (int r = row + 1; r < table.rowCount(); ++r) {
        const int c = cellAt(table, r, left);
        if (c < 0 || table.cell(r, c).merge != DocxCell::Merge::Continue)
            break;
        for (DocxLine line : table.cell(r, c).lines) {
            line.y1 += *height / 20.0;
            line.y2 += *height / 20.0;
            lines.append(line);
        }
        *height += table.row(r).height;
    }
    return lines;
}

bool hasHeavyTop(const DocxRow &row)
{
    for (const DocxCell &cell : row.cells) {
        if (cell.top == DocxBorder::Heavy)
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

bool DocxBodyWriter::write(const DocxDocument &document, QIODevice *device)
{
    // The XML goes into a string that is handed on in large UTF-8 pieces
    // between blocks: writing each small piece to a compressing device
    // would cost far more than the XML itself.
    QString text;
    QXmlStreamWriter xml(&text);
    m_xml = &xml;
    m_nextShapeId = 1;
    bool written = device->write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") > 0;
    auto handOn = [&](qsizetype atLeast) {
        if (text.size() < atLeast)
            return;
        const QByteArray bytes = text.toUtf8();
        written = written && device->write(bytes) == bytes.size();
        text.resize(0);
    };
    xml.writeStartElement(QStringLiteral("w:document"));
    xml.writeAttribute(QStringLiteral("xmlns:w"), QLatin1String(kWordNs));
    xml.writeAttribute(QStringLiteral("xmlns:r"), QLatin1String(kRelNs));
    xml.writeAttribute(QStringLiteral("xmlns:wp"), QLatin1String(kDrawingNs));
    xml.writeAttribute(QStringLiteral("xmlns:a"), QLatin1String(kMainDrawingNs));
    xml.writeAttribute(QStringLiteral("xmlns:wps"), QLatin1String(kShapeNs));
    xml.writeStartElement(QStringLiteral("w:body"));
    bool afterTable = false;
    for (const DocxDocument::Block &block : document.blocks()) {
        if (block.table) {
            // Two tables with nothing between them would read as one.
            if (afterTable)
                writeParagraph(QString(), false, {});
            writeTable(*block.table);
            afterTable = true;
        } else {
            writeParagraph(block.paragraph.text, block.paragraph.pageBreak, {});
            afterTable = false;
        }
        handOn(kPieceSize);
    }
    writeParagraph(document.currentParagraph().text, document.currentParagraph().pageBreak, {});
    writeSection();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    handOn(0);
    m_xml = nullptr;
    return written && !xml.hasError();
}

void DocxBodyWriter::writeParagraph(const QString &text, bool pageBreak, const ParagraphFormat &format,
                                    const QVector<DocxLine> &lines)
{
    QXmlStreamWriter &xml = *m_xml;
    xml.writeStartElement(QStringLiteral("w:p"));
    if (format.keepNext || format.exactLine || format.spaceBefore || format.indent) {
        xml.writeStartElement(QStringLiteral("w:pPr"));
        if (format.keepNext)
            writeEmpty(xml, "w:keepNext");
        if (format.exactLine || format.spaceBefore) {
            xml.writeEmptyElement(QStringLiteral("w:spacing"));
            if (format.spaceBefore)
                xml.writeAttribute(QStringLiteral("w:before"), number(format.spaceBefore));
            if (format.exactLine) {
                xml.writeAttribute(QStringLiteral("w:line"), number(format.lineHeight));
                xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
            }
        }
        if (format.indent)
            writeEmpty(xml, "w:ind", "w:left", number(format.indent));
        xml.writeEndElement();
    }
    for (const DocxLine &line : lines)
        writeLine(line);
    writeRuns(text);
    if (pageBreak) {
        xml.writeStartElement(QStringLiteral("w:r"));
        writeEmpty(xml, "w:br", "w:type", QStringLiteral("page"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Tabs and line ends inside a text become the word processor's own tab and
// line break; everything else goes into w:t with its blanks kept.
void DocxBodyWriter::writeRuns(const QString &text)
{
    const QString safe = xmlSafe(text);
    if (safe.isEmpty())
        return;
    QXmlStreamWriter &xml = *m_xml;
    xml.writeStartElement(QStringLiteral("w:r"));
    QString pending;
    auto flush = [&]() {
        if (pending.isEmpty())
            return;
        xml.writeStartElement(QStringLiteral("w:t"));
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeCharacters(pending);
        xml.writeEndElement();
        pending.clear();
    };
    for (int i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        if (c == QLatin1Char('\t')) {
            flush();
            writeEmpty(xml, "w:tab");
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            flush();
            writeEmpty(xml, "w:br");
            if (c == QLatin1Char('\r') && i + 1 < safe.size() && safe.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            pending.append(c);
        }
    }
    flush();
    xml.writeEndElement();
}

void DocxBodyWriter::writeTable(const DocxTable &table)
{
    QXmlStreamWriter &xml = *m_xml;
    const QVector<int> edges = table.gridEdges();
    xml.writeStartElement(QStringLiteral("w:tbl"));
    xml.writeStartElement(QStringLiteral("w:tblPr"));
    xml.writeEmptyElement(QStringLiteral("w:tblW"));
    xml.writeAttribute(QStringLiteral("w:w"), number(edges.isEmpty() ? 0 : edges.last()));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    xml.writeStartElement(QStringLiteral("w:tblBorders"));
    writeBorder(xml, "w:top", DocxBorder::Default);
    writeBorder(xml, "w:left", table.leftBorder());
    writeBorder(xml, "w:bottom", DocxBorder::Default);
    writeBorder(xml, "w:right", DocxBorder::Default);
    writeBorder(xml, "w:insideH", DocxBorder::Default);
    writeBorder(xml, "w:insideV", DocxBorder::Default);
    xml.writeEndElement();
    writeEmpty(xml, "w:tblLayout", "w:type", QStringLiteral("fixed"));
    xml.writeStartElement(QStringLiteral("w:tblCellMar"));
    for (const char *side : { "w:left", "w:right" }) {
        xml.writeEmptyElement(QLatin1String(side));
        xml.writeAttribute(QStringLiteral("w:w"), number(kCellSideMargin));
        xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("w:tblGrid"));
    int previous = 0;
    for (const int edge : edges) {
        writeEmpty(xml, "w:gridCol", "w:w", number(edge - previous));
        previous = edge;
    }
    xml.writeEndElement();

    for (int r = 0; r < table.rowCount(); ++r) {
        const DocxRow &row = table.row(r);
        xml.writeStartElement(QStringLiteral("w:tr"));
        if (row.height > 0) {
            xml.writeStartElement(QStringLiteral("w:trPr"));
            xml.writeEmptyElement(QStringLiteral("w:trHeight"));
            xml.writeAttribute(QStringLiteral("w:val"), number(row.height));
            xml.writeAttribute(QStringLiteral("w:hRule"), QStringLiteral("exact"));
            xml.writeEndElement();
        }
        ParagraphFormat format;
        // Keeping a merge group on one page also avoids a layout fault of
        // some readers when a page break falls inside such a group.
        format.keepNext = continuesBelow(table, r);
        // A heavy top line pushes the text down; an exact line keeps it
        // inside the exact row height.
        format.exactLine = hasHeavyTop(row);
        for (int c = 0; c < row.cells.size(); ++c)
            writeCell(table, r, c, edges, format);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void DocxBodyWriter::writeCell(const DocxTable &table, int row, int column, const QVector<int> &edges,
                               const ParagraphFormat &rowFormat)
{
    QXmlStreamWriter &xml = *m_xml;
    const DocxCell &cell = table.cell(row, column);
    int groupHeight = 0;
    const QVector<DocxLine> lines = cell.merge == DocxCell::Merge::Continue
            ? QVector<DocxLine>() : groupLines(table, row, column, &groupHeight);
    xml.writeStartElement(QStringLiteral("w:tc"));
    writeCellProperties(table, row, column, edges, cell.centredVertically && !emulatesCentring(cell, lines));
    ParagraphFormat format = rowFormat;
    format.indent = cell.textIndent;
    if (cell.merge == DocxCell::Merge::Continue) {
        writeParagraph(QString(), false, format);
        xml.writeEndElement();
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
    xml.writeEndElement();
}

void DocxBodyWriter::writeCellProperties(const DocxTable &table, int row, int column, const QVector<int> &edges,
                                         bool centred)
{
    QXmlStreamWriter &xml = *m_xml;
    const DocxCell &cell = table.cell(row, column);
    xml.writeStartElement(QStringLiteral("w:tcPr"));
    xml.writeEmptyElement(QStringLiteral("w:tcW"));
    xml.writeAttribute(QStringLiteral("w:w"), number(cell.width));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    const int left = table.cellLeft(row, column);
    const int right = left + cell.width;
    int span = 0;
    for (const int edge : edges)
        span += edge > left && edge <= right;
    if (span > 1)
        writeEmpty(xml, "w:gridSpan", "w:val", number(span));
    if (cell.merge == DocxCell::Merge::Restart)
        writeEmpty(xml, "w:vMerge", "w:val", QStringLiteral("restart"));
    else if (cell.merge == DocxCell::Merge::Continue)
        writeEmpty(xml, "w:vMerge");
    writeBorders(table, row, column);
    if (cell.noSideMargins) {
        xml.writeStartElement(QStringLiteral("w:tcMar"));
        for (const char *side : { "w:left", "w:right" }) {
            xml.writeEmptyElement(QLatin1String(side));
            xml.writeAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
        }
        xml.writeEndElement();
    }
    if (centred)
        writeEmpty(xml, "w:vAlign", "w:val", QStringLiteral("center"));
    xml.writeEndElement();
}

// A line removed on one side of a shared edge is removed on the other side
// too, as when a word processor takes away a cell's border.
void DocxBodyWriter::writeBorders(const DocxTable &table, int row, int column)
{
    const DocxCell &cell = table.cell(row, column);
    DocxBorder left = cell.left;
    if (left == DocxBorder::Default && column > 0 && table.cell(row, column - 1).right == DocxBorder::None)
        left = DocxBorder::None;
    DocxBorder right = cell.right;
    if (right == DocxBorder::Default && column + 1 < table.row(row).cells.size()
        && table.cell(row, column + 1).left == DocxBorder::None)
        right = DocxBorder::None;
    if (cell.top == DocxBorder::Default && left == DocxBorder::Default
        && cell.bottom == DocxBorder::Default && right == DocxBorder::Default)
        return;
    QXmlStreamWriter &xml = *m_xml;
    xml.writeStartElement(QStringLiteral("w:tcBorders"));
    if (cell.top != DocxBorder::Default)
        writeBorder(xml, "w:top", cell.top);
    if (left != DocxBorder::Default)
        writeBorder(xml, "w:left", left);
    if (cell.bottom != DocxBorder::Default)
        writeBorder(xml, "w:bottom", cell.bottom);
    if (right != DocxBorder::Default)
        writeBorder(xml, "w:right", right);
    xml.writeEndElement();
}

// A preset line shape anchored in the current paragraph: positioned from
// the cell's text area, it stays beside its row on whatever page the row
// lands.
void DocxBodyWriter::writeLine(const DocxLine &line)
{
    QXmlStreamWriter &xml = *m_xml;
    const int id = m_nextShapeId++;
    const double left = std::min(line.x1, line.x2);
    const double top = std::min(line.y1, line.y2);
    const qint64 cx = toEmu(std::abs(line.x2 - line.x1));
    const qint64 cy = toEmu(std::abs(line.y2 - line.y1));
    // The preset line runs from the top left to the bottom right corner of
    // its box; a rising line is the same box flipped.
    const bool rising = (line.x2 - line.x1) * (line.y2 - line.y1) < 0;

    xml.writeStartElement(QStringLiteral("w:r"));
    xml.writeStartElement(QStringLiteral("w:drawing"));
    xml.writeStartElement(QStringLiteral("wp:anchor"));
    for (const char *name : { "distT", "distB", "distL", "distR", "simplePos" })
        xml.writeAttribute(QLatin1String(name), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("relativeHeight"), number(id));
    xml.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
    xml.writeEmptyElement(QStringLiteral("wp:simplePos"));
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    xml.writeStartElement(QStringLiteral("wp:positionH"));
    xml.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("column"));
    xml.writeTextElement(QStringLiteral("wp:posOffset"), number(toEmu(left)));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("wp:positionV"));
    xml.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("paragraph"));
    xml.writeTextElement(QStringLiteral("wp:posOffset"), number(toEmu(top)));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("wp:extent"));
    xml.writeAttribute(QStringLiteral("cx"), number(cx));
    xml.writeAttribute(QStringLiteral("cy"), number(cy));
    xml.writeEmptyElement(QStringLiteral("wp:effectExtent"));
    for (const char *name : { "l", "t", "r", "b" })
        xml.writeAttribute(QLatin1String(name), QStringLiteral("0"));
    writeEmpty(xml, "wp:wrapNone");
    xml.writeEmptyElement(QStringLiteral("wp:docPr"));
    xml.writeAttribute(QStringLiteral("id"), number(id));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Line %1").arg(id));
    writeEmpty(xml, "wp:cNvGraphicFramePr");
    xml.writeStartElement(QStringLiteral("a:graphic"));
    xml.writeStartElement(QStringLiteral("a:graphicData"));
    xml.writeAttribute(QStringLiteral("uri"), QLatin1String(kShapeNs));
    xml.writeStartElement(QStringLiteral("wps:wsp"));
    writeEmpty(xml, "wps:cNvCnPr");
    xml.writeStartElement(QStringLiteral("wps:spPr"));
    xml.writeStartElement(QStringLiteral("a:xfrm"));
    if (rising)
        xml.writeAttribute(QStringLiteral("flipV"), QStringLiteral("1"));
    xml.writeEmptyElement(QStringLiteral("a:off"));
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    xml.writeEmptyElement(QStringLiteral("a:ext"));
    xml.writeAttribute(QStringLiteral("cx"), number(cx));
    xml.writeAttribute(QStringLiteral("cy"), number(cy));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("a:prstGeom"));
    xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("line"));
    writeEmpty(xml, "a:avLst");
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("a:ln"));
    xml.writeAttribute(QStringLiteral("w"), number(kLineWidthEmu));
    xml.writeStartElement(QStringLiteral("a:solidFill"));
    writeEmpty(xml, "a:srgbClr", "val", QStringLiteral("000000"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement(); // spPr
    writeEmpty(xml, "wps:bodyPr");
    xml.writeEndElement(); // wsp
    xml.writeEndElement(); // graphicData
    xml.writeEndElement(); // graphic
    xml.writeEndElement(); // anchor
    xml.writeEndElement(); // drawing
    xml.writeEndElement(); // r
}

void DocxBodyWriter::writeSection()
{
    QXmlStreamWriter &xml = *m_xml;
    xml.writeStartElement(QStringLiteral("w:sectPr"));
    xml.writeEmptyElement(QStringLiteral("w:pgSz"));
    xml.writeAttribute(QStringLiteral("w:w"), QStringLiteral("11906"));
    xml.writeAttribute(QStringLiteral("w:h"), QStringLiteral("16838"));
    xml.writeEmptyElement(QStringLiteral("w:pgMar"));
    for (const char *side : { "w:top", "w:right", "w:bottom", "w:left" })
        xml.writeAttribute(QLatin1String(side), QStringLiteral("567"));
    for (const char *name : { "w:header", "w:footer", "w:gutter" })
        xml.writeAttribute(QLatin1String(name), QStringLiteral("0"));
    xml.writeEndElement();
}
