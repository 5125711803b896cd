#include "ui/main/mainform.h"

#include "core/recovery/recoveryfolder.h"
#include "core/settings/settingsgroups.h"
#include "core/settings/settingsstore.h"
#include "formats/bookformats.h"
#include "formats/projectexports.h"
#include "ui/check/checkpanel.h"
#include "ui/common/dialogs.h"
#include "ui/common/imagelist.h"
#include "ui/common/windowplacement.h"
#include "ui/diff/comparecommands.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documentwindow.h"
#include "ui/doc/tableclipboard.h"
#include "ui/doc/tabledocument.h"
#include "ui/export/exportcontroller.h"
#include "ui/export/exportprogressbar.h"
#include "ui/find/findpanel.h"
#include "ui/main/commandlayout.h"
#include "ui/main/mainactions.h"
#include "ui/main/recentmenu.h"
#include "ui/main/windowlistsection.h"
#include "ui/print/documentprinter.h"
#include "ui/project/projectcontroller.h"
#include "ui/recovery/autosave.h"
#include "ui/settings/settingsdialog.h"
#include "ui/xlsx/xlsxexportcontroller.h"
#include "ui/xlsx/xlsximportcontroller.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QWidgetAction>

namespace {

const QString &kMainGroup = SettingsGroups::kMainWindow;
// A group without "FormVersion" is not taken for a placement and the window
// keeps its default size.
constexpr int kMainFormVersion = SettingsGroups::kMainWindowFormVersion;

// The size before any placement was saved: the window's designed size, in
// which both toolbars and the menus show whole.
constexpr QSize kDesignedSize(634, 441);
// A little above the menus' 16 pixels, so that the small marks of the drawn
// icons (pins, plus badges, arrows) stay readable in the toolbars.
constexpr QSize kToolbarIconSize(20, 20);
// Wide enough for a signal name of the text buffer, narrow enough that the
// board toolbar still fits the designed width.
constexpr int kTextBufferWidth = 145;

} // namespace

MainForm::MainForm(const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent),
      m_store(SettingsStore::open(settingsFile)),
      m_images(std::make_unique<ImageList>(style()))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Сигналы ЭЖ"));
    resize(kDesignedSize);
    setWindowIcon(m_images->icon(ImageList::Application));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    const QVector<WindowCommand> commands = commandTable();
    m_actions = new MainActions(commands, *m_images, this);
    m_modeImage = ImageList::EditMode;
    restoreSettings();
    const CommandLayout layout = layoutCommands(commands);
    createMenus(layout);
    createToolbars(layout);
    createRooms();
    connectActions(commands);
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
    // Esc stops a long run of opening files, and only then: elsewhere it
    // belongs to the cell editors and the panels.
    auto *stopOpening = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopOpening->setEnabled(false);
    connect(stopOpening, &QShortcut::activated, m_documents, &DocumentManager::stopOpening);
    connect(m_documents, &DocumentManager::openingChanged, stopOpening, &QShortcut::setEnabled);
    m_projectController = new ProjectController(*m_documents, m_store.get());
    Project &project = *m_projectController->project();
    for (const ProjectExport &row : projectExports()) {
        const auto makeRun = [row, &project, this](DocumentSource &documents, UserPrompt &prompt) {
            return row.makeRun(project, documents, prompt, m_settings);
        };
        auto *controller = new ExportController(*m_documents, project, m_progressBar, makeRun, this);
        controller->setAnswersForAll(row.answersForAll);
        connect(controller, &ExportController::started, this, [this] { setExportIdle(false); });
        connect(controller, &ExportController::finished, this, [this] { setExportIdle(true); });
        m_exports.append(controller);
    }
    m_xlsxExport = new XlsxExportController(*m_documents, project, m_settings, this);
    m_printer = new DocumentPrinter(*m_documents, this);
    m_tableClipboard = new TableClipboard(*m_documents, m_textBuffer, this);
    m_checkPanel = new CheckPanel(*m_documents, *m_projectController->project(), this);
    connect(m_checkPanel, &CheckPanel::projectRowRequested, m_projectController, &ProjectController::showProjectRow);
    m_findPanel = new FindPanel(*m_documents, project, this, m_store.get());
    m_xlsxImport = new XlsxImportController(*m_documents, project, m_progressBar, this);
    connect(m_xlsxImport, &XlsxImportController::started, this, [this] { setExportIdle(false); });
    connect(m_xlsxImport, &XlsxImportController::finished, this, [this] { setExportIdle(true); });
    const auto showFindScope = [this](const QString &hint) {
        m_actions->findAction->setToolTip(hint);
        m_actions->findAction->setStatusTip(hint);
    };
    m_compare = new CompareCommands(
            *m_documents, project, m_settings, m_progressBar, m_printer, this,
            { m_actions->compareFileAction, m_actions->compareProjectAction, m_actions->closeCompareAction });
    connect(m_findPanel, &FindPanel::scopeChanged, this, showFindScope);
    showFindScope(m_findPanel->scopeHint());

    connect(m_documents, &DocumentManager::documentsChanged, this, &MainForm::updateActions);
    connect(m_documents, &DocumentManager::documentFileRead, this, &MainForm::addRecentDocument);
    connect(m_documents, &DocumentManager::modeChanged, this,
            [this](bool selectMode) { setModeImage(selectMode ? ImageList::SelectMode : ImageList::EditMode); });
    connect(m_projectController, &ProjectController::projectFileUsed, this, &MainForm::addRecentProject);
    connect(m_projectController, &ProjectController::showHideImageChanged, this,
            [this](int image) { m_projectButton->setIcon(m_images->icon(image)); });
    // The PDF of the changed sheets is an export like the others: one at a time.
    connect(m_compare->reprintExport(), &ExportController::started, this, [this] { setExportIdle(false); });
    connect(m_compare->reprintExport(), &ExportController::finished, this, [this] { setExportIdle(true); });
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

