#pragma once

#include "core/book/bookparagraph.h"
#include "core/book/booktable.h"

#include <QString>

#include <memory>

class BookSink;

// The wiring book as it is built: A4 with 1 cm margins, Times New
// Roman 12 pt throughout. It is written the way one types into a word
// processor: an insertion point stands in the current (last) paragraph;
// text is typed into it, a new paragraph ends it, and a table is added
// before it. Every finished block goes to the sink at once: the document
// holds only the current paragraph and the table being filled.
class BookBuilder
{
public:
    // The sink is not owned.
    explicit BookBuilder(BookSink *sink);
    ~BookBuilder();

    // Types text at the insertion point.
    void typeText(const QString &text);
    // Ends the current paragraph; the insertion point moves into a new one.
    void typeParagraph();
    // Adds a table at the insertion point; the insertion point stays in the
    // empty paragraph below it. A paragraph holding text is ended first.
    // The reference stays valid until the next paragraph or table is
    // started, when the table goes to the sink.
    BookTable &addTable(int rows, int columns);
    // Ends the current paragraph with a page break; the insertion point
    // moves to the top of the next page.
    void insertPageBreak();
    // Hands the rest of the document to the sink; nothing may follow.
    void finish();

private:
    void handOverTable();

    BookSink *m_sink;
    std::unique_ptr<BookTable> m_table; // added, not yet handed over
    BookParagraph m_current;
};
