#include "mainform.h"

#include "btb/btbcommands.h"
#include "check/checkpanel.h"
#include "common/dialogs.h"
#include "common/imagelist.h"
#include "common/windowplacement.h"
#include "diff/comparecommands.h"
#include "doc/documentmanager.h"
#include "doc/documentwindow.h"
#include "doc/tableclipboard.h"
#include "find/findpanel.h"
#include "main/mainactions.h"
#include "main/recentmenu.h"
#include "main/windowlistsection.h"
#include "pdf/pdfexportformat.h"
#include "print/documentprinter.h"
#include "project/projectcontroller.h"
#include "recovery/autosave.h"
#include "recovery/recoveryfolder.h"
#include "settings/settingsdialog.h"
#include "settings/settingsstore.h"
#include "word/exportprogressbar.h"
#include "word/wordexportcontroller.h"
#include "xlsx/xlsxexportcontroller.h"
#include "xlsx/xlsximportcontroller.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

const QString kMainGroup = QStringLiteral("TMainForm");
// The main window's group also holds the settings' file names, so it exists
// before any placement was saved; a group without "FormVersion" (read as 0)
// is not taken for a placement and the window keeps its default size.
const int kMainFormVersion = 1;

} // namespace

MainForm::MainForm(const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent),
      m_store(SettingsStore::open(settingsFile)),
      m_images(std::make_unique<ImageList>(style()))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Сигналы ЭЖ"));
    resize(634, 441);
    setWindowIcon(m_images->icon(ImageList::Application));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    m_actions = new MainActions(*m_images, this);
    m_modeImage = ImageList::EditMode;
    restoreSettings();
    createMenus();
    createToolbars();
    createRooms();
    connectActions();
    setupUndo();

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainForm::updateActions);
    updateActions();
    qApp->installEventFilter(this);
    m_autosave = std::make_unique<Autosave>(*m_documents, statusBar(), RecoveryFolder::besideSettings(*m_store));
}

void MainForm::createRooms()
{
    // Created once and kept for the whole run, so that it keeps its
    // contents between uses.
    m_settingsDialog = new SettingsDialog(&m_settings, m_store.get(), this);
    m_documents = new DocumentManager(m_mdiArea, m_settings, this);
    m_projectController = new ProjectController(*m_documents, m_store.get());
    Project &project = *m_projectController->project();
    m_wordExport = new WordExportController(*m_documents, project, m_settings, m_progressBar, this);
    m_pdfExport =
            new WordExportController(*m_documents, project, m_settings, m_progressBar, this, PdfExportFormat::format());
    m_pdfExport->setObjectName(QStringLiteral("PdfExport"));
    m_xlsxExport = new XlsxExportController(*m_documents, project, m_settings, this);
    m_printer = new DocumentPrinter(
            this,
            [this]() -> const SignalTable * {
                DocumentWindow *document = m_documents->activeDocument();
                return document ? document->document() : nullptr;
            },
            this);
    m_btbCommands = new BtbCommands(*m_documents, project, m_settings, this);
    m_tableClipboard = new TableClipboard(*m_documents, m_textBuffer, this);
    m_checkPanel = new CheckPanel(*m_documents, *m_projectController->project(), this);
    connect(m_checkPanel, &CheckPanel::projectRowRequested, m_projectController, &ProjectController::showProjectRow);
    m_findPanel = new FindPanel(*m_documents, project, this, m_store.get());
    m_xlsxImport = new XlsxImportController(*m_documents, project, this);
    const auto showFindScope = [this](const QString &hint) {
        m_actions->FindAction->setToolTip(hint);
        m_actions->FindAction->setStatusTip(hint);
    };
    m_compare = new CompareCommands(
            *m_documents, *m_projectController, m_settings, m_progressBar, m_printer, this,
            { m_actions->CompareFileAction, m_actions->CompareProjectAction, m_actions->CloseCompareAction });
    connect(m_findPanel, &FindPanel::scopeChanged, this, showFindScope);
    showFindScope(m_findPanel->scopeHint());

    connect(m_documents, &DocumentManager::documentsChanged, this, &MainForm::updateActions);
    connect(m_documents, &DocumentManager::documentFileRead, this, &MainForm::addRecentDocument);
    connect(m_documents, &DocumentManager::modeChanged, this,
            [this](bool selectMode) { setModeImage(selectMode ? ImageList::SelectMode : ImageList::EditMode); });
    connect(m_projectController, &ProjectController::projectFileUsed, this, &MainForm::addRecentProject);
    connect(m_projectController, &ProjectController::showHideImageChanged, this,
            [this](int image) { m_projectButton->setIcon(m_images->icon(image)); });
    connect(m_wordExport, &WordExportController::started, this, [this] { setExportIdle(false); });
    connect(m_wordExport, &WordExportController::finished, this, [this] { setExportIdle(true); });
    connect(m_pdfExport, &WordExportController::started, this, [this] { setExportIdle(false); });
    connect(m_pdfExport, &WordExportController::finished, this, [this] { setExportIdle(true); });
    // The PDF of the changed sheets is an export like the others: one at a time.
    connect(m_compare->reprintExport(), &WordExportController::started, this, [this] { setExportIdle(false); });
    connect(m_compare->reprintExport(), &WordExportController::finished, this, [this] { setExportIdle(true); });
    connect(this, &MainForm::exportIdleChanged, m_compare, &CompareCommands::setExportIdle);

    // The status bar's notice about the active document's file lock.
    m_fileNotice = new QLabel(this);
    m_fileNotice->setObjectName(QStringLiteral("FileNotice"));
    statusBar()->addPermanentWidget(m_fileNotice);
    connect(m_documents, &DocumentManager::activeFileNoticeChanged, m_fileNotice, &QLabel::setText);
}

