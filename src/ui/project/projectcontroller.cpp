#include "ui/project/projectcontroller.h"

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"
#include "core/project/boardrowsmodel.h"
#include "core/project/project.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingsgroups.h"
#include "core/text/fileidentity.h"
#include "ui/common/dialogs.h"
#include "ui/common/fileguard.h"
#include "ui/common/imagelist.h"
#include "ui/common/screenfit.h"
#include "ui/common/statusnote.h"
#include "ui/common/windowplacement.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"
#include "ui/project/projectdocument.h"
#include "ui/project/projectwindow.h"
#include "ui/project/projtypedialog.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace {

const QString &kProjectGroup = SettingsGroups::kProjectWindow;
const QString &kProjTypeGroup = SettingsGroups::kProjectKindDialog;
const QString kFileNameKeys[2] = { QStringLiteral("fne1_FileName"), QStringLiteral("fne2_FileName") };
// Any stored placement of these windows applies.
constexpr int kFormVersion = SettingsGroups::kOtherWindowFormVersion;

const QString kBoardMismatch =
        QStringLiteral(" Имя платы в проекте не соответствует имени платы, \n\r сохраненной в файл!");
const QString kSaveUnderOtherName = QStringLiteral("Файл существует. Сохранить под другим именем?");
const QString kProjectModified = QStringLiteral("Проект изменён. Сохранить?");

} // namespace

ProjectController::ProjectController(DocumentManager &documents, QSettings *store)
    : QObject(documents.dialogParent()),
      m_documents(documents),
      m_store(store),
      m_document(new ProjectDocument(this)),
      m_project(m_document->project()),
      m_window(new ProjectWindow(m_document, documents.dialogParent())),
      m_projType(new ProjTypeDialog(documents.dialogParent())),
      m_showHideProjectAction(new QAction(QStringLiteral("ShowHidePrjAction"), this)),
      m_showHideImage(ImageList::ShowProject)
{
    connect(fileGuard(), &FileGuard::noticeChanged, m_window, &ProjectWindow::setFileNotice);
    connect(m_project, &Project::projectReplaced, this, [this] { m_contentReplaced = true; });
    connect(fileGuard(), &FileGuard::changeNotified, this, [this] {
        if (m_window->isActiveWindow())
            checkProjectOnDiskLater();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_window->isVisible())
            checkProjectOnDiskLater();
    });
    m_window->installEventFilter(this);
    m_window->hide();
    m_showHideProjectAction->setObjectName(QStringLiteral("ShowHidePrjAction"));
    connect(m_showHideProjectAction, &QAction::triggered, this, &ProjectController::swapShowHideImage);
    connect(m_window, &ProjectWindow::visibilityChanged, this, [this](bool visible) {
        // The show command is offered only while the window is hidden.
        m_showHideProjectAction->setEnabled(!visible);
        if (!visible)
            saveSettings();
    });
    connect(m_window, &ProjectWindow::boardOpenRequested, this,
            [this](const QString &boardName, int address, const QString &fileName) {
                swapShowHideImage();
                openBoardFromProject(boardName, address, fileName);
            });
    connect(m_window, &ProjectWindow::lastFileNameChanged, this, &ProjectController::saveSettings);
    connect(&documents, &DocumentManager::boardLibraryChanged, this, &ProjectController::fillBoardList);
    fillBoardList();
    restoreSettings();
    connect(m_document, &ProjectDocument::modifiedChanged, m_window, &QWidget::setWindowModified);
}

ProjectController::~ProjectController()
{
    // The window and the dialog belong to the main window's widget tree, but
    // they live and die with the project; the store may be gone by now.
    disconnect(m_window, nullptr, this, nullptr);
    delete m_window;
    delete m_projType;
}

void ProjectController::restoreSettings()
{
    if (!m_store)
        return;
    m_placed = WindowPlacement::restore(*m_store, kProjectGroup, m_window, kFormVersion);
    WindowPlacement::restore(*m_store, kProjTypeGroup, m_projType, kFormVersion);
    m_store->beginGroup(kProjectGroup);
    for (const Project::Grid grid : { Project::RackGrid, Project::CanGrid })
        m_window->setLastFileName(grid, m_store->value(kFileNameKeys[grid]).toString());
    m_store->endGroup();
}

