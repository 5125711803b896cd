#pragma once

#include "core/book/booksink.h"
#include "core/book/booktable.h"
#include "core/word/xmlbytes.h"

#include <QString>
#include <QVector>

class QIODevice;

// Writes the main part of a .docx, word/document.xml, block by block as the
// document is built: paragraphs, tables with their exact grid, and the
// lines drawn in table cells as shapes anchored in the cell's paragraph.
// The part goes to the device in large pieces while it is written: the
// whole of it may be tens of megabytes.
class DocxBodyWriter : public BookSink
{
public:
    // Writes the start of the part. The device is not owned.
    explicit DocxBodyWriter(QIODevice *device);

    void paragraph(const BookParagraph &paragraph) override;
    void table(const BookTable &table) override;
    // Writes the end of the part and hands everything on to the device.
    void finish(const BookParagraph &last) override;

    // False once a write to the device has failed.
    bool ok() const { return m_xml.ok(); }

    // Text as XML 1.0 can carry it: characters that XML does not allow
    // (most control characters, lone surrogates, U+FFFE, U+FFFF) are dropped.
    static QString xmlSafe(const QString &text);

private:
    struct ParagraphFormat
    {
        bool keepNext = false;
        bool exactLine = false;
        int lineHeight = 240; // twips, when exactLine
        int spaceBefore = 0;  // twips
        int indent = 0;
    };

    void writeParagraph(const QString &text, bool pageBreak, const ParagraphFormat &format,
                        const QVector<CellLine> &lines = {});
    void writeRuns(const QString &text);
    void writeText(QStringView text);
    void writeTable(const BookTable &table);
    void writeCell(const BookTable &table, int row, int column, const QVector<int> &edges,
                   const ParagraphFormat &format);
    void writeCellProperties(const BookTable &table, int row, int column, const QVector<int> &edges, bool centred);
    void writeBorders(const BookTable &table, int row, int column);
    void writeLine(const CellLine &line);
    void writeSection();

    XmlBytes m_xml;
    int m_nextShapeId = 1;
    bool m_afterTable = false;
};
