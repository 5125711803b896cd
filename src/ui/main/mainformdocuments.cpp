// MainForm's document commands and its board library.

#include "mainform.h"

#include "board/boardlibrary.h"
#include "board/getplatadialog.h"
#include "common/dialogs.h"
#include "common/statusnote.h"
#include "doc/documentlock.h"
#include "doc/mdichild.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"
#include "main/mainactions.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Creates, opens, saves and closes signal tables as subwindows of the MDI area, and keeps the
// board library that their contents are looked up in. Opening runs from OpenDocument() through the
// file lock and addDocumentWindow() to readDocument(), which resolves board names with
// FindBoard(). Saving goes through saveDocument() or a menu handler to WriteDocument(), with
// askSignalFileName() supplying a path where one is needed; an empty path means that nothing was
// chosen. The methods share m_library, loaded on demand, and m_modeImage, which decides the mode a
// new document starts in.
const QString kUnnamed = QStringLiteral("NONAME");
const QString kSaveTitle = QStringLiteral("Сохранение файла сигналов");
const QString kSaveFilter = QStringLiteral("Signal table files (*.st);;All Files  (*.*)");
const QString kOpenTitle = QStringLiteral("Открыть");
const QString kOpenFilter = QStringLiteral("Файлы сигналов  (*.st);;все файлы (*.*)");

} // namespace

QList<MDIChild *> MainForm::documents() const
{
    QList<MDIChild *> result;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        // A window that has closed waits for deletion; it no longer counts.
        if (window->isHidden())
            continue;
        // The cast drops subwindows that hold some other kind of widget.
        if (auto *document = qobject_cast<MDIChild *>(window->widget()))
            result.append(document);
    }
    return result;
}

MDIChild *MainForm::activeDocument() const
{
    // currentSubWindow() still gives the window while the application is in the background, where
    // activeSubWindow() would give nullptr.
    QMdiSubWindow *window = m_mdiArea->currentSubWindow();
    return window ? qobject_cast<MDIChild *>(window->widget()) : nullptr;
}

QMdiSubWindow *MainForm::subWindowOf(const MDIChild *document) const
{
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (window->widget() == document)
            return window;
    }
    return nullptr;
}

MDIChild *MainForm::addDocumentWindow(const QString &title)
{
    auto *document = new MDIChild;
    document->setWindowTitle(title);
    document->setSaveHandler([this](MDIChild *child) { return saveDocument(child); });
    document->setModalRunner([this](QDialog *dialog) { return runModal(dialog); });
    // addSubWindow() wraps the document in a QMdiSubWindow, so the document is reached as
    // window->widget() and subWindowOf() finds the way back.
    QMdiSubWindow *window = m_mdiArea->addSubWindow(document);
    window->setWindowIcon(windowIcon());
    connect(window, &QObject::destroyed, this, &MainForm::updateActions);
    window->show();
    addUndoHistory(document);
    guardDocumentWindow(document);
    return document;
}

// Returns nullptr when the lock is not obtained or when readDocument() gives the document up. A
// file that merely fails to read still yields its document.
MDIChild *MainForm::OpenDocument(const QString &fileName)
{
    if (!m_library)
        LoadBoardLibrary();
    // A name that starts with NONAME counts as new even if such a file exists: "NONAME1.st" is
    // neither locked nor read, it only becomes the window title.
    const bool existing = QFileInfo::exists(fileName) && !fileName.startsWith(kUnnamed);
    // Asked before the window appears: a cancelled open leaves nothing behind.
    std::unique_ptr<DocumentLock> lock;
    if (existing && !(lock = lockDocumentFile(fileName)))
        return nullptr;
    MDIChild *document = addDocumentWindow(fileName);

    if (existing) {
        setDocumentLock(document, std::move(lock));
        bool keep = true;
        readDocument(document, subWindowOf(document), fileName, &keep);
        // readDocument() has closed the window by now, so the document pointer must not be used or
        // handed out.
        if (!keep)
            return nullptr;
    }
    // A new document starts in the mode that the others are in.
    if (m_modeImage == 27)
        document->ToggleMode();
    updateActions();
    return document;
}

// Reads the file straight into the document that is already on screen. *keep is only ever cleared
// here, so the caller has to set it to true first.
void MainForm::readDocument(MDIChild *document, QMdiSubWindow *window, const QString &fileName, bool *keep)
{
    QString message;
    // The reader gets its boards through FindBoard(), so a lookup with an empty name would bring
    // up the board picker in the middle of reading.
    const auto status = SignalTableFile::read(
            fileName, [this](const QString &name) { return FindBoard(name); }, document->document(), &message);
    switch (status) {
    case SignalTableFile::ReadStatus::Ok:
        addRecentDocument(fileName);
        watchDocumentFile(document, fileName);
        break;
    case SignalTableFile::ReadStatus::BoardNotFound:
        Dialogs::messageAboutFile(this, message, fileName);
        addRecentDocument(fileName);
        window->close();
        *keep = false;
        break;
    case SignalTableFile::ReadStatus::Failed:
        // The window stays, without pages, so the user sees which file it was.
        Dialogs::error(this, message);
        break;
    }
}

// Searches from the end of the list, so the most recently created window wins if two have the same
// file. The comparison is of exact strings: another spelling of the same path does not match and
// goes on to OpenDocument().
MDIChild *MainForm::DocumentForFile(const QString &fileName)
{
    const QList<MDIChild *> open = documents();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if ((*it)->fileName() == fileName)
            return *it;
    }
    if (QFileInfo::exists(fileName) && fileName.contains(QLatin1String(".st")))
        return OpenDocument(fileName);
    return nullptr;
}

