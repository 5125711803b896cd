#pragma once

#include "core/book/bookparagraph.h"
#include "core/book/booksink.h"

#include <QSet>
#include <QStringList>

// The full wiring book passed on to another output page by page, only
// the chosen pages kept, after a first page of its own (the list of
// changes). Every page of the document ends with a page break, so a kept
// page reaches the output whole, from its first block to its break, and is
// laid out there as in the full document.
class ReprintOutput : public BookOutput
{
public:
    // pages: the pages of the full document to keep, from 1; with
    // keepFrom above 0 also every page from keepFrom on. The output is not
    // owned and must outlive this one.
    ReprintOutput(BookOutput &output, const QStringList &firstPage, const QSet<int> &pages, int keepFrom);

    bool open(QString *error) override;
    void paragraph(const BookParagraph &paragraph) override;
    void table(const BookTable &table) override;
    void finish(const BookParagraph &last) override;
    bool healthy() const override { return m_output.healthy(); }
    bool commit(QString *error) override { return m_output.commit(error); }

private:
    bool keeps(int page) const { return m_pages.contains(page) || (m_keepFrom > 0 && page >= m_keepFrom); }
    // Passes on the break that ended the last kept page, now that another follows.
    void passHeldBreak();

    BookOutput &m_output;
    QStringList m_firstPage;
    QSet<int> m_pages;
    int m_keepFrom;
    int m_page = 1;
    bool m_holdsBreak = false;
    BookParagraph m_heldBreak;
};
