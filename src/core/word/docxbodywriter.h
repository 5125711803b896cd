#pragma once

#include <QString>
#include <QVector>

class DocxDocument;
class DocxTable;
struct DocxCell;
struct DocxLine;
class QIODevice;
class XmlBytes;

// Writes the main part of a .docx, word/document.xml, from the document
// model: paragraphs, tables with their exact grid, and the lines drawn in
// table cells as shapes anchored in the cell's paragraph.
class DocxBodyWriter
{
public:
    // Returns false when the device failed.
    bool write(const DocxDocument &document, QIODevice *device);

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
                        const QVector<DocxLine> &lines = {});
    void writeRuns(const QString &text);
    void writeText(QStringView text);
    void writeTable(const DocxTable &table);
    void writeCell(const DocxTable &table, int row, int column, const QVector<int> &edges,
                   const ParagraphFormat &format);
    void writeCellProperties(const DocxTable &table, int row, int column, const QVector<int> &edges,
                             bool centred);
    void writeBorders(const DocxTable &table, int row, int column);
    void writeLine(const DocxLine &line);
    void writeSection();

    XmlBytes *m_xml = nullptr;
    int m_nextShapeId = 1;
};
