/*
 * Draws a book on a printer as a single job: open() starts the painter and creates the page
 * layout, the content calls forward to that layout, and commit() ends the job. Content needs a
 * successful open() first, because m_pages is null before it and again after commit(). Destroying
 * the object while the painter is still active aborts the job.
 */
#include "ui/print/printeroutput.h"

#include "pages/bookpages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

PrinterOutput::PrinterOutput(QPrinter *printer)
    : m_printer(printer)
{
}

PrinterOutput::~PrinterOutput()
{
    // The layout was given a pointer to the painter, so it goes before the painter is ended.
    m_pages.reset();
    if (m_painter.isActive()) {
        // Dropped before commit(): what was drawn is not printed.
        m_printer->abort();
        m_painter.end();
    }
}

QString PrinterOutput::printerName() const
{
    return m_printer->outputFileName().isEmpty() ? m_printer->printerName() : m_printer->outputFileName();
}

bool PrinterOutput::open(QString *error)
{
    // The page margins are drawn by the layout itself, from the page's edge.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    if (!m_painter.begin(m_printer)) {
        *error = QStringLiteral("%1: не удаётся начать печать").arg(printerName());
        return false;
    }
    m_pages = std::make_unique<BookPages>(m_printer, &m_painter);
    return true;
}

void PrinterOutput::paragraph(const BookParagraph &paragraph)
{
    m_pages->paragraph(paragraph);
}

void PrinterOutput::table(const BookTable &table)
{
    m_pages->table(table);
}

void PrinterOutput::finish(const BookParagraph &last)
{
    m_pages->finish(last);
}

bool PrinterOutput::commit(QString *error)
{
    m_pages.reset();
    // Without an active painter, as after a failed open() or on a second commit(), this reports
    // failure.
    if (m_painter.isActive() && m_painter.end())
        return true;
    *error = QStringLiteral("%1: печать не удалась").arg(printerName());
    return false;
}
