/*
 * Turns typing calls into a stream of paragraphs and tables for the sink, holding back one
 * paragraph and one table until they are complete. An open table goes out before the paragraph
 * typed after it.
 */
#include "core/document/documentbuilder.h"

#include "core/document/documentsink.h"

DocumentBuilder::DocumentBuilder(DocumentSink *sink)
    : m_sink(sink)
{
}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::typeText(const QString &text)
{
    m_current.text += text;
}

void DocumentBuilder::typeParagraph()
{
    handOverTable();
    m_sink->paragraph(m_current);
    m_current = DocumentParagraph();
}

// The reference is valid only until the next typeParagraph(), insertPageBreak(), addTable() or
// finish(), which hand the table over and delete it.
DocumentTable &DocumentBuilder::addTable(int rows, int columns)
{
    if (!m_current.text.isEmpty())
        typeParagraph();
    handOverTable();
    m_table = std::make_unique<DocumentTable>(rows, columns);
    return *m_table;
}

void DocumentBuilder::insertPageBreak()
{
    m_current.pageBreak = true;
    typeParagraph();
}

void DocumentBuilder::finish()
{
    handOverTable();
    m_sink->finish(m_current);
    m_current = DocumentParagraph();
}

void DocumentBuilder::handOverTable()
{
    if (!m_table)
        return;
    m_sink->table(*m_table);
    m_table.reset();
}
