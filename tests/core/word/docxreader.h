/*
 * Unzips one part of a .docx and turns word/document.xml into a Body: blocks in document order
 * plus the tables they point to by index. A single forward-only QXmlStreamReader is handed down
 * from read() to readTable(), readCell() and readParagraph(), each of which consumes the stream up
 * to the end tag of its own element. That is why the paragraphs of cells do not show up as blocks
 * of the body. Elements that no branch asks for are passed over. Failures come back as text in
 * Body::error, not as exceptions.
 */
#pragma once

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

// Reads the body of a written .docx back into a small structure, so that
// the tests can check what a reader of the file will find.
namespace DocxReader {

// An element missing from the file leaves the default, so gridSpan is 1 and borders lacks the
// side. Widths are in twentieths of a point, as the file holds them: 1000 is 50 points.
struct Cell
{
    int width = 0;
    int gridSpan = 1;
    QString vMerge;                 // "", "restart" or "continue"
    QMap<QString, QString> borders; // side -> "nil" or the w:sz of the line
    bool centred = false;
    QString text; // paragraphs joined with "\n"
    int shapes = 0;
    QVector<double> shapeTops; // points, from the anchoring paragraph
};

struct Row
{
    int height = 0;
    QString heightRule;
    QVector<Cell> cells;
};

struct Table
{
    QVector<int> grid;
    QString leftBorder;
    QVector<Row> rows;
};

// One block of the body: a paragraph (table < 0) or the table with that
// index in tables.
struct Block
{
    QString text;
    bool pageBreak = false;
    int table = -1;
};

struct Body
{
    QVector<Block> blocks;
    QVector<Table> tables;
    QString error;

    // The blocks as short tokens: "T" a table, "B" a page break paragraph,
    // "" an empty paragraph, else the paragraph's text.
    QStringList outline() const
    {
        QStringList tokens;
        for (const Block &block : blocks)
            tokens.append(block.table >= 0 ? QStringLiteral("T") : block.pageBreak ? QStringLiteral("B") : block.text);
        return tokens;
    }
};

// An empty result can also mean an empty part, so callers have to look at *error. It is set only
// on failure and not cleared on success: a string reused over several calls keeps an earlier
// message.
inline QByteArray readPart(const QString &path, const QString &part, QString *error)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = QStringLiteral("not a zip: ") + path;
        return {};
    }
    if (!zip.setCurrentFile(part)) {
        *error = QStringLiteral("no part ") + part;
        return {};
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + part;
        return {};
    }
    return file.readAll();
}

namespace detail {

inline QString attr(const QXmlStreamReader &xml, const char *name)
{
    // attributes() returns a temporary, so the value is copied out of it. A missing attribute
    // gives an empty string.
    return xml.attributes().value(QLatin1String(name)).toString();
}

// Reads the paragraph the reader stands on: text, page break, shapes.
inline void readParagraph(QXmlStreamReader &xml, QString *text, bool *pageBreak, Cell *cell)
{
    // Invalid comes after a parse error or past the end of the document, so a truncated file
    // cannot keep this loop running.
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("w:p"))
            return;
        if (!xml.isStartElement())
            continue;
        const auto name = xml.qualifiedName();
        if (name == QLatin1String("w:t")) {
            *text += xml.readElementText();
        } else if (name == QLatin1String("w:br") && attr(xml, "w:type") == QLatin1String("page")) {
            *pageBreak = true;
        } else if (name == QLatin1String("wp:anchor") && cell) {
            ++cell->shapes;
        } else if (name == QLatin1String("wp:positionV") && cell) {
            // Steps into the first child, whose text is the offset in EMU, 12700 to the point:
            // 177800 becomes 14.0.
            xml.readNextStartElement();
            cell->shapeTops.append(xml.readElementText().toLongLong() / 12700.0);
        }
    }
}

inline void readCell(QXmlStreamReader &xml, Cell *cell)
{
    QStringList paragraphs;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("w:tc"))
            break;
        if (!xml.isStartElement())
            continue;
        const auto name = xml.qualifiedName();
        if (name == QLatin1String("w:tcW")) {
            cell->width = attr(xml, "w:w").toInt();
        } else if (name == QLatin1String("w:gridSpan")) {
            cell->gridSpan = attr(xml, "w:val").toInt();
        } else if (name == QLatin1String("w:vMerge")) {
            // w:vMerge without a value continues the merge from above; a cell without the element
            // keeps the empty string.
            const QString value = attr(xml, "w:val");
            cell->vMerge = value.isEmpty() ? QStringLiteral("continue") : value;
        } else if (name == QLatin1String("w:vAlign")) {
            cell->centred = attr(xml, "w:val") == QLatin1String("center");
        } else if (name == QLatin1String("w:tcBorders")) {
            while (xml.readNextStartElement()) {
                const QString value = attr(xml, "w:val");
                cell->borders[xml.name().toString()] = value == QLatin1String("nil") ? value : attr(xml, "w:sz");
                // Moves past the end tag of this side. Without it readNextStartElement() would
                // meet that end tag, return false and end the loop after one side.
                xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("w:p")) {
            QString text;
            bool pageBreak = false;
            readParagraph(xml, &text, &pageBreak, cell);
            paragraphs.append(text);
        }
    }
    // A cell may hold an empty paragraph of shapes before its text.
    paragraphs.removeAll(QString());
    cell->text = paragraphs.join(QLatin1Char('\n'));
}

inline void readTable(QXmlStreamReader &xml, Table *table)
{
    Row *row = nullptr;
    bool inTablePr = false;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        const auto name = xml.qualifiedName();
        if (xml.isEndElement() && name == QLatin1String("w:tbl"))
            return;
        if (xml.isEndElement() && name == QLatin1String("w:tblPr"))
            inTablePr = false;
        if (!xml.isStartElement())
            continue;
        if (name == QLatin1String("w:tblPr")) {
            inTablePr = true;
        } else if (inTablePr && name == QLatin1String("w:left") && table->leftBorder.isEmpty()) {
            // Table properties can hold a w:left in the borders and another in the cell margins;
            // the first one with a value is kept.
            table->leftBorder = attr(xml, "w:val");
        } else if (name == QLatin1String("w:gridCol")) {
            table->grid.append(attr(xml, "w:w").toInt());
        } else if (name == QLatin1String("w:tr")) {
            table->rows.append(Row());
            // Appending may move the rows, so the pointer is taken anew after every append.
            row = &table->rows.last();
        } else if (name == QLatin1String("w:trHeight") && row) {
            row->height = attr(xml, "w:val").toInt();
            row->heightRule = attr(xml, "w:hRule");
        } else if (name == QLatin1String("w:tc") && row) {
            row->cells.append(Cell());
            readCell(xml, &row->cells.last());
        }
    }
}

} // namespace detail

inline Body read(const QString &path)
{
    Body body;
    const QByteArray bytes = readPart(path, QStringLiteral("word/document.xml"), &body.error);
    if (!body.error.isEmpty())
        return body;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.qualifiedName() == QLatin1String("w:p")) {
            Block block;
            detail::readParagraph(xml, &block.text, &block.pageBreak, nullptr);
            body.blocks.append(block);
        } else if (xml.qualifiedName() == QLatin1String("w:tbl")) {
            body.tables.append(Table());
            detail::readTable(xml, &body.tables.last());
            Block block;
            block.table = body.tables.size() - 1;
            body.blocks.append(block);
        }
    }
    // atEnd() is also true after a parse error, so a broken document ends the loop and shows up
    // here, with the blocks read so far kept.
    if (xml.hasError())
        body.error = xml.errorString();
    return body;
}

} // namespace DocxReader
