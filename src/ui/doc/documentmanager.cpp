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

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <utility>

namespace {

const QString kSaveTitle = QStringLiteral("Сохранение файла сигналов");
const QString kSaveFilter = QStringLiteral("Signal table files (*.st);;All Files  (*.*)");
const QString kOpenTitle = QStringLiteral("Открыть");
const QString kOpenFilter = QStringLiteral("Файлы сигналов  (*.st);;все файлы (*.*)");

} // namespace

namespace {

// How long one turn of opening files may last: the window must answer
// within a fifth of a second, and a table with its view takes some 35 ms
// on a slow machine, so a turn ends after the file that passes half of it.
constexpr int kTurnMs = 100;

} // namespace

DocumentManager::DocumentManager(QMdiArea *area, const AppSettings &settings, QWidget *dialogParent)
    : QObject(dialogParent),
      m_openTimer(new QTimer(this)),
      m_area(area),
      m_settings(settings),
      m_dialogParent(dialogParent),
      // Created once and kept for the whole run, so that they keep their
      // contents between uses.
      m_boardPicker(new BoardPickerDialog(dialogParent)),
      m_addressDialog(new BaseAddressDialog(dialogParent))
{
    m_openTimer->setInterval(0);
    connect(m_openTimer, &QTimer::timeout, this, &DocumentManager::openNextDocuments);
    setupFileGuards();
}

DocumentManager::~DocumentManager()
{
    // The views go before the documents they show.
    const QList<DocumentView> open = std::exchange(m_open, {});
    for (const DocumentView &view : open)
        delete view.frame;
}

QList<TableDocument *> DocumentManager::documents() const
{
    QList<TableDocument *> result;
    result.reserve(m_open.size());
    for (const DocumentView &view : m_open)
        result.append(view.document);
    return result;
}

TableDocument *DocumentManager::documentOf(const QString &fileName) const
{
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        if (FileIdentity::isSameFile(it->document->fileName(), fileName))
            return it->document;
    }
    return nullptr;
}

DocumentWindow *DocumentManager::windowOf(const TableDocument *document) const
{
    const DocumentView *view = find(document);
    return view ? view->window : nullptr;
}

const DocumentManager::DocumentView *DocumentManager::find(const TableDocument *document) const
{
    for (const DocumentView &view : m_open) {
        if (view.document == document)
            return &view;
    }
    return nullptr;
}

TableDocument *DocumentManager::documentOfWindow(const QMdiSubWindow *frame) const
{
    for (const DocumentView &view : m_open) {
        if (frame && view.frame == frame)
            return view.document;
    }
    return nullptr;
}

void DocumentManager::forget(TableDocument *document)
{
    for (int i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).document != document)
            continue;
        const DocumentView view = m_open.takeAt(i);
        // The view still reaches its document as it goes: a sub-window
        // tells of its end before it deletes the view.
        if (!view.window.isNull())
            connect(view.window, &QObject::destroyed, this, [document] { delete document; });
        else
            delete document;
        return;
    }
}

TableDocument *DocumentManager::activeDocument() const
{
    // Asked while the area is being destroyed (it deletes its sub-windows
    // last), there is no active document.
    if (!qobject_cast<QMdiArea *>(static_cast<QObject *>(m_area)))
        return nullptr;
    return documentOfWindow(m_area->currentSubWindow());
}

DocumentWindow *DocumentManager::activeWindow() const
{
    return windowOf(activeDocument());
}

QMdiSubWindow *DocumentManager::subWindowOf(const TableDocument *document) const
{
    const DocumentView *view = find(document);
    return view ? view->frame.data() : nullptr;
}

void DocumentManager::showDocument(TableDocument *document)
{
    if (QMdiSubWindow *window = subWindowOf(document))
        m_area->setActiveSubWindow(window);
}

void DocumentManager::showCell(TableDocument *document, int page, int row, int column)
{
    showDocument(document);
    if (DocumentWindow *window = windowOf(document))
        window->showCell(page, row, column);
}

void DocumentManager::setCellMarks(TableDocument *document, CellMarks marks)
{
    if (DocumentWindow *window = windowOf(document))
        window->setCellMarks(std::move(marks));
}

void DocumentManager::refreshCellMarks(TableDocument *document)
{
    if (DocumentWindow *window = windowOf(document))
        window->refreshCellMarks();
}