MainForm::~MainForm()
{
    // The document windows are destroyed after this destructor has run;
    // their activation and destruction signals must not reach a main
    // window that is half gone.
    m_mdiArea->disconnect(this);
    m_documents->disconnect(this);
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        window->disconnect(this);
        window->disconnect(m_documents);
    }
    if (!m_settingsSaved)
        saveSettings();
}

void MainForm::restoreSettings()
{
    m_settings.load(*m_store);
    if (m_store->status() == QSettings::FormatError)
        Dialogs::error(
                this,
                QStringLiteral("%1: файл настроек испорчен, взяты значения по умолчанию").arg(m_store->fileName()));
    WindowPlacement::restore(*m_store, kMainGroup, this, kMainFormVersion);
}

bool MainForm::saveSettings()
{
    m_settingsSaved = true;
    m_settings.save(*m_store);
    WindowPlacement::save(*m_store, kMainGroup, this, kMainFormVersion);
    if (m_projectController)
        m_projectController->saveSettings();
    m_store->sync();
    if (m_store->status() == QSettings::NoError)
        return true;
    Dialogs::error(this, QStringLiteral("%1: настройки не удалось сохранить").arg(m_store->fileName()));
    return false;
}

void MainForm::createMenus()
{
    const MainActions &a = *m_actions;
    QMenuBar *bar = menuBar();

    QMenu *project = bar->addMenu(QStringLiteral("Проект"));
    project->addAction(a.NewProjectAction);
    project->addAction(a.OpenProjectAction);
    m_recentProjectsMenu = new RecentMenu(QStringLiteral("Открыть старый"), &m_settings.recentProjects, this);
    m_recentProjectsMenu->setObjectName(QStringLiteral("ReopenProj"));
    project->addMenu(m_recentProjectsMenu);
    project->addAction(a.SavePrjAction);
    project->addAction(a.SaveAsPrjAction);
    project->addAction(a.ClosePrjAction);
    project->addAction(a.CheckPrjAction);
    project->addAction(a.CompareProjectAction);
    project->addAction(a.CloseCompareAction);
    project->addSeparator();
    project->addAction(a.FileSaveBTBAction);
    project->addAction(a.FileAddBTBAction);
    project->addAction(a.ActionExportProjectToExcel);
    project->addAction(a.ImportXlsxAction);

    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    file->menuAction()->setStatusTip(QStringLiteral("File related commands"));
    file->addAction(a.FileNew1);
    file->addAction(a.FileOpen1);
    m_recentDocumentsMenu = new RecentMenu(QStringLiteral("Открыть последний"), &m_settings.recentDocuments, this);
    m_recentDocumentsMenu->setObjectName(QStringLiteral("ReopenFile"));
    file->addMenu(m_recentDocumentsMenu);
    file->addAction(a.FileClose1);
    file->addAction(a.FileSave1);
    file->addAction(a.FileSaveAs1);
    file->addSeparator();
    file->addAction(a.CompareFileAction);
    file->addAction(a.CloseCompareAction);
    file->addSeparator();
    file->addAction(a.PrintAction);
    file->addAction(a.PreviewItem);
    file->addAction(a.ActionExportToWord);
    file->addAction(a.ActionExportToPdf);
    file->addAction(a.ActionExportDocumentToExcel);
    file->addSeparator();
    file->addAction(a.FileExitItem);

    QMenu *edit = bar->addMenu(QStringLiteral("Редактор"));
    edit->menuAction()->setStatusTip(QStringLiteral("Edit commands"));
    edit->addAction(a.CutActionTwin);
    edit->addAction(a.EditCopy1);
    edit->addAction(a.EditPaste1);
    edit->addSeparator();
    edit->addAction(a.CopyAction);
    edit->addAction(a.CutAction);
    edit->addAction(a.PasteAction);
    edit->addSeparator();
    edit->addAction(a.EditUndoAction);
    edit->addAction(a.EditRedoAction);
    edit->addSeparator();
    edit->addAction(a.FindAction);

    QMenu *windows = bar->addMenu(QStringLiteral("Окно"));
    windows->menuAction()->setStatusTip(QStringLiteral("Window related commands"));
    windows->addAction(a.WindowCascade1);
    windows->addAction(a.WindowTileHorizontal1);
    windows->addAction(a.WindowTileVertical1);
    windows->addAction(a.WindowMinimizeAll1);
    windows->addAction(a.WindowArrangeAll1);
    new WindowListSection(windows, m_mdiArea);

    bar->addAction(a.SettingsAction);
}

