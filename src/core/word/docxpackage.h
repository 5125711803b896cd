#pragma once

#include "core/book/booksink.h"

#include "core/text/outputsavefile.h"

#include <QString>

#include <memory>

class BackgroundWriter;
class DocxBodyWriter;
class QuaZip;

// The .docx package: the zip container with the document, its styles
// (Times New Roman 12 pt), its settings and the relationships between them.
// The document part is packed while the document is built, block by block,
// on a thread of its own; the file goes through a temporary file that
// replaces the target only at commit(), when everything was written.
class DocxPackage : public BookOutput
{
public:
    // The deflate level of every part. On the long, repetitive markup of a
    // document part level 3 finds longer matches than the lower levels: it
    // packs tighter and, with fewer symbols to code, runs faster too; the
    // higher levels cost several times the time for a somewhat smaller file.
    static constexpr int kCompressionLevel = 3;

    explicit DocxPackage(const QString &path);
    ~DocxPackage() override;

    bool open(QString *error) override;
    void paragraph(const BookParagraph &paragraph) override;
    void table(const BookTable &table) override;
    void finish(const BookParagraph &last) override;
    bool healthy() const override;
    bool commit(QString *error) override;

private:
    class Entries;

    OutputSaveFile m_file;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<Entries> m_entries;
    std::unique_ptr<BackgroundWriter> m_packer;
    std::unique_ptr<DocxBodyWriter> m_body;
    bool m_healthy = false;
    bool m_finished = false;
};
