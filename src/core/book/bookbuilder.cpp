/*
 * Passes a document on to a sink in order, one block at a time. A new table is held back so that
 * its caller can still fill it, and goes out ahead of the paragraph below it.
 */
#include "core/book/bookbuilder.h"

#include "core/book/booksink.h"

BookBuilder::BookBuilder(BookSink *sink)
    : m_sink(sink)
{
}

BookBuilder::~BookBuilder() = default;

void BookBuilder::typeText(const QString &text)
{
    m_current.text += text;
}

void BookBuilder::typeParagraph()
{
    handOverTable();
    m_sink->paragraph(m_current);
    m_current = BookParagraph();
}

BookTable &BookBuilder::addTable(int rows, int columns)
{
    // Otherwise text typed before the table would come out below it.
    if (!m_current.text.isEmpty())
        typeParagraph();
    handOverTable();
    m_table = std::make_unique<BookTable>(rows, columns);
    return *m_table;
}

void BookBuilder::insertPageBreak()
{
    m_current.pageBreak = true;
    typeParagraph();
}

void BookBuilder::finish()
{
    handOverTable();
    m_sink->finish(m_current);
    m_current = BookParagraph();
}

void BookBuilder::handOverTable()
{
    if (!m_table)
        return;
    m_sink->table(*m_table);
    m_table.reset();
}