void ProjectController::showProjectRow(int grid, int row)
{
    showProjectWindow();
    if (row < 0)
        return;
    QTableView *view = m_window->grid(Project::Grid(grid));
    BoardRowsModel *model = m_window->model(Project::Grid(grid));
    if (view && view->isVisible() && row < model->rowCount())
        view->setCurrentIndex(model->index(row, 0));
}

FileGuard *ProjectController::fileGuard() const
{
    return m_document->fileGuard();
}

void ProjectController::releaseFileLock()
{
    fileGuard()->release();
}

void ProjectController::saveSettings()
{
    if (!m_store)
        return;
    // A window that was never placed has no placement worth keeping.
    if (m_placed)
        WindowPlacement::save(*m_store, kProjectGroup, m_window, kFormVersion);
    m_store->beginGroup(kProjectGroup);
    m_store->setValue(SettingsGroups::kFormVersionKey, kFormVersion);
    for (const Project::Grid grid : { Project::RackGrid, Project::CanGrid })
        m_store->setValue(kFileNameKeys[grid], m_window->lastFileName(grid));
    m_store->endGroup();
}

void ProjectController::fillBoardList()
{
    const BoardLibrary *library = m_documents.boardLibrary();
    m_window->setBoardNames(library ? library->boardNames() : QStringList());
}

