#include "pages/pdfoutput.h"

#include "pages/bookpages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The PDF writer builds each page's content in a buffer that grows to some
// hundred kilobytes and is freed at the next page. With glibc's defaults
// every such buffer is mapped and unmapped afresh, or the heap is trimmed
// and grown again, page after page: more system time than the drawing.
// Freed memory is kept for reuse instead.
void keepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace

PdfOutput::PdfOutput(const QString &path)
    : m_file(path)
{
}

PdfOutput::~PdfOutput()
{
    // Dropped before commit(): the target stays as it was.
    m_pages.reset();
    if (m_painter.isActive())
        m_painter.end();
    m_file.cancelWriting();
}

bool PdfOutput::open(QString *error)
{
    if (!m_file.openFor(QIODevice::WriteOnly, error))
        return false;
    keepFreedMemory();
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setCreator(QCoreApplication::applicationName());
    m_writer->setTitle(QFileInfo(m_file.fileName()).completeBaseName());
    // The page margins are drawn by the layout itself, from the page's edge.
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    if (!m_painter.begin(m_writer.get())) {
        *error = m_file.failure(QStringLiteral("не удаётся начать страницу"));
        return false;
    }
    m_pages = std::make_unique<BookPages>(m_writer.get(), &m_painter);
    return true;
}

void PdfOutput::paragraph(const BookParagraph &paragraph)
{
    m_pages->paragraph(paragraph);
}

void PdfOutput::table(const BookTable &table)
{
    m_pages->table(table);
}

void PdfOutput::finish(const BookParagraph &last)
{
    m_pages->finish(last);
    m_finished = true;
}

bool PdfOutput::healthy() const
{
    return m_file.error() == QFileDevice::NoError;
}

bool PdfOutput::commit(QString *error)
{
    const bool ended = m_painter.end();
    if (!m_finished || !ended || !healthy() || !m_file.flush())
        return m_file.discard(failureReason(), error);
    return m_file.commitOutput(error);
}

// Why the file could not be written. The writer's last pieces wait in the
// file's buffer, and a flush that fails keeps no reason; one more byte
// written straight through brings the system's reason out. The file is
// discarded anyway.
QString PdfOutput::failureReason()
{
    const QString earlier = m_file.error() != QFileDevice::NoError ? m_file.errorString() : QString();
    m_file.unsetError();
    if (m_file.seek(m_file.size()) && m_file.write("", 1) == 1)
        m_file.flush();
    if (m_file.error() != QFileDevice::NoError)
        return m_file.errorString();
    return earlier.isEmpty() ? QStringLiteral("документ PDF не закончен") : earlier;
}