void MainForm::createToolbars()
{
    const MainActions &a = *m_actions;
    m_boardToolbar = addToolBar(QStringLiteral("Панель плат"));
    m_boardToolbar->setObjectName(QStringLiteral("Toolbar971"));
    m_boardToolbar->setIconSize(QSize(20, 20));
    m_boardToolbar->addActions({ a.FileNew1, a.FileOpen1, a.FileSave1 });
    m_boardToolbar->addSeparator();
    m_boardToolbar->addAction(a.PrintAction);
    m_boardToolbar->addSeparator();
    m_boardToolbar->addActions({ a.EditCopy1, a.EditCut1, a.EditPaste1 });
    m_boardToolbar->addSeparator();
    m_boardToolbar->addActions({ a.CopyAction, a.CutAction, a.PasteAction });
    m_boardToolbar->addSeparator();
    m_boardToolbar->addActions({ a.WindowCascade1, a.WindowTileHorizontal1, a.WindowTileVertical1 });
    m_boardToolbar->addSeparator();
    m_boardToolbar->addActions({ a.AddPlatAction, a.ChangeModeAction });
    m_textBuffer = new QComboBox(this);
    m_textBuffer->setObjectName(QStringLiteral("cbBuff"));
    m_textBuffer->setEditable(true);
    m_textBuffer->setInsertPolicy(QComboBox::NoInsert);
    m_textBuffer->setFixedWidth(145);
    m_textBuffer->setToolTip(QStringLiteral("Текстовый буфер обмена"));
    m_textBuffer->setStatusTip(QStringLiteral("Выберите текст для вставки из буфера"));
    m_boardToolbar->addWidget(m_textBuffer);

    // The project toolbar gets a row of its own: side by side the two do not
    // fit the window's designed width.
    addToolBarBreak();
    m_projectToolbar = addToolBar(QStringLiteral("Панель проекта"));
    m_projectToolbar->setObjectName(QStringLiteral("Toolbar972"));
    m_projectToolbar->setIconSize(QSize(20, 20));
    m_projectButton = new QToolButton(this);
    m_projectButton->setObjectName(QStringLiteral("btShowHide"));
    m_projectButton->setIcon(m_images->icon(ImageList::ShowProject));
    m_projectButton->setToolTip(QStringLiteral("показать окно проекта"));
    m_projectButton->setStatusTip(QStringLiteral("показать окно проекта"));
    m_projectButton->setAutoRaise(true);
    m_projectToolbar->addWidget(m_projectButton);
    m_projectToolbar->addSeparator();
    m_projectToolbar->addActions({ a.NewProjectAction, a.OpenProjectAction, a.SavePrjAction });
    m_projectToolbar->addSeparator();
    m_projectToolbar->addActions({ a.FileSaveBTBAction, a.FileAddBTBAction });
    m_projectToolbar->addSeparator();
    m_projectToolbar->addAction(a.ActionExportToWord);
    m_projectToolbar->addAction(a.ActionExportToPdf);
    m_progressBar = new ExportProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("prCyl"));
    m_progressBar->setToolTip(QStringLiteral("Прогресс экспорта в Word"));
    m_progressBar->setStatusTip(QStringLiteral("Прогресс экспорта в Word"));
    m_projectToolbar->addWidget(m_progressBar);

    // Shortcuts must work whether or not the toolbars are shown.
    addActions(m_boardToolbar->actions());
    addActions(m_projectToolbar->actions());
}