void ProjectController::showProjectWindow()
{
    if (!m_placed) {
        // First showing of a run without a stored placement: over the
        // document area, near its top-left corner.
        const QMdiArea *area = m_documents.mdiArea();
        m_window->move(area->mapToGlobal(QPoint(24, 24)));
        m_placed = true;
        m_fitsContent = true;
    }
    // A window that no stored placement sized shows each project it gets,
    // as far as the screen allows; a size the user gives it stays until the
    // next project.
    if (m_fitsContent && std::exchange(m_contentReplaced, false)) {
        // The title bar and borders must fit too; before the window was
        // first shown their size is a guess.
        const QSize frame = (m_window->frameGeometry().size() - m_window->size()).expandedTo(QSize(8, 32));
        for (int pass = 0; pass < 3; ++pass) {
            const QRect outer = ScreenFit::fitOnScreens(QRect(m_window->pos(), m_window->contentSize() + frame));
            if (outer.size() - frame == m_window->size())
                break;
            m_window->resize(outer.size() - frame);
            m_window->move(outer.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool ProjectController::askNewProject()
{
    const int result = Dialogs::instance().runModal(m_projType);
    if (m_store)
        WindowPlacement::save(*m_store, kProjTypeGroup, m_projType, kFormVersion);
    // Only a chosen project kind replaces the project: a dialog closed
    // otherwise must not throw away the rows of the current one.
    if (result != QDialog::Accepted || m_projType->projectKind() == Project::NoKind)
        return false;
    m_document->startNew(m_projType->projectKind(), m_projType->sensors(), m_projType->panelKind());
    m_projectStarted = true;
    return true;
}

void ProjectController::newProject()
{
    m_documents.ensureBoardLibrary();
    // Cancel leaves the window as it was, also a machine name typed but not
    // yet taken (showing the window again would put the project's back).
    if (!maybeSaveProject())
        return;
    askNewProject();
    showProjectWindow();
}

void ProjectController::openProject()
{
    m_documents.ensureBoardLibrary();
    if (!maybeSaveProject())
        return;
    const QString fileName = askOpenProjectFileName();
    if (!fileName.isEmpty())
        loadChosenProject(fileName);
}

void ProjectController::openProjectFile(const QString &fileName)
{
    m_documents.ensureBoardLibrary();
    if (maybeSaveProject())
        loadChosenProject(fileName);
}

void ProjectController::loadChosenProject(const QString &fileName)
{
    emit projectFileUsed(fileName);
    loadProject(fileName);
    showProjectWindow();
}

void ProjectController::openRecentProject(const QString &fileName)
{
    m_documents.ensureBoardLibrary();
    if (!maybeSaveProject())
        return;
    loadProject(fileName);
    showProjectWindow();
}

void ProjectController::saveProject()
{
    saveProjectToItsFile();
}

bool ProjectController::saveProjectToItsFile()
{
    // A project opened read-only is saved under another name.
    const bool saved = m_document->isUnnamed() || m_document->isReadOnly() ? saveAfterDialog(askSaveProjectFileName())
                                                                           : saveProjectFile(QString());
    if (saved)
        emit projectFileUsed(m_project->projectFile());
    return saved;
}

bool ProjectController::isModified() const
{
    return m_document->isModified();
}

bool ProjectController::maybeSaveProject()
{
    // A name still being typed counts as the project's.
    m_window->takeMachineName();
    if (!isModified())
        return true;
    switch (Dialogs::instance().ask(m_documents.dialogParent(), kProjectModified,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning)) {
    case QMessageBox::Yes:
        return saveProjectToItsFile();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void ProjectController::saveProjectAs()
{
    if (saveAfterDialog(askSaveProjectFileName()))
        emit projectFileUsed(m_project->projectFile());
}

bool ProjectController::saveAfterDialog(const QString &fileName)
{
    return !fileName.isEmpty() && saveProjectFile(fileName);
}

void ProjectController::showOrStartProject()
{
    m_documents.ensureBoardLibrary();
    // The first press of a run starts a project; later ones only show it.
    if (!m_projectStarted)
        askNewProject();
    showProjectWindow();
}

void ProjectController::showBoardList()
{
    showOrStartProject();
    QListWidget *list = m_window->boardList();
    if (list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus(Qt::OtherFocusReason);
}

void ProjectController::swapShowHideImage()
{
    m_showHideImage = m_showHideImage == ImageList::ShowProject ? ImageList::Application : ImageList::ShowProject;
    emit showHideImageChanged(m_showHideImage);
}

QString ProjectController::askOpenProjectFileName()
{
    return Dialogs::instance().getOpenFileName(m_documents.dialogParent(), QStringLiteral("Открыть проект"), QString(),
                                               QStringLiteral("Файлы проектов ЭЖ(*.prk)"), QStringLiteral(".prk"));
}

QString ProjectController::askSaveProjectFileName()
{
    return Dialogs::instance().getSaveFileName(m_documents.dialogParent(), QStringLiteral("Сохранить проект"),
                                               QString(), QStringLiteral("Файлы проектов сигналов (*.prk)"),
                                               QStringLiteral(".prk"));
}

bool ProjectController::loadProject(const QString &fileName)
{
    if (!m_document->load(m_documents.dialogParent(), fileName))
        return false;
    m_projectStarted = true;
    return true;
}

bool ProjectController::saveProjectFile(const QString &fileName)
{
    const QStringList keys = m_project->documentKeys();
    if (!keys.isEmpty() && !saveProjectDocuments(keys))
        return false;
    const QString target = fileName.isEmpty() ? m_project->projectFile() : fileName;
    m_window->takeMachineName();
    if (!m_document->write(m_documents.dialogParent(), target, m_window->machineNameEdit()->text(),
                           m_documents.settings().keepBackups))
        return false;
    m_window->setProjectTitle(target);
    StatusNote::show(m_documents.dialogParent(), StatusNote::savedNote(target));
    return true;
}

bool ProjectController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        checkProjectOnDiskLater();
    return QObject::eventFilter(watched, event);
}

void ProjectController::checkProjectOnDiskLater()
{
    // After the activation has run its course.
    QTimer::singleShot(0, this, &ProjectController::checkProjectOnDisk);
}

void ProjectController::checkProjectOnDisk()
{
    m_document->checkOnDisk(m_window);
}

bool ProjectController::isProjectDocument(const QStringList &keys, const QString &fileName, const QString &boardName)
{
    if (keys.contains(fileName + QLatin1Char('=') + boardName, Qt::CaseInsensitive))
        return true;
    // The row may spell the file otherwise than the window does.
    const QString boardPart = QLatin1Char('=') + boardName;
    for (const QString &key : keys) {
        if (key.endsWith(boardPart, Qt::CaseInsensitive)
            && FileIdentity::isSameFile(key.left(key.size() - boardPart.size()), fileName))
            return true;
    }
    return false;
}

bool ProjectController::saveProjectDocuments(const QStringList &keys)
{
    const QList<TableDocument *> documents = m_documents.documents();
    for (auto it = documents.crbegin(); it != documents.crend(); ++it) {
        TableDocument *document = *it;
        const QString own = document->fileName();
        if (!isProjectDocument(keys, own, document->boardName()))
            continue;
        if (!DocumentManager::needsFileName(own)) {
            if (!m_documents.writeDocument(document, QString()))
                return false;
            continue;
        }
        const QString chosen = m_documents.askSignalFileName();
        if (!chosen.isEmpty() && !m_documents.writeDocument(document, chosen))
            return false;
        m_document->relinkBoardFile(document->boardName(), own, document->fileName());
    }
    return true;
}

void ProjectController::followRow(SignalTable *table, int address, const QString &boardName)
{
    // A table that already is what its row says must stay as it is: a
    // rebuild would take it for a new content.
    if (table->baseAddress() != address)
        table->setBaseAddress(address);
    const Board *board = m_documents.findBoard(boardName);
    if (!table->hasBoard() || !board || board->name != table->boardName())
        table->buildFromBoard(board);
}

void ProjectController::openBoardFromProject(const QString &boardName, int address, const QString &fileName)
{
    if (address <= 0)
        address = m_documents.askBaseAddress();

    TableDocument *document = nullptr;
    if (fileName.isEmpty()) {
        // A row without a file: a new, empty document; the row stays without one.
        document = m_documents.openDocument(m_documents.unnamedFileName());
        if (!document)
            return;
    } else if (!TableFiles::isTableToRead(fileName)) {
        // A row naming no table yet: the document is built and written under
        // the row's name at once.
        if (QFileInfo::exists(fileName)) {
            // Only a name that is no table gets here:
            // writing the new table would destroy whatever the file holds.
            Dialogs::error(m_documents.dialogParent(),
                           QStringLiteral("%1: файл уже существует, а в имени нет \".st\"; "
                                          "таблица сигналов не записана поверх него")
                                   .arg(fileName));
            return;
        }
        document = m_documents.openDocument(m_documents.unnamedFileName());
        if (!document)
            return;
        SignalTable *table = document->table();
        table->setBaseAddress(address);
        table->buildFromBoard(m_documents.findBoard(boardName));
        if (!m_documents.writeDocument(document, fileName))
            return;
        m_document->relinkBoardFile(boardName, fileName, document->fileName());
        return;
    } else {
        // A row naming an existing signal table file, perhaps open already under
        // another spelling of its name.
        const bool wasOpen = m_documents.documentOf(fileName) != nullptr;
        document = m_documents.openDocument(fileName);
        if (!document)
            return; // its board type is not in the library; the message was shown
        if (!FileIdentity::isSameFile(document->fileName(), fileName)) {
            // The file could not be read; its error was shown.
            m_documents.closeDocument(document);
            return;
        }
        // Checked before the address is applied, so that the document closes
        // unchanged instead of asking to save a file that is not this row's.
        // A window the user had open stays open.
        if (document->boardName() != boardName) {
            Dialogs::message(m_documents.dialogParent(), kBoardMismatch);
            if (!wasOpen)
                m_documents.closeDocument(document);
            return;
        }
        followRow(document->table(), address, boardName);
        if (Dialogs::askYesNo(m_documents.dialogParent(), kSaveUnderOtherName)) {
            const QString chosen = m_documents.askSignalFileName();
            if (!chosen.isEmpty() && !m_documents.writeDocument(document, chosen))
                return;
        }
    }

    followRow(document->table(), address, boardName);
    // The row keeps its own spelling of a file that the document shows.
    if (!FileIdentity::isSameFile(document->fileName(), fileName))
        m_document->relinkBoardFile(boardName, fileName, document->fileName());
}
