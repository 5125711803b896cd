/*
 * Prints or previews the active table, asking a callback for it when the command runs, so no
 * document pointer is kept between commands. Both commands paint through the snapshot overload of
 * printTo(), which starts and ends the painter itself. printPages() shares the printer choice and
 * the status note but leaves the painting to its caller's function. With no active document or a
 * cancelled choice, nothing is drawn.
 */
#include "ui/print/documentprinter.h"

#include "pages/signaltablepages.h"

#include "core/doc/signaltable.h"
#include "ui/common/dialogs.h"
#include "ui/common/statusnote.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

DocumentPrinter::DocumentPrinter(QWidget *window, ActiveDocument activeDocument, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_activeDocument(std::move(activeDocument))
{
    setObjectName(QStringLiteral("DocumentPrinter"));
}

DocumentPrinter::DocumentPrinter(DocumentManager &documents, QObject *parent)
    : DocumentPrinter(
            documents.dialogParent(),
            [&documents]() -> const SignalTable * {
                const TableDocument *document = documents.activeDocument();
                return document ? document->table() : nullptr;
            },
            parent)
{
}

void DocumentPrinter::print()
{
    const SignalTable *document = m_activeDocument();
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document->boardName());
    if (!Dialogs::instance().choosePrinter(m_window, &printer))
        return;
    const bool printed = printTo(*document, &printer);
    // An output file name is set when printing goes to a file; the note then names that file
    // instead of the printer.
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    StatusNote::show(m_window,
                     printed ? QStringLiteral("Отправлено на печать: %1 (%2)").arg(document->fileName(), where)
                             : QStringLiteral("Печать не удалась: %1").arg(where));
}

// A cancelled choice returns false with *error untouched, so a caller can tell it from a failed
// draw only if the string was empty beforehand. No failure note is shown here.
bool DocumentPrinter::printPages(const QString &docName, const PageDrawing &draw, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    if (!Dialogs::instance().choosePrinter(m_window, &printer))
        return false;
    if (!draw(&printer, error))
        return false;
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    StatusNote::show(m_window, QStringLiteral("Отправлено на печать: %1 (%2)").arg(docName, where));
    return true;
}

void DocumentPrinter::preview()
{
    const SignalTable *document = m_activeDocument();
    if (!document)
        return;
    // The pages show the document as it is now, whatever happens to it
    // while the preview is open.
    const BoardSnapshot board = document->takeSnapshot();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document->boardName());
    QPrintPreviewDialog dialog(&printer, m_window);
    // The preview can request painting more than once, for example after a change of page setup,
    // and each request draws the same snapshot. Capturing board by reference works because dialog
    // is declared after it and so is destroyed first.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&board](QPrinter *target) { printTo(board, target); });
    fitPreview(&dialog, printer);
    Dialogs::instance().runModal(&dialog);
}

void DocumentPrinter::fitPreview(QPrintPreviewDialog *dialog, const QPrinter &printer)
{
    // Large enough to read a page whose width fills the view: the page at
    // about its printed size, as far as the screen allows.
    const QScreen *screen = m_window && m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRectF page = printer.pageLayout().fullRect(QPageLayout::Inch);
    const int pageWidth = qRound(page.width() * screen->logicalDotsPerInchX());
    // For A4 upright at 96 dpi the page is about 8.27 * 96 = 794 wide, so the dialog asks for 954;
    // on a screen with 1920 by 1040 available that is under the limit of 1728, and the height
    // becomes 936.
    const QSize size(qMin(available.width() * 9 / 10, pageWidth + 160), available.height() * 9 / 10);
    dialog->resize(size);
    dialog->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    // Through the dialog's own action, so that its toolbar shows the mode.
    if (auto *fitWidth = dialog->findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
        view->fitToWidth();
}

bool DocumentPrinter::printTo(const SignalTable &document, QPrinter *printer)
{
    return printTo(document.takeSnapshot(), printer);
}

bool DocumentPrinter::printTo(const BoardSnapshot &board, QPrinter *printer)
{
    // Constructing the painter on the printer already starts the job; an inactive painter means
    // that it could not start.
    QPainter painter(printer);
    if (!painter.isActive())
        return false;
    SignalTablePages::draw(board, printer, &painter);
    // Ended explicitly because the result is needed: the destructor would end the job too, but
    // drop the failure.
    return painter.end();
}