void MainForm::connectActions()
{
    const MainActions &a = *m_actions;
    DocumentManager *documents = m_documents;
    connect(a.FileNew1, &QAction::triggered, documents, &DocumentManager::newDocument);
    connect(a.FileOpen1, &QAction::triggered, documents, &DocumentManager::openDocumentFromDialog);
    connect(a.FileClose1, &QAction::triggered, documents, &DocumentManager::closeActiveDocument);
    connect(a.FileSave1, &QAction::triggered, documents, &DocumentManager::saveActiveDocument);
    connect(a.FileSaveAs1, &QAction::triggered, documents, &DocumentManager::saveActiveDocumentAs);
    connect(a.ChangeModeAction, &QAction::triggered, documents, &DocumentManager::toggleMode);
    connect(m_recentDocumentsMenu, &RecentMenu::chosen, documents, &DocumentManager::OpenDocument);

    TableClipboard *clipboard = m_tableClipboard;
    connect(a.EditCut1, &QAction::triggered, clipboard, &TableClipboard::cut);
    connect(a.EditCopy1, &QAction::triggered, clipboard, &TableClipboard::copy);
    connect(a.EditPaste1, &QAction::triggered, clipboard, &TableClipboard::paste);
    connect(a.CopyAction, &QAction::triggered, clipboard, &TableClipboard::copy);
    connect(a.CutAction, &QAction::triggered, clipboard, &TableClipboard::cut);
    connect(a.CutActionTwin, &QAction::triggered, a.CutAction, &QAction::trigger);
    connect(a.PasteAction, &QAction::triggered, clipboard, &TableClipboard::paste);

    connect(a.WindowCascade1, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    connect(a.WindowTileHorizontal1, &QAction::triggered, this, [this] { tileWindows(Qt::Vertical); });
    connect(a.WindowTileVertical1, &QAction::triggered, this, [this] { tileWindows(Qt::Horizontal); });
    connect(a.WindowMinimizeAll1, &QAction::triggered, this, &MainForm::minimizeAll);
    // Qt has no arrangement of minimized icons; tiling is the nearest.
    connect(a.WindowArrangeAll1, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);

    connect(a.FileSaveBTBAction, &QAction::triggered, m_btbCommands, &BtbCommands::saveToBtb);
    connect(a.FileAddBTBAction, &QAction::triggered, m_btbCommands, &BtbCommands::addToBtb);
    connect(a.ActionExportToWord, &QAction::triggered, m_wordExport, &WordExportController::exportToWord);
    connect(a.ActionExportToPdf, &QAction::triggered, m_pdfExport, &WordExportController::exportToWord);
    connect(a.ActionExportProjectToExcel, &QAction::triggered, m_xlsxExport, &XlsxExportController::exportProject);
    connect(a.ActionExportDocumentToExcel, &QAction::triggered, m_xlsxExport,
            &XlsxExportController::exportActiveDocument);
    connect(a.PrintAction, &QAction::triggered, m_printer, &DocumentPrinter::print);
    connect(a.PreviewItem, &QAction::triggered, m_printer, &DocumentPrinter::preview);
    connect(a.CheckPrjAction, &QAction::triggered, m_checkPanel, &CheckPanel::runCheck);
    connect(a.FindAction, &QAction::triggered, m_findPanel, &FindPanel::showPanel);
    connect(a.ImportXlsxAction, &QAction::triggered, m_xlsxImport, &XlsxImportController::importFromDialog);

    ProjectController *project = m_projectController;
    connect(a.NewProjectAction, &QAction::triggered, project, &ProjectController::newProject);
    connect(a.OpenProjectAction, &QAction::triggered, project, &ProjectController::openProject);
    connect(a.SavePrjAction, &QAction::triggered, project, &ProjectController::saveProject);
    connect(a.SaveAsPrjAction, &QAction::triggered, project, &ProjectController::saveProjectAs);
    connect(m_projectButton, &QToolButton::clicked, project, &ProjectController::showOrStartProject);
    connect(m_recentProjectsMenu, &RecentMenu::chosen, this, &MainForm::openRecentProject);

    connect(a.FileExitItem, &QAction::triggered, this, &QWidget::close);
    connect(a.SettingsAction, &QAction::triggered, this, &MainForm::showSettingsDialog);
}

void MainForm::setupUndo()
{
    m_undoGroup = new QUndoGroup(this);
    const MainActions &a = *m_actions;
    connect(a.EditUndoAction, &QAction::triggered, this, [this] {
        if (DocumentWindow *document = m_documents->activeDocument())
            document->undo();
    });
    connect(a.EditRedoAction, &QAction::triggered, this, [this] {
        if (DocumentWindow *document = m_documents->activeDocument())
            document->redo();
    });
    connect(m_undoGroup, &QUndoGroup::canUndoChanged, a.EditUndoAction, &QAction::setEnabled);
    connect(m_undoGroup, &QUndoGroup::canRedoChanged, a.EditRedoAction, &QAction::setEnabled);
    a.EditUndoAction->setEnabled(false);
    a.EditRedoAction->setEnabled(false);
    // The keys work whether or not the menu is open.
    addActions({ a.EditUndoAction, a.EditRedoAction });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainForm::followActiveUndoHistory);
    connect(m_documents, &DocumentManager::documentAdded, this, [this](DocumentWindow *document) {
        m_undoGroup->addStack(document->undoStack());
        followActiveUndoHistory();
    });
}

