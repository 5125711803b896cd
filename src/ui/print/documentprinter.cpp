#include "documentprinter.h"

#include "signaltablepages.h"

#include "common/statusnote.h"
#include "doc/signaltable.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

DocumentPrinter::DocumentPrinter(QWidget *window, ActiveDocument activeDocument, QObject *parent)
    : QObject(parent), m_window(window), m_activeDocument(std::move(activeDocument))
{
    setObjectName(QStringLiteral("DocumentPrinter"));
    m_choosePrinter = [this](QPrinter *printer) {
        QPrintDialog dialog(printer, m_window);
        return dialog.exec() == QDialog::Accepted;
    };
}

void DocumentPrinter::print()
{
    const SignalTable *document = m_activeDocument();
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document->boardName());
    if (!m_choosePrinter(&printer))
        return;
    const bool printed = printTo(*document, &printer);
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    StatusNote::show(m_window,
                     printed ? QStringLiteral("Отправлено на печать: %1 (%2)").arg(document->fileName(), where)
                             : QStringLiteral("Печать не удалась: %1").arg(where));
}

void DocumentPrinter::preview()
{
    const SignalTable *document = m_activeDocument();
    if (!document)
        return;
    // The pages show the document as it is now, whatever happens to it
    // while the preview is open.
    const BoardSnapshot board = document->TakeSnapshot();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document->boardName());
    QPrintPreviewDialog dialog(&printer, m_window);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&board](QPrinter *target) {
        printTo(board, target);
    });
    dialog.exec();
}

bool DocumentPrinter::printTo(const SignalTable &document, QPrinter *printer)
{
    return printTo(document.TakeSnapshot(), printer);
}

bool DocumentPrinter::printTo(const BoardSnapshot &board, QPrinter *printer)
{
    QPainter painter(printer);
    if (!painter.isActive())
        return false;
    SignalTablePages::draw(board, printer, &painter);
    return painter.end();
}
