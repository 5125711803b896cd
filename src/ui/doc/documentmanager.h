#pragma once

#include "ui/doc/cellmark.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppSettings;
class BaseAddressDialog;
class BoardLibrary;
class BoardPickerDialog;
class DocumentWindow;
class TableDocument;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QWidget;
struct Board;

// The open signal table documents (TableDocument), each shown in one
// DocumentWindow of the main window's document area, and everything that
// decides about one: opening and reading a file, the "NONAME" names of new
// documents, saving and "Сохранить как", the window titles, the mode a new
// document starts in, and the board library that reading needs. The
// feature rooms (project, exports, check, find, autosave) reach documents
// only through this class.
class DocumentManager : public QObject
{
    Q_OBJECT

public:
    // The document windows live in area; settings gives the board library's
    // file name; dialogParent owns the dialogs and message boxes.
    DocumentManager(QMdiArea *area, const AppSettings &settings, QWidget *dialogParent);
    ~DocumentManager() override;

    // The open documents, in the order they were opened; a closed one no
    // longer counts.
    QList<TableDocument *> documents() const;
    // The open document of this file however it is spelt (an absolute name
    // from the command line, a relative one from the project, a link); the
    // last one opened wins. nullptr when none has it.
    TableDocument *documentOf(const QString &fileName) const;
    // The view of document, or nullptr. Only the main window and the
    // documents room deal in views.
    DocumentWindow *windowOf(const TableDocument *document) const;
    // The document of the active child window, or nullptr.
    TableDocument *activeDocument() const;
    // Its view.
    DocumentWindow *activeWindow() const;
    QMdiArea *mdiArea() const { return m_area; }
    QMdiSubWindow *subWindowOf(const TableDocument *document) const;
    // Brings a document's view to the front.
    void showDocument(TableDocument *document);
    // Brings a cell of a document into view, with the cursor on it (the
    // lists that point into documents: check, find, comparison).
    void showCell(TableDocument *document, int page, int row, int column);
    // Marks on the cells of a document's view (DocumentWindow::setCellMarks).
    void setCellMarks(TableDocument *document, CellMarks marks);
    void refreshCellMarks(TableDocument *document);
    // Closes a document: its close check (" Сохранить?") runs, then its
    // view goes and the document after it. False when the check refused.
    bool closeDocument(TableDocument *document);

    // "NONAME" + (open documents + 1) + ".st": the name of a new,
    // unsaved document. A name can repeat after a document was closed.
    QString unnamedFileName() const;
    // Whether a document's file name calls for the save dialog: empty, or
    // one of the "NONAME" names.
    static bool needsFileName(const QString &fileName);

    // A new, empty document titled title, with its view in the mode of the
    // others; nothing is read.
    TableDocument *addDocument(const QString &title);
    // "Открыть" and the recent list: reads the file, when it exists and the
    // name does not start with "NONAME", under the lock of the file, and
    // then gives the document its view. A file that a document has already
    // (under any spelling) brings that document to the front instead; a
    // folder, device or pipe is refused with a message. A file that cannot
    // be read is reported and gets an empty document, so the user sees
    // which file it was. Returns nullptr only when the file names a board
    // type that is not in the library, or another program holds the file
    // and the user would not open it read-only (no view appears then).
    TableDocument *openDocument(const QString &fileName);
    // The open document of this file (documentOf); else the file opened now
    // if it exists and its name is a table's (TableFiles::isTableToRead);
    // else nullptr. A file that
    // cannot be read is reported, gets no document, and *readFailed (may be
    // nullptr) says so: a command that asked ends there. So does a file
    // that another program holds when the user would not open it read-only.
    TableDocument *documentForFile(const QString &fileName, bool *readFailed = nullptr);

    // Opens files one after another from the event loop, as many in each
    // turn as a tenth of a second allows, as openDocument does, so that the window answers while many
    // open; the status bar tells how far it got. Files asked for while a run
    // goes on join its end. Stops after the current file when stopOpening
    // is called; isOpening tells whether a run goes on.
    void openDocuments(const QStringList &fileNames);
    void stopOpening();
    bool isOpening() const;

    // Writes a document (an empty path: to its own file name), keeping the
    // ".bak" of the file before when "KeepBackups" is on; on failure shows
    // the error and returns false, and the document stays modified.
    bool writeDocument(TableDocument *document, const QString &path);
    // "Сохранить": its own name unless that needs a file name or the file
    // was opened read-only, else a name from the save dialog. Also the
    // documents' own save when they close.
    bool saveDocument(TableDocument *document);
    // The save dialog "Сохранение файла сигналов" (.st), in the active
    // document's folder; empty when cancelled.
    QString askSignalFileName();

