#include "core/word/docxpackage.h"

#include "core/word/docxbodywriter.h"

#include "core/text/backgroundwriter.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>

#include <zlib.h>

namespace {

const char kContentTypes[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "</Types>";

const char kPackageRels[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "</Relationships>";

const char kDocumentRels[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                             "Target=\"styles.xml\"/>"
                             "<Relationship Id=\"rId2\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
                             "Target=\"settings.xml\"/>"
                             "</Relationships>";

// Without a default font readers fall back to their own; the whole text of
// the wiring book is Times New Roman 12 pt with no paragraph spacing.
const char kStyles[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults>"
        "<w:rPrDefault><w:rPr>"
        "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" "
        "w:cs=\"Times New Roman\"/>"
        "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
        "<w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" w:bidi=\"ar-SA\"/>"
        "</w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:qFormat/></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
        "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
        "<w:name w:val=\"Normal Table\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/><w:tblPr>"
        "<w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
        "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
        "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
        "</w:tblPr></w:style>"
        "</w:styles>";

// Compatibility mode 15 keeps tables where they are placed instead of
// shifting them left by the cell margin.
const char kSettings[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                         "<w:defaultTabStop w:val=\"708\"/>"
                         "<w:characterSpacingControl w:val=\"doNotCompress\"/>"
                         "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
                         "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
                         "</w:settings>";

class EntryWriter
{
public:
    explicit EntryWriter(QuaZip *zip)
        : m_zip(zip)
    {
    }

    bool open(const char *name)
    {
        QuaZipNewInfo info(QString::fromLatin1(name));
        info.dateTime = m_time;
        // Without permissions some unpackers make the parts unreadable.
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        m_file = std::make_unique<QuaZipFile>(m_zip);
        return m_file->open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, DocxPackage::kCompressionLevel);
    }

    bool close()
    {
        m_file->close();
        return m_file->getZipError() == ZIP_OK;
    }

    bool writeBytes(const char *name, const char *bytes)
    {
        if (!open(name))
            return false;
        const qint64 size = qstrlen(bytes);
        const bool written = m_file->write(bytes, size) == size;
        return close() && written;
    }

    QuaZipFile *file() { return m_file.get(); }

private:
    QuaZip *m_zip;
    std::unique_ptr<QuaZipFile> m_file;
    QDateTime m_time = QDateTime::currentDateTime();
};

// Why the zip could not be written. A short write (a disk that fills up
// in the middle of a piece) leaves no error on the file; one more byte at
// its end brings the system's reason out. The file is discarded anyway.
QString failureReason(QSaveFile &file)
{
    if (file.error() == QFileDevice::NoError && file.seek(file.size()))
        file.write("", 1);
    return file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("ошибка упаковки");
}

} // namespace

// The entry writer lives in this file only.
class DocxPackage::Entries : public EntryWriter
{
public:
    using EntryWriter::EntryWriter;
};

DocxPackage::DocxPackage(const QString &path)
    : m_file(path)
{
}

DocxPackage::~DocxPackage()
{
    // Dropped before commit(): the target stays as it was.
    m_body.reset();
    m_packer.reset();
    if (m_entries && m_entries->file() && m_entries->file()->isOpen())
        m_entries->file()->close();
    m_entries.reset();
    if (m_zip && m_zip->isOpen())
        m_zip->close();
    m_file.cancelWriting();
}

bool DocxPackage::open(QString *error)
{
    // Unbuffered: the zip seeks back to fill in its headers, and a write
    // that fails inside a seek's flush would lose the system's reason.
    if (!m_file.openFor(QIODevice::WriteOnly | QIODevice::Unbuffered, error))
        return false;
    m_zip = std::make_unique<QuaZip>(&m_file);
    // The save file must not be closed by the zip: only commit() may end it.
    m_zip->setAutoClose(false);
    // Sizes go into the local headers, the most widely readable form.
    m_zip->setDataDescriptorWritingEnabled(false);
    m_entries = std::make_unique<Entries>(m_zip.get());
    m_healthy = m_zip->open(QuaZip::mdCreate) && m_entries->writeBytes("[Content_Types].xml", kContentTypes)
            && m_entries->writeBytes("_rels/.rels", kPackageRels) && m_entries->open("word/document.xml");
    if (!m_healthy)
        return m_file.discard(failureReason(m_file), error);
    m_packer = std::make_unique<BackgroundWriter>(m_entries->file());
    m_body = std::make_unique<DocxBodyWriter>(m_packer.get());
    return true;
}

void DocxPackage::paragraph(const BookParagraph &paragraph)
{
    m_body->paragraph(paragraph);
}

void DocxPackage::table(const BookTable &table)
{
    m_body->table(table);
}

void DocxPackage::finish(const BookParagraph &last)
{
    m_body->finish(last);
    m_finished = true;
}

bool DocxPackage::healthy() const
{
    return m_healthy && m_body && m_body->ok();
}

bool DocxPackage::commit(QString *error)
{
    // The packing thread must be done with the entry before it is closed.
    const bool packed = m_packer && m_packer->finish();
    bool written = packed && healthy() && m_finished;
    written = m_entries->close() && written;
    written = written && m_entries->writeBytes("word/_rels/document.xml.rels", kDocumentRels)
            && m_entries->writeBytes("word/styles.xml", kStyles)
            && m_entries->writeBytes("word/settings.xml", kSettings);
    m_zip->close();
    written = written && m_zip->getZipError() == ZIP_OK;
    if (!written)
        return m_file.discard(failureReason(m_file), error);
    return m_file.commitOutput(error);
}
