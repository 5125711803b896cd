#pragma once

#include "core/document/documentsink.h"

#include "core/text/outputsavefile.h"

#include <QPainter>

#include <memory>

class DocumentPages;
class QPdfWriter;

// The wiring document as a PDF file: A4 pages drawn by DocumentPages as
// the blocks arrive, the font embedded and the text selectable. The file
// goes through a temporary file that replaces the target only at commit().
class PdfOutput : public DocumentOutput
{
public:
    explicit PdfOutput(const QString &path);
    ~PdfOutput() override;

    bool open(QString *error) override;
    void paragraph(const DocumentParagraph &paragraph) override;
    void table(const DocumentTable &table) override;
    void finish(const DocumentParagraph &last) override;
    bool healthy() const override;
    bool commit(QString *error) override;

private:
    QString failureReason();

    OutputSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<DocumentPages> m_pages;
    bool m_finished = false;
};
