#include "ui/doc/documentmanager.h"

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"
#include "core/settings/appsettings.h"
#include "core/text/fileidentity.h"
#include "ui/board/boardpickerdialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/documentlock.h"
#include "ui/common/fileguard.h"
#include "ui/common/statusnote.h"
#include "ui/doc/baseaddressdialog.h"
#include "ui/doc/documentnames.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/tabledocument.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>

namespace {

const QString kSaveTitle = QStringLiteral("Сохранение файла сигналов");
const QString kSaveFilter = QStringLiteral("Signal table files (*.st);;All Files  (*.*)");
const QString kOpenTitle = QStringLiteral("Открыть");
const QString kOpenFilter = QStringLiteral("Файлы сигналов  (*.st);;все файлы (*.*)");

} // namespace

DocumentManager::DocumentManager(QMdiArea *area, const AppSettings &settings, QWidget *dialogParent)
    : QObject(dialogParent),
      m_area(area),
      m_settings(settings),
      m_dialogParent(dialogParent),
      // Created once and kept for the whole run, so that they keep their
      // contents between uses.
      m_boardPicker(new BoardPickerDialog(dialogParent)),
      m_addressDialog(new BaseAddressDialog(dialogParent))
{
    setupFileGuards();
}

DocumentManager::~DocumentManager()
{
    // A window never outlives the document it shows.
    const QList<DocumentView> open = std::exchange(m_open, {});
    for (const DocumentView &view : open)
        delete view.frame;
}

QList<DocumentWindow *> DocumentManager::documents() const
{
    QList<DocumentWindow *> result;
    for (const DocumentView &view : m_open)
        result.append(view.window);
    return result;
}

QList<TableDocument *> DocumentManager::tableDocuments() const
{
    QList<TableDocument *> result;
    for (const DocumentView &view : m_open)
        result.append(view.document);
    return result;
}

TableDocument *DocumentManager::tableDocumentOf(const QString &fileName) const
{
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        if (FileIdentity::isSameFile(it->document->fileName(), fileName))
            return it->document;
    }
    return nullptr;
}

DocumentWindow *DocumentManager::windowOf(const TableDocument *document) const
{
    for (const DocumentView &view : m_open) {
        if (view.document == document)
            return view.window;
    }
    return nullptr;
}

const DocumentManager::DocumentView *DocumentManager::find(const DocumentWindow *window) const
{
    for (const DocumentView &view : m_open) {
        if (view.window == window)
            return &view;
    }
    return nullptr;
}

void DocumentManager::forgetWindow(const DocumentWindow *window)
{
    for (int i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).window == window) {
            m_open.removeAt(i);
            return;
        }
    }
}

DocumentWindow *DocumentManager::activeDocument() const
{
    // Asked while the area is being destroyed (it deletes its sub-windows
    // last), there is no active document.
    if (!qobject_cast<QMdiArea *>(static_cast<QObject *>(m_area)))
        return nullptr;
    QMdiSubWindow *window = m_area->currentSubWindow();
    return window ? qobject_cast<DocumentWindow *>(window->widget()) : nullptr;
}

QMdiSubWindow *DocumentManager::subWindowOf(const DocumentWindow *document) const
{
    const DocumentView *view = find(document);
    return view ? view->frame.data() : nullptr;
}

void DocumentManager::showDocument(DocumentWindow *document)
{
    if (QMdiSubWindow *window = subWindowOf(document))
        m_area->setActiveSubWindow(window);
}

void DocumentManager::closeDocument(DocumentWindow *document)
{
    if (QMdiSubWindow *window = subWindowOf(document))
        window->close();
}

bool DocumentManager::allowClose()
{
    // A copy: a document saved under a new name may change the list.
    const QList<DocumentView> open = m_open;
    int modified = 0;
    for (const DocumentView &view : open)
        modified += view.frame && !view.frame->isHidden() && view.window->document()->isModified() ? 1 : 0;
    // Many changed tables need not be answered one by one.
    std::optional<bool> answerForAll;
    for (const DocumentView &view : open) {
        if (view.frame && !view.frame->isHidden() && !view.window->closeQuery(modified > 1 ? &answerForAll : nullptr))
            return false;
    }
    return true;
}

QString DocumentManager::unnamedFileName() const
{
    int open = 0;
    for (const QMdiSubWindow *window : m_area->subWindowList())
        open += window->isHidden() ? 0 : 1;
    return DocumentNames::unnamed(open + 1);
}

bool DocumentManager::needsFileName(const QString &fileName)
{
    return DocumentNames::needsFileName(fileName);
}

