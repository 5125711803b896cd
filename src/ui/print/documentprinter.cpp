#include "documentprinter.h"

#include "signaltablepages.h"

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
    if (m_choosePrinter(&printer))
        printTo(*document, &printer);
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

void DocumentPrinter::printTo(const SignalTable &document, QPrinter *printer)
{
    printTo(document.TakeSnapshot(), printer);
}

void DocumentPrinter::printTo(const BoardSnapshot &board, QPrinter *printer)
{
    QPainter painter(printer);
    if (painter.isActive())
        SignalTablePages::draw(board, printer, &painter);
}