ExportController *MainForm::projectExport(const QString &actionName) const
{
    for (int i = 0; i < projectExports().size(); ++i) {
        if (projectExports().at(i).actionName == actionName)
            return m_exports.at(i);
    }
    return nullptr;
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

void MainForm::createMenus(const CommandLayout &layout)
{
    layout.fill(Place::MenuBar, menuBar());
}

CommandLayout MainForm::layoutCommands(const QVector<WindowCommand> &commands)
{
    CommandLayout layout;
    for (const WindowCommand &command : commands) {
        QAction *action = m_actions->byName(command.name);
        for (const Spot &spot : command.spots)
            layout.add(spot, action);
    }

    const auto addMenu = [this, &layout](int position, const QString &title, const QString &statusTip, Place place) {
        auto *menu = new QMenu(title, menuBar());
        if (!statusTip.isEmpty())
            menu->menuAction()->setStatusTip(statusTip);
        layout.add({ Place::MenuBar, position }, menu, place);
        return menu;
    };
    addMenu(0, QStringLiteral("Проект"), QString(), Place::ProjectMenu);
    addMenu(1, QStringLiteral("Файл"), QStringLiteral("File related commands"), Place::FileMenu);
    addMenu(2, QStringLiteral("Редактор"), QStringLiteral("Edit commands"), Place::EditMenu);
    QMenu *windows = addMenu(3, QStringLiteral("Окно"), QStringLiteral("Window related commands"), Place::WindowMenu);
    new WindowListSection(windows, m_mdiArea);

    m_recentProjectsMenu = new RecentMenu(QStringLiteral("Открыть старый"), &m_settings.recentProjects, this);
    m_recentProjectsMenu->setObjectName(QStringLiteral("ReopenProj"));
    layout.add({ Place::ProjectMenu, 2 }, m_recentProjectsMenu);
    m_recentDocumentsMenu = new RecentMenu(QStringLiteral("Открыть последний"), &m_settings.recentDocuments, this);
    m_recentDocumentsMenu->setObjectName(QStringLiteral("ReopenFile"));
    layout.add({ Place::FileMenu, 2 }, m_recentDocumentsMenu);

    m_textBuffer = TableClipboard::createTextBuffer(this);
    m_textBuffer->setFixedWidth(kTextBufferWidth);
    layout.add({ Place::BoardToolbar, 59 }, m_textBuffer);

    m_projectButton = new QToolButton(this);
    m_projectButton->setObjectName(QStringLiteral("btShowHide"));
    m_projectButton->setIcon(m_images->icon(ImageList::ShowProject));
    m_projectButton->setToolTip(QStringLiteral("показать окно проекта"));
    m_projectButton->setStatusTip(QStringLiteral("показать окно проекта"));
    m_projectButton->setAutoRaise(true);
    layout.add({ Place::ProjectToolbar, 0 }, m_projectButton);
    m_progressBar = new ExportProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("prCyl"));
    m_progressBar->setToolTip(QStringLiteral("Прогресс экспорта в Word"));
    m_progressBar->setStatusTip(QStringLiteral("Прогресс экспорта в Word"));
    layout.add({ Place::ProjectToolbar, 39 }, m_progressBar);
    return layout;
}