DocumentWindow *DocumentManager::addDocumentWindow(const QString &title)
{
    auto *table = new TableDocument(this);
    auto *document = new DocumentWindow(table, title);
    document->setSaveHandler([this](DocumentWindow *window) { return saveDocument(window); });
    QMdiSubWindow *window = m_area->addSubWindow(document);
    window->setWindowIcon(m_dialogParent->windowIcon());
    m_open.append({ table, document, window });
    // A closed window waits for its deletion; its document is no longer open.
    connect(document, &DocumentWindow::closed, this, [this, document] { forgetWindow(document); });
    // The area deletes its sub-windows last as it is itself destroyed; by
    // then it is no longer a QMdiArea, and those who hear of the change must
    // not ask it anything.
    connect(window, &QObject::destroyed, this, [this, document] {
        forgetWindow(document);
        if (qobject_cast<QMdiArea *>(static_cast<QObject *>(m_area)))
            emit documentsChanged();
    });
    // The document goes with its view, once the view is gone: a sub-window
    // tells of its end before it deletes the view, which still reaches the
    // document as it goes.
    connect(document, &QObject::destroyed, this, [table] { delete table; });
    window->show();
    // A new document starts in the mode that the others are in.
    if (m_selectMode)
        document->toggleMode();
    guardDocumentWindow(document);
    emit documentAdded(document);
    emit documentsChanged();
    return document;
}

DocumentWindow *DocumentManager::openWindow(const QString &fileName, bool forCommand, ReadOutcome *outcome)
{
    ensureBoardLibrary();
    const bool existing = QFileInfo::exists(fileName) && DocumentNames::isReadOnOpen(fileName);
    // A device or a pipe gets neither a window nor a lock file beside it.
    if (const QString problem = FileIdentity::notRegularFileProblem(fileName); existing && !problem.isEmpty()) {
        Dialogs::error(m_dialogParent, problem);
        *outcome = ReadOutcome::Refused;
        return nullptr;
    }
    // Asked before the window appears: a refused open leaves nothing behind.
    std::unique_ptr<DocumentLock> lock;
    if (existing && !(lock = FileGuard::lockFile(m_dialogParent, fileName))) {
        *outcome = ReadOutcome::Refused;
        return nullptr;
    }
    DocumentWindow *document = addDocumentWindow(fileName);
    *outcome = ReadOutcome::Read;
    if (existing) {
        document->tableDocument()->fileGuard()->setLock(std::move(lock));
        *outcome = readDocument(document, fileName, forCommand);
    }
    return document;
}

DocumentManager::ReadOutcome DocumentManager::readDocument(DocumentWindow *document, const QString &fileName,
                                                           bool forCommand)
{
    QString message, reason;
    const auto status = TableFiles::read(
            fileName, [this](const QString &name) { return findBoard(name); }, document->document(), &message, &reason);
    switch (status) {
    case SignalTableFile::ReadStatus::Ok:
        if (!message.isEmpty())
            StatusNote::show(m_dialogParent, message);
        emit documentFileRead(fileName);
        document->tableDocument()->fileGuard()->watch(fileName);
        return ReadOutcome::Read;
    case SignalTableFile::ReadStatus::BoardNotFound:
        // A command names the file it stops at; "Открыть" keeps the text
        // and names the file beneath it.
        if (forCommand)
            Dialogs::message(m_dialogParent, message);
        else
            Dialogs::messageAboutFile(m_dialogParent, reason, fileName);
        emit documentFileRead(fileName);
        return ReadOutcome::UnknownBoard;
    case SignalTableFile::ReadStatus::Failed:
        Dialogs::error(m_dialogParent, message);
        return ReadOutcome::Unreadable;
    }
    return ReadOutcome::Unreadable;
}

DocumentWindow *DocumentManager::openDocumentOf(const QString &fileName) const
{
    return windowOf(tableDocumentOf(fileName));
}

DocumentWindow *DocumentManager::openDocument(const QString &fileName)
{
    // A second window on the same file would only be a read-only copy of
    // the user's own document. New documents' names may repeat, and each
    // gets a window of its own.
    if (QFileInfo::exists(fileName) && DocumentNames::isReadOnOpen(fileName)) {
        if (DocumentWindow *open = openDocumentOf(fileName)) {
            showDocument(open);
            return open;
        }
    }
    ReadOutcome outcome;
    DocumentWindow *document = openWindow(fileName, false, &outcome);
    if (outcome == ReadOutcome::Refused)
        return nullptr;
    if (outcome == ReadOutcome::UnknownBoard) {
        closeDocument(document);
        return nullptr;
    }
    // An unreadable file keeps its empty window, so the user sees which
    // file it was.
    return document;
}

