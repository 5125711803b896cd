/*
 * Counts pages by the breaks that pass through and forwards only the blocks of kept pages. The
 * break of a kept page is held until another kept block follows. open() writes the first page, so
 * it has to come before any block, and finish() settles a break still held.
 */
#include "core/diff/reprintoutput.h"

ReprintOutput::ReprintOutput(BookOutput &output, const QStringList &firstPage, const QSet<int> &pages, int keepFrom)
    : m_output(output),
      m_firstPage(firstPage),
      m_pages(pages),
      m_keepFrom(keepFrom)
{
}

bool ReprintOutput::open(QString *error)
{
    if (!m_output.open(error))
        return false;
    for (int i = 0; i < m_firstPage.size(); ++i)
        m_output.paragraph(BookParagraph{ m_firstPage.at(i), i == m_firstPage.size() - 1 });
    return true;
}

void ReprintOutput::passHeldBreak()
{
    if (!m_holdsBreak)
        return;
    m_output.paragraph(m_heldBreak);
    m_holdsBreak = false;
}

void ReprintOutput::paragraph(const BookParagraph &paragraph)
{
    // A break belongs to the page it ends, so the page is taken before the count goes up.
    const int page = m_page;
    if (paragraph.pageBreak)
        ++m_page;
    if (!keeps(page))
        return;
    passHeldBreak();
    if (!paragraph.pageBreak) {
        m_output.paragraph(paragraph);
        return;
    }
    // The last kept page must not end with a break: it would add a blank page.
    m_heldBreak = paragraph;
    m_holdsBreak = true;
}

void ReprintOutput::table(const BookTable &table)
{
    if (!keeps(m_page))
        return;
    passHeldBreak();
    m_output.table(table);
}

void ReprintOutput::finish(const BookParagraph &last)
{
    if (keeps(m_page)) {
        passHeldBreak();
        m_output.finish(last);
        return;
    }
    // The closing page is dropped: the held paragraph closes the output, its break removed.
    if (m_holdsBreak) {
        m_output.finish(BookParagraph{ m_heldBreak.text, false });
        m_holdsBreak = false;
        return;
    }
    m_output.finish(BookParagraph());
}
