#pragma once

#include "core/book/booksink.h"

#include "core/text/outputsavefile.h"

#include <QPainter>

#include <memory>

class BookPages;
class QPdfWriter;

// The wiring book as a PDF file: A4 pages drawn by BookPages as
// the blocks arrive, the font embedded and the text selectable. The file
// goes through a temporary file that replaces the target only at commit().
class PdfOutput : public BookOutput
{
public:
    explicit PdfOutput(const QString &path);
    ~PdfOutput() override;

    bool open(QString *error) override;
    void paragraph(const BookParagraph &paragraph) override;
    void table(const BookTable &table) override;
    void finish(const BookParagraph &last) override;
    bool healthy() const override;
    bool commit(QString *error) override;

private:
    QString failureReason();

    OutputSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<BookPages> m_pages;
    bool m_finished = false;
};
