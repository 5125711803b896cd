#pragma once

#include "docxtable.h"

#include <QString>

#include <memory>
#include <vector>

struct DocxParagraph
{
    QString text;
    bool pageBreak = false; // a page break after the text
};

// A word-processor document held in memory and saved as Office Open XML
// (.docx): A4 with 1 cm margins, Times New Roman 12 pt throughout. It is
// written the way one types into a word processor: an insertion point
// stands in the current (last) paragraph; text is typed into it, a new
// paragraph ends it, and a table is added before it.
class DocxDocument
{
public:
    struct Block
    {
        DocxParagraph paragraph;       // when table is null
        std::unique_ptr<DocxTable> table;
    };

    DocxDocument();

    // Types text at the insertion point.
    void typeText(const QString &text);
    // Ends the current paragraph; the insertion point moves into a new one.
    void typeParagraph();
    // Adds a table at the insertion point; the insertion point stays in the
    // empty paragraph below it. A paragraph holding text is ended first.
    // The reference stays valid for the life of the document.
    DocxTable &addTable(int rows, int columns);
    // Ends the current paragraph with a page break; the insertion point
    // moves to the top of the next page.
    void insertPageBreak();

    // The blocks before the insertion point, then the current paragraph.
    const std::vector<Block> &blocks() const { return m_blocks; }
    const DocxParagraph &currentParagraph() const { return m_current; }
    int tableCount() const { return m_tableCount; }

    // Writes the document atomically: either the complete file replaces
    // path or nothing on disk changes. On failure *error names the file.
    bool save(const QString &path, QString *error) const;

private:
    std::vector<Block> m_blocks;
    DocxParagraph m_current;
    int m_tableCount = 0;
};
