#pragma once

#include "core/book/booksink.h"

#include <QPainter>

#include <memory>

class BookPages;
class QPrinter;

// The wiring book drawn on a printer, A4 pages laid out as the PDF
// export lays them out. The printer is set up by the caller and not owned.
class PrinterOutput : public BookOutput
{
public:
    explicit PrinterOutput(QPrinter *printer);
    ~PrinterOutput() override;

    bool open(QString *error) override;
    void paragraph(const BookParagraph &paragraph) override;
    void table(const BookTable &table) override;
    void finish(const BookParagraph &last) override;
    bool healthy() const override { return m_painter.isActive(); }
    // Ends the print job; false with *error when the printer failed.
    bool commit(QString *error) override;

private:
    QString printerName() const;

    QPrinter *m_printer;
    QPainter m_painter;
    std::unique_ptr<BookPages> m_pages;
};