    // "Новый": the board type from the picker (cancelling it creates
    // nothing), then a "NONAME" document, saved empty under a name from the
    // save dialog if one is given, then its base address and board.
    void newDocument();
    // The file commands on the active document.
    void openDocumentFromDialog();
    void saveActiveDocument();
    void saveActiveDocumentAs();
    // "Закрыть": saves under a name from the dialog, then closes; a cancelled
    // dialog or a failed write keeps the document open.
    void closeActiveDocument();

    // Edit mode (false) or select mode (true): the mode that new documents
    // start in, and that "Редактировать/выделять таблицу" switches for all.
    bool selectMode() const { return m_selectMode; }
    void toggleMode();

    // The board library, loaded on first need. Returns false when the file
    // of "PlataFileName" does not exist (silently) or cannot be read (with
    // a "FILE:LINE: message" box); either way the library loaded before
    // stays.
    bool loadBoardLibrary();
    // Loads the library when none is loaded yet.
    void ensureBoardLibrary();
    // The board of exactly this name; an empty name asks with the picker
    // first. nullptr when no library is loaded, the picker was cancelled or
    // there is no such board. The pointer is valid until the next load.
    const Board *findBoard(const QString &name);
    // nullptr while no library is loaded.
    const BoardLibrary *boardLibrary() const { return m_library.get(); }
    BoardPickerDialog *boardPicker() const { return m_boardPicker; }

    // Shows the base address dialog; its value after OK, else 0.
    int askBaseAddress();

    QWidget *dialogParent() const { return m_dialogParent; }
    const AppSettings &settings() const { return m_settings; }

    // Whether every document may close, for a program that is ending: each
    // runs its own close check (" Сохранить?") without closing, and one
    // refusal is enough.
    bool allowClose();

    // Lets go of every document's file lock, for a program that is ending:
    // a new start may take the files at once, whatever the end still does.
    void releaseFileLocks();

signals:
    void documentAdded(TableDocument *document);
    // A document was added or has gone.
    void documentsChanged();
    // A file was read into a document: it goes to the recent list.
    void documentFileRead(const QString &path);
    void boardLibraryChanged();
    // A run of openDocuments began or ended.
    void openingChanged(bool opening);
    void modeChanged(bool selectMode);
    // The active document or the state of its file lock changed.
    void activeFileNoticeChanged(const QString &notice);

private:
    // The notice about the active document's file lock, empty when there
    // is none to show.
    QString activeFileNotice() const;

    // An open document and its view.
    struct DocumentView
    {
        TableDocument *document;
        QPointer<DocumentWindow> window;
        QPointer<QMdiSubWindow> frame;
    };
    const DocumentView *find(const TableDocument *document) const;
    TableDocument *documentOfWindow(const QMdiSubWindow *frame) const;
    // Takes a closed document off the list; it is deleted once its view is.
    void forget(TableDocument *document);

    enum class ReadOutcome { Read, Unreadable, UnknownBoard, Refused };
    // Reads fileName, when there is a file to read, into a new document
    // that has no view yet; reports a failure the way the caller's command
    // does. nullptr when the open was refused before anything was read.
    std::unique_ptr<TableDocument> readDocument(const QString &fileName, bool forCommand, ReadOutcome *outcome);
    // Gives a document its view and puts it on the list.
    TableDocument *showNewDocument(std::unique_ptr<TableDocument> document);
    void openNextDocuments();

    // The files of the documents on disk (documentfiles.cpp): each
    // document's lock and change watch, and the question when another
    // program changed the active one's file.
    void setupFileGuards();
    void guardDocument(TableDocument *document);
    bool writeDocumentFile(TableDocument *document, const QString &target);
    void checkDocumentOnDiskLater(TableDocument *document);
    void checkDocumentOnDisk(TableDocument *document);

    QList<DocumentView> m_open;
    QStringList m_toOpen;
    int m_openedInRun = 0;
    bool m_opening = false;
    QTimer *m_openTimer;
    QMdiArea *m_area;
    const AppSettings &m_settings;
    QWidget *m_dialogParent;
    std::unique_ptr<BoardLibrary> m_library;
    BoardPickerDialog *m_boardPicker;
    BaseAddressDialog *m_addressDialog;
    bool m_selectMode = false;
    bool m_askingAboutDisk = false;
};