void MainForm::createToolbars(const CommandLayout &layout)
{
    m_boardToolbar = addToolBar(QStringLiteral("Панель плат"));
    m_boardToolbar->setObjectName(QStringLiteral("Toolbar971"));
    m_boardToolbar->setIconSize(kToolbarIconSize);
    layout.fill(Place::BoardToolbar, m_boardToolbar);

    // The project toolbar gets a row of its own: side by side the two do not
    // fit the window's designed width.
    addToolBarBreak();
    m_projectToolbar = addToolBar(QStringLiteral("Панель проекта"));
    m_projectToolbar->setObjectName(QStringLiteral("Toolbar972"));
    m_projectToolbar->setIconSize(kToolbarIconSize);
    layout.fill(Place::ProjectToolbar, m_projectToolbar);
    // A toolbar shows a widget as its action says: the progress bar's place
    // shows only while an export runs.
    for (QAction *action : m_projectToolbar->actions()) {
        auto *place = qobject_cast<QWidgetAction *>(action);
        if (place && place->defaultWidget() == m_progressBar) {
            place->setVisible(m_progressBar->isRunning());
            connect(m_progressBar, &ExportProgressBar::runningChanged, place, &QAction::setVisible);
        }
    }

    // Shortcuts must work whether or not the toolbars are shown.
    addActions(m_boardToolbar->actions());
    addActions(m_projectToolbar->actions());
}

void MainForm::connectActions(const QVector<WindowCommand> &commands)
{
    for (const WindowCommand &command : commands) {
        if (command.run)
            connect(m_actions->byName(command.name), &QAction::triggered, this, command.run);
        if (command.enable != EnableRule::Always && command.enable != EnableRule::ByItsRoom)
            m_enableRules.append({ m_actions->byName(command.name), command.enable });
    }
    connect(m_recentDocumentsMenu, &RecentMenu::chosen, m_documents, &DocumentManager::openDocument);
    connect(m_projectButton, &QToolButton::clicked, m_projectController, &ProjectController::showOrStartProject);
    connect(m_recentProjectsMenu, &RecentMenu::chosen, this, &MainForm::openRecentProject);
}

void MainForm::setupUndo()
{
    m_undoGroup = new QUndoGroup(this);
    const MainActions &a = *m_actions;
    connect(m_undoGroup, &QUndoGroup::canUndoChanged, a.undoAction, &QAction::setEnabled);
    connect(m_undoGroup, &QUndoGroup::canRedoChanged, a.redoAction, &QAction::setEnabled);
    a.undoAction->setEnabled(false);
    a.redoAction->setEnabled(false);
    // The keys work whether or not the menu is open.
    addActions({ a.undoAction, a.redoAction });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainForm::followActiveUndoHistory);
    connect(m_documents, &DocumentManager::documentAdded, this, [this](TableDocument *document) {
        m_undoGroup->addStack(document->undoStack());
        followActiveUndoHistory();
    });
}

void MainForm::followActiveUndoHistory()
{
    TableDocument *document = m_documents->activeDocument();
    m_undoGroup->setActiveStack(document ? document->undoStack() : nullptr);
}

void MainForm::updateActions()
{
    const bool anyChild = m_mdiArea->currentSubWindow() != nullptr;
    const bool document = m_documents->activeDocument() != nullptr;
    for (const auto &[action, rule] : m_enableRules) {
        switch (rule) {
        case EnableRule::ActiveDocument:
            action->setEnabled(document);
            break;
        case EnableRule::AnyWindow:
            action->setEnabled(anyChild);
            break;
        case EnableRule::ExportIdle:
            action->setEnabled(m_exportIdle);
            break;
        case EnableRule::Always:
        case EnableRule::ByItsRoom:
            break;
        }
    }
}

void MainForm::setModeImage(int image)
{
    m_modeImage = image;
    m_actions->changeModeAction->setIcon(m_images->icon(image));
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
    if (Dialogs::instance().runModal(m_settingsDialog) == QDialog::Accepted)
        m_documents->loadBoardLibrary();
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

void MainForm::closeEvent(QCloseEvent *event)
{
    // The project first: saving it saves its documents, which then ask
    // nothing more.
    if (!m_projectController->maybeSaveProject() || !m_documents->allowClose() || !m_exportIdle) {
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
    DocumentWindow *document = m_documents->activeWindow();
    if (!document || !document->isAncestorOf(widget) || !document->focusedGrid())
        return false;
    const QKeySequence pressed(key->keyCombination());
    const MainActions &a = *m_actions;
    for (const QAction *action : { a.cutAction, a.copyAction, a.pasteAction, a.copyBlockAction, a.cutBlockAction,
                                   a.pasteBlockAction, a.undoAction, a.redoAction }) {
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
