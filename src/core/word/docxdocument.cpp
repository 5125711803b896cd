/*
 * Builds a document front to back and passes each finished paragraph or table to the sink, so no
 * more than the current paragraph and one pending table are held.
 */
#include "docxdocument.h"

#include "documentsink.h"

DocxDocument::DocxDocument(DocumentSink *sink)
    : m_sink(sink)
{
}

DocxDocument::~DocxDocument() = default;

void DocxDocument::typeText(const QString &text)
{
    m_current.text += text;
}

void DocxDocument::typeParagraph()
{
    handOverTable();
    m_sink->paragraph(m_current);
    m_current = DocxParagraph();
}

// The reference points at the pending table, which the next paragraph, table or finish() destroys,
// so fill it before any of those.
DocxTable &DocxDocument::addTable(int rows, int columns)
{
    if (!m_current.text.isEmpty())
        typeParagraph();
    handOverTable();
    m_table = std::make_unique<DocxTable>(rows, columns);
    ++m_tableCount;
    return *m_table;
}

void DocxDocument::insertPageBreak()
{
    m_current.pageBreak = true;
    typeParagraph();
}

void DocxDocument::finish()
{
    handOverTable();
    m_sink->finish(m_current);
    m_current = DocxParagraph();
}

void DocxDocument::handOverTable()
{
    if (!m_table)
        return;
    m_sink->table(*m_table);
    m_table.reset();
}
