#pragma once

#include "core/diff/reprintoutput.h"
#include "pages/pdfoutput.h"

// The PDF of the changed sheets: the full export's pages passed through the
// reprint filter (ReprintOutput) into a PDF file of their own.
class ReprintPdf : public BookOutput
{
public:
    ReprintPdf(const QString &path, const QStringList &firstPage, const QSet<int> &pages, int keepFrom)
        : m_pdf(path),
          m_reprint(m_pdf, firstPage, pages, keepFrom)
    {
    }

    bool open(QString *error) override { return m_reprint.open(error); }
    void paragraph(const BookParagraph &paragraph) override { m_reprint.paragraph(paragraph); }
    void table(const BookTable &table) override { m_reprint.table(table); }
    void finish(const BookParagraph &last) override { m_reprint.finish(last); }
    bool healthy() const override { return m_reprint.healthy(); }
    bool commit(QString *error) override { return m_reprint.commit(error); }

private:
    PdfOutput m_pdf;
    ReprintOutput m_reprint;
};
