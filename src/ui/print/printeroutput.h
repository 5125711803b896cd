#pragma once

#include "core/document/documentsink.h"

#include <QPainter>

#include <memory>

class DocumentPages;
class QPrinter;

// The wiring document drawn on a printer, A4 pages laid out as the PDF
// export lays them out. The printer is set up by the caller and not owned.
class PrinterOutput : public DocumentOutput
{
public:
    explicit PrinterOutput(QPrinter *printer);
    ~PrinterOutput() override;

    bool open(QString *error) override;
    void paragraph(const DocumentParagraph &paragraph) override;
    void table(const DocumentTable &table) override;
    void finish(const DocumentParagraph &last) override;
    bool healthy() const override { return m_painter.isActive(); }
    // Ends the print job; false with *error when the printer failed.
    bool commit(QString *error) override;

private:
    QString printerName() const;

    QPrinter *m_printer;
    QPainter m_painter;
    std::unique_ptr<DocumentPages> m_pages;
};