void MainForm::followActiveUndoHistory()
{
    DocumentWindow *document = m_documents->activeDocument();
    m_undoGroup->setActiveStack(document ? document->undoStack() : nullptr);
}

void MainForm::updateActions()
{
    const MainActions &a = *m_actions;
    const bool anyChild = m_mdiArea->currentSubWindow() != nullptr;
    const bool document = m_documents->activeDocument() != nullptr;
    // Only a document window can be closed, saved or saved as (and exported alone).
    for (QAction *action : { a.FileClose1, a.FileSave1, a.FileSaveAs1, a.ActionExportDocumentToExcel })
        action->setEnabled(document);
    // The clipboard and print commands: any active child window.
    for (QAction *action : { a.EditCut1, a.EditCopy1, a.EditPaste1, a.CopyAction, a.CutAction, a.CutActionTwin,
                             a.PasteAction, a.PrintAction, a.PreviewItem })
        action->setEnabled(anyChild);
    a.ChangeModeAction->setEnabled(anyChild);
    a.ActionExportToWord->setEnabled(m_exportIdle);
    a.ActionExportToPdf->setEnabled(m_exportIdle);
    // The export reads the documents the import would change.
    a.ImportXlsxAction->setEnabled(m_exportIdle);
}

void MainForm::setModeImage(int image)
{
    m_modeImage = image;
    m_actions->ChangeModeAction->setIcon(m_images->icon(image));
}

