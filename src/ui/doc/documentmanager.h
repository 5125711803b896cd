#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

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

    // The windows of the open documents, in the order they were opened; a
    // closed window that waits for deletion no longer counts.
    QList<DocumentWindow *> documents() const;
    // The open documents themselves, in the same order.
    QList<TableDocument *> tableDocuments() const;
    // The open document of this file however it is spelt; the last one
    // opened wins. nullptr when none has it.
    TableDocument *tableDocumentOf(const QString &fileName) const;
    // The window that shows document, or nullptr.
    DocumentWindow *windowOf(const TableDocument *document) const;
    // The document of the active child window, or nullptr.
    DocumentWindow *activeDocument() const;
    QMdiArea *mdiArea() const { return m_area; }
    QMdiSubWindow *subWindowOf(const DocumentWindow *document) const;
    // Brings a document's window to the front.
    void showDocument(DocumentWindow *document);
    // Closes a document's window (its close check runs).
    void closeDocument(DocumentWindow *document);

    // "NONAME" + (open child windows + 1) + ".st": the name of a new,
    // unsaved document. A name can repeat after a window was closed.
    QString unnamedFileName() const;
    // Whether a document's file name calls for the save dialog: empty, or
    // one of the "NONAME" names.
    static bool needsFileName(const QString &fileName);

    // A new, empty document window titled title, in the mode of the others;
    // nothing is read.
    DocumentWindow *addDocumentWindow(const QString &title);
    // "Открыть" and the recent list: creates a document window titled
    // fileName and reads the file when it exists and the name does not
    // start with "NONAME", under the lock of the file. A file that a window
    // shows already (under any spelling) brings that window to the front
    // instead; a folder, device or pipe is refused with a message. A file that cannot
    // be read is reported and the empty window stays, so the user sees which
    // file it was. Returns nullptr only when the file names a board type
    // that is not in the library (the window is closed again then), or
    // another program holds the file and the user would not open it
    // read-only (no window appears then).
    DocumentWindow *openDocument(const QString &fileName);
    // The open document of this file (openDocumentOf); else the file opened now if it exists and its name contains
    // ".st"; else nullptr. A window opened here whose file cannot be read
    // is reported and closed again, and *readFailed (may be nullptr) says
    // so: a command that asked ends there. So does a file that another
    // program holds when the user would not open it read-only.
    DocumentWindow *documentForFile(const QString &fileName, bool *readFailed = nullptr);
    // The open document of this file however it is spelt (an absolute name
    // from the command line, a relative one from the project, a link); the
    // last one opened wins. nullptr when no window has it.
    DocumentWindow *openDocumentOf(const QString &fileName) const;

    // Writes a document (an empty path: to its own file name), keeping the
    // ".bak" of the file before when "KeepBackups" is on; on failure shows
    // the error and returns false, and the document stays modified.
    bool writeDocument(DocumentWindow *document, const QString &path);
    // "Сохранить": its own name unless that needs a file name or the file
    // was opened read-only, else a name from the save dialog. Also the documents' own save when they close.
    bool saveDocument(DocumentWindow *document);
    // The save dialog "Сохранение файла сигналов" (.st), in the active
    // document's folder; empty when cancelled.
    QString askSignalFileName();

    // "Новый": the board type from the picker (cancelling it creates
    // nothing), then a "NONAME" window, saved empty under a name from the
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
    void documentAdded(DocumentWindow *document);
    // A document window was added or has gone.
    void documentsChanged();
    // A file was read into a document: it goes to the recent list.
    void documentFileRead(const QString &path);
    void boardLibraryChanged();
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
        DocumentWindow *window;
        QPointer<QMdiSubWindow> frame;
    };
    void forgetWindow(const DocumentWindow *window);
    const DocumentView *find(const DocumentWindow *window) const;

    enum class ReadOutcome { Read, Unreadable, UnknownBoard, Refused };
    // Creates the window of fileName and reads the file when there is one
    // to read; reports a failure the way the caller's command does.
    DocumentWindow *openWindow(const QString &fileName, bool forCommand, ReadOutcome *outcome);
    ReadOutcome readDocument(DocumentWindow *document, const QString &fileName, bool forCommand);

    // The files of the documents on disk (documentfiles.cpp): each
    // window's lock and change watch, and the question when another program
    // changed the active one's file.
    void setupFileGuards();
    void guardDocumentWindow(DocumentWindow *document);
    bool writeDocumentFile(DocumentWindow *document, const QString &target);
    void checkDocumentOnDiskLater(DocumentWindow *document);
    void checkDocumentOnDisk(DocumentWindow *document);

    QList<DocumentView> m_open;
    QMdiArea *m_area;
    const AppSettings &m_settings;
    QWidget *m_dialogParent;
    std::unique_ptr<BoardLibrary> m_library;
    BoardPickerDialog *m_boardPicker;
    BaseAddressDialog *m_addressDialog;
    bool m_selectMode = false;
    bool m_askingAboutDisk = false;
};