// With an empty path the document goes to its own file and the title stays. The title changes only
// after a successful write, so a failed one leaves the old name showing.
bool MainForm::WriteDocument(MDIChild *document, const QString &path)
{
    if (!writeDocumentFile(document, path.isEmpty() ? document->fileName() : path))
        return false;
    if (!path.isEmpty())
        document->setWindowTitle(path);
    StatusNote::show(this, StatusNote::savedNote(document->fileName()));
    return true;
}

// The dialog starts in the folder of the active document, e.g. "/a/b" for "/a/b/x.st", or gets an
// empty folder when there is no active document or it has no file name.
QString MainForm::askSignalFileName()
{
    QString folder;
    if (MDIChild *document = activeDocument(); document && !document->fileName().isEmpty())
        folder = QFileInfo(document->fileName()).absolutePath();
    return Dialogs::instance().getSaveFileName(this, kSaveTitle, folder, kSaveFilter, QStringLiteral(".st"));
}

QString MainForm::askBtbFileName()
{
    return Dialogs::instance().getSaveFileName(this, QString(), QString(),
                                               QStringLiteral("Файлы сигналов ЭЖ (*.btb);;Все файлы (*.*)"),
                                               QStringLiteral(".btb"));
}

QString MainForm::askOpenProjectFileName()
{
    return Dialogs::instance().getOpenFileName(this, QStringLiteral("Открыть проект"), QString(),
                                               QStringLiteral("Файлы проектов ЭЖ(*.prk)"), QStringLiteral(".prk"));
}

QString MainForm::askSaveProjectFileName()
{
    return Dialogs::instance().getSaveFileName(this, QStringLiteral("Сохранить проект"), QString(),
                                               QStringLiteral("Файлы проектов сигналов (*.prk)"),
                                               QStringLiteral(".prk"));
}

// Also serves as the save handler of each document window. False means that the dialog gave no
// path or the write failed, so the caller must not treat the document as saved.
bool MainForm::saveDocument(MDIChild *document)
{
    const QString own = document->fileName();
    // A file opened read-only is saved under another name.
    if (!own.isEmpty() && !own.contains(kUnnamed) && !isReadOnly(document))
        return WriteDocument(document, own);
    const QString path = askSignalFileName();
    return !path.isEmpty() && WriteDocument(document, path);
}

void MainForm::FileNew1Execute()
{
    // With openChildCount() at 2 the name is NONAME3.st. The prefix makes OpenDocument() skip the
    // lock and the reading.
    const QString name = kUnnamed + QString::number(openChildCount() + 1) + QStringLiteral(".st");
    MDIChild *document = OpenDocument(name);
    if (!document)
        return;
    const QString path = askSignalFileName();
    // Without a path the new document is still given its address and board below; it just keeps
    // its NONAME title.
    if (!path.isEmpty())
        WriteDocument(document, path);
    document->document()->SetBaseAddress(AskBaseAddress());
    // Left modified: the board and the address are not in the file yet.
    document->document()->BuildFromBoard(FindBoard(QString()));
}

void MainForm::FileOpen1Execute()
{
    const QString path = Dialogs::instance().getOpenFileName(this, kOpenTitle, QString(), kOpenFilter, QString());
    if (path.isEmpty())
        return;
    OpenDocument(path);
}

void MainForm::FileSave1Execute()
{
    if (MDIChild *document = activeDocument())
        saveDocument(document);
}

void MainForm::FileSaveAs1Execute()
{
    MDIChild *document = activeDocument();
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (!path.isEmpty())
        WriteDocument(document, path);
}

// Asks for a name even when the document already has one; the window closes only after the write
// has succeeded.
void MainForm::FileClose1Execute()
{
    MDIChild *document = activeDocument();
    if (!document)
        return;
    const QString path = askSignalFileName();
    // A cancelled dialog or a failed write keeps the document open.
    if (path.isEmpty() || !WriteDocument(document, path))
        return;
    if (QMdiSubWindow *window = subWindowOf(document))
        window->close();
}

// Flips each document instead of setting a mode, so they stay in step only if they were in step
// before. The picture then follows the active document, and is 26 when there is none.
void MainForm::ChangeModeActionExecute()
{
    const QList<MDIChild *> open = documents();
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        (*it)->ToggleMode();
    MDIChild *active = activeDocument();
    setModeImage(active && active->selectMode() ? 27 : 26);
}

bool MainForm::LoadBoardLibrary()
{
    const QString path = m_settings.plataFileName;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // The file is loaded into a separate object, so a failed load leaves the library in use
    // untouched.
    auto library = std::make_unique<BoardLibrary>();
    QString error;
    if (!BoardLibrary::load(path, library.get(), &error)) {
        Dialogs::error(this, error);
        return false;
    }
    m_library = std::move(library);
    // The picker gets the new names before the signal goes out, so a slot that calls FindBoard()
    // already meets the new library and list.
    m_fmGetPlata->setBoardNames(m_library->boardNames());
    emit boardLibraryChanged();
    return true;
}

// An empty name means that the user picks the board. Gives nullptr without a library, and for an
// empty name also when the library is empty or the picker is cancelled. It does not load the
// library itself; OpenDocument() does that.
const Board *MainForm::FindBoard(const QString &name)
{
    if (!m_library)
        return nullptr;
    QString wanted = name;
    if (wanted.isEmpty()) {
        // An empty library offers nothing to pick.
        if (m_library->boardCount() == 0 || runModal(m_fmGetPlata) != QDialog::Accepted)
            return nullptr;
        wanted = m_fmGetPlata->chosenName();
    }
    return m_library->FindBoard(wanted);
}