void MainForm::setExportIdle(bool idle)
{
    if (idle == m_exportIdle)
        return;
    m_exportIdle = idle;
    updateActions();
    emit exportIdleChanged(idle);
}

void MainForm::addRecentDocument(const QString &path)
{
    m_settings.recentDocuments.add(path);
    m_recentDocumentsMenu->refresh();
}

void MainForm::addRecentProject(const QString &path)
{
    m_settings.recentProjects.add(path);
    m_recentProjectsMenu->refresh();
}

void MainForm::showSettingsDialog()
{
    // The library is read again even when its name did not change, so that
    // an edited file takes effect.
    if (m_documents->runModal(m_settingsDialog) == QDialog::Accepted)
        m_documents->LoadBoardLibrary();
}

void MainForm::tileWindows(Qt::Orientation direction)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (!window->isHidden() && !window->isMinimized())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    // "Tile horizontally" stacks the windows as horizontal bands, one above
    // the other; "tile vertically" puts them side by side.
    const QRect area = m_mdiArea->viewport()->rect();
    const int count = windows.size();
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows.at(i);
        window->showNormal();
        if (direction == Qt::Vertical) {
            const int top = area.height() * i / count;
            window->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        } else {
            const int left = area.width() * i / count;
            window->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

void MainForm::minimizeAll()
{
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        window->showMinimized();
}

bool MainForm::documentsAllowClose()
{
    // Every document runs its own close check (" Сохранить?") without
    // closing; one refusal keeps the main window open.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (!window->widget() || window->isHidden())
            continue;
        if (auto *document = qobject_cast<DocumentWindow *>(window->widget())) {
            if (!document->closeQuery())
                return false;
            continue;
        }
        QCloseEvent check;
        QCoreApplication::sendEvent(window->widget(), &check);
        if (!check.isAccepted())
            return false;
    }
    return true;
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The project first: saving it saves its documents, which then ask
    // nothing more.
    if (!m_projectController->maybeSaveProject() || !documentsAllowClose() || !m_exportIdle) {
        event->ignore();
        return;
    }
    saveSettings();
    m_autosave->discardAll();
    // First of all that the end does: the files are free for a new start
    // while the windows are still being taken down.
    m_documents->releaseFileLocks();
    m_projectController->releaseFileLock();
    event->accept();
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The cell editor of a page grid would take the copy, cut and paste
    // keys for itself; they belong to the table commands, which work on the
    // editor's selected text (edit mode) or on the block (select mode).
    if (event->type() == QEvent::ShortcutOverride && isTableKeyInPageGrid(watched, static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainForm::isTableKeyInPageGrid(QObject *target, const QKeyEvent *key) const
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget || widget->window() != this)
        return false;
    DocumentWindow *document = m_documents->activeDocument();
    if (!document || !document->isAncestorOf(widget) || !document->focusedGrid())
        return false;
    const QKeySequence pressed(key->keyCombination());
    const MainActions &a = *m_actions;
    for (const QAction *action : { a.EditCut1, a.EditCopy1, a.EditPaste1, a.CopyAction, a.CutAction, a.PasteAction,
                                   a.EditUndoAction, a.EditRedoAction }) {
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

void MainForm::openRecentProject(const QString &path)
{
    m_projectController->openRecentProject(path);
    emit recentProjectChosen(path);
}