DocumentWindow *DocumentManager::documentForFile(const QString &fileName, bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    if (DocumentWindow *open = openDocumentOf(fileName))
        return open;
    if (!TableFiles::isTableToRead(fileName))
        return nullptr;
    ReadOutcome outcome;
    DocumentWindow *document = openWindow(fileName, true, &outcome);
    if (outcome == ReadOutcome::Read)
        return document;
    // The command that asked ends here; it leaves no empty window behind.
    if (document)
        closeDocument(document);
    if (readFailed)
        *readFailed = true;
    return nullptr;
}

bool DocumentManager::writeDocument(DocumentWindow *document, const QString &path)
{
    if (!writeDocumentFile(document, path.isEmpty() ? document->fileName() : path))
        return false;
    document->syncTitle();
    StatusNote::show(m_dialogParent, StatusNote::savedNote(document->fileName()));
    return true;
}

bool DocumentManager::saveDocument(DocumentWindow *document)
{
    const QString own = document->fileName();
    // A file opened read-only is saved under another name.
    if (!needsFileName(own) && !document->tableDocument()->isReadOnly())
        return writeDocument(document, own);
    const QString path = askSignalFileName();
    return !path.isEmpty() && writeDocument(document, path);
}

QString DocumentManager::askSignalFileName()
{
    QString folder;
    if (DocumentWindow *document = activeDocument(); document && !document->fileName().isEmpty())
        folder = QFileInfo(document->fileName()).absolutePath();
    return Dialogs::instance().getSaveFileName(m_dialogParent, kSaveTitle, folder, kSaveFilter, QStringLiteral(".st"));
}

void DocumentManager::newDocument()
{
    // The board type is asked first: cancelling the picker cancels the new
    // document before a window or a file exists. Without a library to pick
    // from, the document starts without a board.
    ensureBoardLibrary();
    const Board *board = nullptr;
    if (m_library && m_library->boardCount() > 0 && !(board = findBoard(QString())))
        return;
    DocumentWindow *document = openDocument(unnamedFileName());
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (!path.isEmpty())
        writeDocument(document, path);
    document->document()->setBaseAddress(askBaseAddress());
    // Left modified: the board and the address are not in the file yet.
    document->document()->buildFromBoard(board);
}

void DocumentManager::openDocumentFromDialog()
{
    const QString path =
            Dialogs::instance().getOpenFileName(m_dialogParent, kOpenTitle, QString(), kOpenFilter, QString());
    if (!path.isEmpty())
        openDocument(path);
}

void DocumentManager::saveActiveDocument()
{
    if (DocumentWindow *document = activeDocument())
        saveDocument(document);
}

void DocumentManager::saveActiveDocumentAs()
{
    DocumentWindow *document = activeDocument();
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (!path.isEmpty())
        writeDocument(document, path);
}

void DocumentManager::closeActiveDocument()
{
    DocumentWindow *document = activeDocument();
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (path.isEmpty() || !writeDocument(document, path))
        return;
    closeDocument(document);
}

void DocumentManager::toggleMode()
{
    const QList<DocumentWindow *> open = documents();
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        (*it)->toggleMode();
    DocumentWindow *active = activeDocument();
    m_selectMode = active && active->selectMode();
    emit modeChanged(m_selectMode);
}

bool DocumentManager::loadBoardLibrary()
{
    const QString path = m_settings.boardLibraryFileName;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    auto library = std::make_unique<BoardLibrary>();
    QString error;
    if (!BoardLibrary::load(path, library.get(), &error)) {
        Dialogs::error(m_dialogParent, error);
        return false;
    }
    m_library = std::move(library);
    m_boardPicker->setBoardNames(m_library->boardNames());
    emit boardLibraryChanged();
    return true;
}

void DocumentManager::ensureBoardLibrary()
{
    if (!m_library)
        loadBoardLibrary();
}

const Board *DocumentManager::findBoard(const QString &name)
{
    if (!m_library)
        return nullptr;
    QString wanted = name;
    if (wanted.isEmpty()) {
        // An empty library offers nothing to pick.
        if (m_library->boardCount() == 0 || Dialogs::instance().runModal(m_boardPicker) != QDialog::Accepted)
            return nullptr;
        wanted = m_boardPicker->chosenName();
    }
    return m_library->findBoard(wanted);
}

int DocumentManager::askBaseAddress()
{
    return Dialogs::instance().runModal(m_addressDialog) == QDialog::Accepted ? m_addressDialog->value() : 0;
}
