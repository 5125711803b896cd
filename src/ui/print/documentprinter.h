#pragma once

#include <QObject>

#include <functional>

struct BoardSnapshot;
class DocumentManager;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;
class SignalTable;

// "Печать" and "Предв. просмотр" of the active document: its connector
// pages as the window shows them, through the system's print dialog or
// Qt's print preview, both run by Dialogs. Both draw through printTo().
class DocumentPrinter : public QObject
{
    Q_OBJECT

public:
    // The document to print, or nullptr when no document is active.
    using ActiveDocument = std::function<const SignalTable *()>;

    DocumentPrinter(QWidget *window, ActiveDocument activeDocument, QObject *parent = nullptr);
    // Prints the active document of documents, over its dialog parent;
    // documents must outlive the printer.
    explicit DocumentPrinter(DocumentManager &documents, QObject *parent = nullptr);

    void print();
    void preview();
    // Pages other than a document's (the changed sheets, say): the user
    // chooses the printer as for "Печать", then draw puts docName's pages
    // on it. False when the choice was cancelled or draw failed (*error
    // then says why; shown by the caller).
    using PageDrawing = std::function<bool(QPrinter *printer, QString *error)>;
    bool printPages(const QString &docName, const PageDrawing &draw, QString *error);

    // Draws the document's pages on the printer; false when the printer
    // could not be started or finished.
    static bool printTo(const SignalTable &document, QPrinter *printer);
    static bool printTo(const BoardSnapshot &board, QPrinter *printer);

private:
    // Opens the preview at a size that shows a page readably, the page
    // filling the view's width.
    void fitPreview(QPrintPreviewDialog *dialog, const QPrinter &printer);

    QWidget *m_window;
    ActiveDocument m_activeDocument;
};