bool DocumentManager::closeDocument(TableDocument *document)
{
    QMdiSubWindow *window = subWindowOf(document);
    if (!window)
        return false;
    // The view's close runs the close check and, when it lets the view
    // close, tells this class to let the document go.
    window->close();
    return !find(document);
}

bool DocumentManager::allowClose()
{
    // A copy: a document saved under a new name may change the list.
    const QList<DocumentView> open = m_open;
    int modified = 0;
    for (const DocumentView &view : open)
        modified += view.frame && !view.frame->isHidden() && view.document->isModified() ? 1 : 0;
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

TableDocument *DocumentManager::addDocument(const QString &title)
{
    return showNewDocument(std::make_unique<TableDocument>(title));
}

TableDocument *DocumentManager::showNewDocument(std::unique_ptr<TableDocument> owned)
{
    TableDocument *document = owned.release();
    document->setParent(this);
    auto *view = new DocumentWindow(document);
    view->setSaveHandler([this, document](DocumentWindow *) { return saveDocument(document); });
    QMdiSubWindow *window = m_area->addSubWindow(view);
    window->setWindowIcon(m_dialogParent->windowIcon());
    m_open.append({ document, view, window });
    // A closed view waits for its deletion; its document is no longer open.
    connect(view, &DocumentWindow::closed, this, [this, document] { forget(document); });
    // The area deletes its sub-windows last as it is itself destroyed; by
    // then it is no longer a QMdiArea, and those who hear of the change must
    // not ask it anything.
    connect(window, &QObject::destroyed, this, [this, document] {
        forget(document);
        if (qobject_cast<QMdiArea *>(static_cast<QObject *>(m_area)))
            emit documentsChanged();
    });
    window->show();
    view->fitFrame();
    // A new document starts in the mode that the others are in.
    if (m_selectMode)
        view->toggleMode();
    guardDocument(document);
    emit documentAdded(document);
    emit documentsChanged();
    return document;
}

std::unique_ptr<TableDocument> DocumentManager::readDocument(const QString &fileName, bool forCommand,
                                                             ReadOutcome *outcome)
{
    ensureBoardLibrary();
    auto document = std::make_unique<TableDocument>(fileName);
    *outcome = ReadOutcome::Read;
    if (!QFileInfo::exists(fileName) || !DocumentNames::isReadOnOpen(fileName))
        return document;
    // A device or a pipe gets neither a document nor a lock file beside it.
    if (const QString problem = FileIdentity::notRegularFileProblem(fileName); !problem.isEmpty()) {
        Dialogs::error(m_dialogParent, problem);
        *outcome = ReadOutcome::Refused;
        return nullptr;
    }
    std::unique_ptr<DocumentLock> lock = FileGuard::lockFile(m_dialogParent, fileName);
    if (!lock) {
        *outcome = ReadOutcome::Refused;
        return nullptr;
    }
    document->fileGuard()->setLock(std::move(lock));
    QString message, reason;
    const auto status = TableFiles::read(
            fileName, [this](const QString &name) { return findBoard(name); }, document->table(), &message, &reason);
    switch (status) {
    case SignalTableFile::ReadStatus::Ok:
        document->markSaved(fileName);
        if (!message.isEmpty())
            StatusNote::show(m_dialogParent, message);
        emit documentFileRead(fileName);
        document->fileGuard()->watch(fileName);
        return document;
    case SignalTableFile::ReadStatus::BoardNotFound:
        // A command names the file it stops at; "Открыть" keeps the text
        // and names the file beneath it.
        if (forCommand)
            Dialogs::message(m_dialogParent, message);
        else
            Dialogs::messageAboutFile(m_dialogParent, reason, fileName);
        emit documentFileRead(fileName);
        *outcome = ReadOutcome::UnknownBoard;
        return document;
    case SignalTableFile::ReadStatus::Failed:
        Dialogs::error(m_dialogParent, message);
        break;
    }
    *outcome = ReadOutcome::Unreadable;
    return document;
}

TableDocument *DocumentManager::openDocument(const QString &fileName)
{
    // A second document of the same file would only be a read-only copy of
    // the user's own. New documents' names may repeat, and each is a
    // document of its own.
    if (QFileInfo::exists(fileName) && DocumentNames::isReadOnOpen(fileName)) {
        if (TableDocument *open = documentOf(fileName)) {
            showDocument(open);
            return open;
        }
    }
    ReadOutcome outcome;
    std::unique_ptr<TableDocument> document = readDocument(fileName, false, &outcome);
    switch (outcome) {
    case ReadOutcome::Read:
        return showNewDocument(std::move(document));
    case ReadOutcome::Unreadable:
        // The file's empty document gets its view all the same, so the
        // user sees which file it was.
        return showNewDocument(std::move(document));
    case ReadOutcome::UnknownBoard:
    case ReadOutcome::Refused:
        break;
    }
    return nullptr;
}

TableDocument *DocumentManager::documentForFile(const QString &fileName, bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    if (TableDocument *open = documentOf(fileName))
        return open;
    if (!TableFiles::isTableToRead(fileName))
        return nullptr;
    ReadOutcome outcome;
    std::unique_ptr<TableDocument> document = readDocument(fileName, true, &outcome);
    if (outcome == ReadOutcome::Read)
        return showNewDocument(std::move(document));
    // The command that asked ends here; it leaves no empty view behind.
    if (readFailed)
        *readFailed = true;
    return nullptr;
}

void DocumentManager::openDocuments(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    m_toOpen += fileNames;
    m_openTimer->start();
    if (std::exchange(m_opening, true))
        return;
    m_openedInRun = 0;
    emit openingChanged(true);
}

void DocumentManager::stopOpening()
{
    if (!isOpening())
        return;
    m_toOpen.clear();
    m_openTimer->stop();
    m_opening = false;
    StatusNote::show(m_dialogParent, QStringLiteral("Открытие файлов прервано: открыто %1").arg(m_openedInRun));
    emit openingChanged(false);
}

bool DocumentManager::isOpening() const
{
    return m_opening;
}

void DocumentManager::openNextDocuments()
{
    // A question the open asks (a locked file, an unknown board) runs an
    // event loop of its own: the timer must not start the next turn in it.
    m_openTimer->stop();
    QElapsedTimer turn;
    turn.start();
    while (m_opening && !m_toOpen.isEmpty() && turn.elapsed() < kTurnMs) {
        openDocument(m_toOpen.takeFirst());
        ++m_openedInRun;
    }
    // Stopped while a question was open.
    if (!m_opening)
        return;
    if (m_toOpen.isEmpty()) {
        m_opening = false;
        StatusNote::show(m_dialogParent, QStringLiteral("Открыто файлов: %1").arg(m_openedInRun));
        emit openingChanged(false);
        return;
    }
    StatusNote::show(m_dialogParent,
                     QStringLiteral("Открытие файлов: %1 из %2 (Esc - прервать)")
                             .arg(m_openedInRun)
                             .arg(m_openedInRun + m_toOpen.size()));
    m_openTimer->start();
}

bool DocumentManager::writeDocument(TableDocument *document, const QString &path)
{
    if (!writeDocumentFile(document, path.isEmpty() ? document->fileName() : path))
        return false;
    StatusNote::show(m_dialogParent, StatusNote::savedNote(document->fileName()));
    return true;
}

bool DocumentManager::saveDocument(TableDocument *document)
{
    const QString own = document->fileName();
    // A file opened read-only is saved under another name.
    if (!needsFileName(own) && !document->isReadOnly())
        return writeDocument(document, own);
    const QString path = askSignalFileName();
    return !path.isEmpty() && writeDocument(document, path);
}

QString DocumentManager::askSignalFileName()
{
    QString folder;
    if (TableDocument *document = activeDocument(); document && !document->fileName().isEmpty())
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
    TableDocument *document = openDocument(unnamedFileName());
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (!path.isEmpty())
        writeDocument(document, path);
    document->table()->setBaseAddress(askBaseAddress());
    // Left modified: the board and the address are not in the file yet.
    document->table()->buildFromBoard(board);
    document->markReplaced();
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
    if (TableDocument *document = activeDocument())
        saveDocument(document);
}

void DocumentManager::saveActiveDocumentAs()
{
    TableDocument *document = activeDocument();
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (!path.isEmpty())
        writeDocument(document, path);
}

void DocumentManager::closeActiveDocument()
{
    TableDocument *document = activeDocument();
    if (!document)
        return;
    const QString path = askSignalFileName();
    if (path.isEmpty() || !writeDocument(document, path))
        return;
    closeDocument(document);
}

void DocumentManager::toggleMode()
{
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it)
        it->window->toggleMode();
    DocumentWindow *active = activeWindow();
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
