#include "mainform.h"

#include "board/boardlibrary.h"
#include "board/getplatadialog.h"
#include "btb/btbcommands.h"
#include "check/checkpanel.h"
#include "common/dialogs.h"
#include "doc/mdichild.h"
#include "find/findpanel.h"
#include "main/autosave.h"
#include "main/clipboardblock.h"
#include "main/imagelist.h"
#include "main/mainactions.h"
#include "main/progresscyl.h"
#include "main/recentmenu.h"
#include "main/windowplacement.h"
#include "pdf/pdfexportformat.h"
#include "print/documentprinter.h"
#include "project/getaddrdialog.h"
#include "project/projectcontroller.h"
#include "recovery/recoveryfolder.h"
#include "settings/aboutbox.h"
#include "settings/settingsstore.h"
#include "word/wordexportcontroller.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kMainGroup = QStringLiteral("TMainForm");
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
    restoreSettings();
    createMenus();
    createToolbars();
    connectActions();
    setupUndo();

    // Created once and kept for the whole run, so that they keep their
    // contents between uses.
    m_fmGetAddr = new fmGetAddr(this);
    m_aboutBox = new AboutBox(&m_settings, m_store.get(), this);
    m_fmGetPlata = new fmGetPlata(this);
    m_projectController = new ProjectController(this, m_store.get());
    m_wordExport = new WordExportController(this, m_projectController->project(), this);
    m_pdfExport = new WordExportController(this, m_projectController->project(), this, PdfExportFormat::format());
    m_pdfExport->setObjectName(QStringLiteral("PdfExport"));
    m_printer = new DocumentPrinter(
            this, [this]() -> const SignalTable * { return activeDocument() ? activeDocument()->document() : nullptr; },
            this);
    connect(m_actions->ActionExportToPdf, &QAction::triggered, m_pdfExport,
            &WordExportController::ActionExportToWordExecute);
    connect(m_actions->PreviewItem, &QAction::triggered, m_printer, &DocumentPrinter::preview);
    m_checkPanel = new CheckPanel(this);
    m_findPanel = new FindPanel(this);

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainForm::updateActions);
    setupFileGuards();
    updateActions();
    qApp->installEventFilter(this);
    m_autosave = std::make_unique<Autosave>(this, RecoveryFolder::besideSettings(*m_store));
}

MainForm::~MainForm()
{
    // The document windows are destroyed after this destructor has run;
    // their activation and destruction signals must not reach a main
    // window that is half gone.
    m_mdiArea->disconnect(this);
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        window->disconnect(this);
    if (!m_settingsSaved)
        saveSettings();
}

void MainForm::restoreSettings()
{
    m_settings.load(*m_store);
    if (m_store->status() == QSettings::FormatError)
        Dialogs::error(this, QStringLiteral("%1: файл настроек испорчен, взяты значения по умолчанию")
                                     .arg(m_store->fileName()));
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
    project->addAction(a.NewPlataAction);
    project->addAction(a.OpenPlataAction);
    m_ReopenProj = new RecentMenu(QStringLiteral("Открыть старый"), &m_settings.recentProjects, this);
    m_ReopenProj->setObjectName(QStringLiteral("ReopenProj"));
    project->addMenu(m_ReopenProj);
    project->addAction(a.SavePrjAction);
    project->addAction(a.SaveAsPrjAction);
    project->addAction(a.ClosePrjAction);
    project->addAction(a.CheckPrjAction);
    project->addSeparator();
    project->addAction(a.FileSaveBTBAction);
    project->addAction(a.FileAddBTBAction);

    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    file->menuAction()->setStatusTip(QStringLiteral("File related commands"));
    file->addAction(a.FileNew1);
    file->addAction(a.FileOpen1);
    m_ReopenFile = new RecentMenu(QStringLiteral("Открыть последний"), &m_settings.recentDocuments, this);
    m_ReopenFile->setObjectName(QStringLiteral("ReopenFile"));
    file->addMenu(m_ReopenFile);
    file->addAction(a.FileClose1);
    file->addAction(a.FileSave1);
    file->addAction(a.FileSaveAs1);
    file->addSeparator();
    file->addAction(a.PrintAction);
    file->addAction(a.PreviewItem);
    file->addAction(a.ActionExportToWord);
    file->addAction(a.ActionExportToPdf);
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

    bar->addAction(a.HelpAbout1);
}

void MainForm::createToolbars()
{
    const MainActions &a = *m_actions;
    m_Toolbar971 = addToolBar(QStringLiteral("Панель плат"));
    m_Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    m_Toolbar971->setIconSize(QSize(20, 20));
    m_Toolbar971->addActions({a.FileNew1, a.FileOpen1, a.FileSave1});
    m_Toolbar971->addSeparator();
    m_Toolbar971->addAction(a.PrintAction);
    m_Toolbar971->addActions({a.EditCopy1, a.EditCut1, a.EditPaste1});
    m_Toolbar971->addSeparator();
    m_Toolbar971->addActions({a.CopyAction, a.CutAction, a.PasteAction});
    m_Toolbar971->addSeparator();
    m_Toolbar971->addActions({a.WindowCascade1, a.WindowTileHorizontal1, a.WindowTileVertical1});
    m_Toolbar971->addSeparator();
    m_Toolbar971->addActions({a.AddPlatAction, a.ChangeModeAction});
    m_cbBuff = new QComboBox(this);
    m_cbBuff->setObjectName(QStringLiteral("cbBuff"));
    m_cbBuff->setEditable(true);
    m_cbBuff->setInsertPolicy(QComboBox::NoInsert);
    m_cbBuff->setFixedWidth(145);
    m_cbBuff->setToolTip(QStringLiteral("Текстовый буфер обмена"));
    m_cbBuff->setStatusTip(QStringLiteral("Выберите текст для вставки из буфера"));
    m_Toolbar971->addWidget(m_cbBuff);

    // The project toolbar gets a row of its own: side by side the two do not
    // fit the window's designed width.
    addToolBarBreak();
    m_Toolbar972 = addToolBar(QStringLiteral("Панель проекта"));
    m_Toolbar972->setObjectName(QStringLiteral("Toolbar972"));
    m_Toolbar972->setIconSize(QSize(20, 20));
    m_btShowHide = new QToolButton(this);
    m_btShowHide->setObjectName(QStringLiteral("btShowHide"));
    m_btShowHide->setIcon(m_images->icon(ImageList::ShowProject));
    m_btShowHide->setToolTip(QStringLiteral("показать окно проекта"));
    m_btShowHide->setStatusTip(QStringLiteral("показать окно проекта"));
    m_btShowHide->setAutoRaise(true);
    m_Toolbar972->addWidget(m_btShowHide);
    m_Toolbar972->addSeparator();
    m_Toolbar972->addActions({a.NewPlataAction, a.OpenPlataAction, a.SavePrjAction});
    m_Toolbar972->addSeparator();
    m_Toolbar972->addActions({a.FileSaveBTBAction, a.FileAddBTBAction});
    m_Toolbar972->addSeparator();
    m_Toolbar972->addAction(a.ActionExportToWord);
    m_Toolbar972->addAction(a.ActionExportToPdf);
    m_prCyl = new ProgressCyl(this);
    m_prCyl->setObjectName(QStringLiteral("prCyl"));
    m_prCyl->setToolTip(QStringLiteral("Прогресс экспорта в Word"));
    m_prCyl->setStatusTip(QStringLiteral("Прогресс экспорта в Word"));
    m_Toolbar972->addWidget(m_prCyl);

    // Shortcuts must work whether or not the toolbars are shown.
    addActions(m_Toolbar971->actions());
    addActions(m_Toolbar972->actions());
}

void MainForm::connectActions()
{
    const MainActions &a = *m_actions;
    connect(a.FileNew1, &QAction::triggered, this, &MainForm::FileNew1Execute);
    connect(a.FileOpen1, &QAction::triggered, this, &MainForm::FileOpen1Execute);
    connect(a.FileClose1, &QAction::triggered, this, &MainForm::FileClose1Execute);
    connect(a.FileSave1, &QAction::triggered, this, &MainForm::FileSave1Execute);
    connect(a.FileSaveAs1, &QAction::triggered, this, &MainForm::FileSaveAs1Execute);
    connect(a.EditCut1, &QAction::triggered, this, &MainForm::CutActionExecute);
    connect(a.EditCopy1, &QAction::triggered, this, &MainForm::CopyActionExecute);
    connect(a.EditPaste1, &QAction::triggered, this, &MainForm::PasteActionExecute);
    connect(a.CopyAction, &QAction::triggered, this, &MainForm::CopyActionExecute);
    connect(a.CutAction, &QAction::triggered, this, &MainForm::CutActionExecute);
    connect(a.CutActionTwin, &QAction::triggered, a.CutAction, &QAction::trigger);
    connect(a.PasteAction, &QAction::triggered, this, &MainForm::PasteActionExecute);
    connect(a.WindowCascade1, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    connect(a.WindowTileHorizontal1, &QAction::triggered, this, [this] { tileWindows(Qt::Vertical); });
    connect(a.WindowTileVertical1, &QAction::triggered, this, [this] { tileWindows(Qt::Horizontal); });
    connect(a.WindowMinimizeAll1, &QAction::triggered, this, &MainForm::minimizeAll);
    connect(a.ChangeModeAction, &QAction::triggered, this, &MainForm::ChangeModeActionExecute);
    connect(a.PrintAction, &QAction::triggered, this, &MainForm::PrintActionExecute);
    connect(a.FileSaveBTBAction, &QAction::triggered, this, &MainForm::FileSaveBTBActionExecute);
    connect(a.FileAddBTBAction, &QAction::triggered, this, &MainForm::FileAddBTBActionExecute);
    connect(a.NewPlataAction, &QAction::triggered, this, &MainForm::NewPlataActionExecute);
    connect(a.OpenPlataAction, &QAction::triggered, this, &MainForm::OpenPlataActionExecute);
    connect(a.SavePrjAction, &QAction::triggered, this, &MainForm::SavePrjActionExecute);
    connect(a.SaveAsPrjAction, &QAction::triggered, this, &MainForm::SaveAsPrjActionExecute);
    connect(a.ActionExportToWord, &QAction::triggered, this, &MainForm::ActionExportToWordExecute);
    connect(a.CheckPrjAction, &QAction::triggered, this, &MainForm::CheckPrjActionExecute);
    connect(a.FindAction, &QAction::triggered, this, &MainForm::FindActionExecute);
    connect(a.FileExitItem, &QAction::triggered, this, &MainForm::FileExitItemClick);
    connect(a.HelpAbout1, &QAction::triggered, this, &MainForm::HelpAbout1Execute);
    connect(m_btShowHide, &QToolButton::clicked, this, &MainForm::btShowHideClick);
    connect(m_ReopenFile, &RecentMenu::chosen, this, &MainForm::MRUClick);
    connect(m_ReopenProj, &RecentMenu::chosen, this, &MainForm::MRUprjClick);
}

void MainForm::updateActions()
{
    const MainActions &a = *m_actions;
    const bool anyChild = m_mdiArea->currentSubWindow() != nullptr;
    const bool document = activeDocument() != nullptr;
    // FileClose1Update: only a document window can be closed, saved or saved as.
    for (QAction *action : {a.FileClose1, a.FileSave1, a.FileSaveAs1})
        action->setEnabled(document);
    // CopyActionUpdate: any active child window.
    for (QAction *action : {a.EditCut1, a.EditCopy1, a.EditPaste1, a.CopyAction, a.CutAction,
                            a.CutActionTwin, a.PasteAction, a.PrintAction, a.PreviewItem})
        action->setEnabled(anyChild);
    a.ChangeModeAction->setEnabled(anyChild);
    a.ActionExportToWord->setEnabled(m_exportIdle);
    a.ActionExportToPdf->setEnabled(m_exportIdle);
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
    m_ReopenFile->refresh();
}

void MainForm::addRecentProject(const QString &path)
{
    m_settings.recentProjects.add(path);
    m_ReopenProj->refresh();
}

void MainForm::setModalRunner(ModalRunner runner)
{
    m_modalRunner = std::move(runner);
}

int MainForm::runModal(QDialog *dialog)
{
    return m_modalRunner ? m_modalRunner(dialog) : dialog->exec();
}

int MainForm::AskBaseAddress()
{
    return runModal(m_fmGetAddr) == QDialog::Accepted ? m_fmGetAddr->value() : 0;
}

void MainForm::HelpAbout1Execute()
{
    // The library is read again even when its name did not change, so that
    // an edited file takes effect.
    if (runModal(m_aboutBox) == QDialog::Accepted)
        LoadBoardLibrary();
}

void MainForm::FileExitItemClick()
{
    close();
}

int MainForm::openChildCount() const
{
    int count = 0;
    for (const QMdiSubWindow *window : m_mdiArea->subWindowList())
        count += window->isHidden() ? 0 : 1;
    return count;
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
        if (auto *document = qobject_cast<MDIChild *>(window->widget())) {
            if (!document->FormCloseQuery())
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
    if (!documentsAllowClose() || !m_exportIdle) {
        event->ignore();
        return;
    }
    saveSettings();
    m_autosave->discardAll();
    event->accept();
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The cell editor of a page grid would take the copy, cut and paste
    // keys for itself; they belong to the table commands, which work on the
    // editor's selected text (edit mode) or on the block (select mode).
    if (event->type() == QEvent::ShortcutOverride
        && isTableKeyInPageGrid(watched, static_cast<QKeyEvent *>(event))) {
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
    MDIChild *document = activeDocument();
    if (!document || !document->isAncestorOf(widget) || !document->focusedGrid())
        return false;
    const QKeySequence pressed(key->keyCombination());
    const MainActions &a = *m_actions;
    for (const QAction *action : {a.EditCut1, a.EditCopy1, a.EditPaste1, a.CopyAction, a.CutAction, a.PasteAction,
                                  a.EditUndoAction, a.EditRedoAction}) {
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

void MainForm::MRUClick(const QString &name)
{
    OpenDocument(name);
}

void MainForm::MRUprjClick(const QString &name)
{
    m_projectController->MRUprjClick(name);
    emit recentProjectChosen(name);
}

// Table copy, cut and paste: text of the cell editor in edit mode, blocks
// of cells in select mode, on the active document.
void MainForm::CopyActionExecute()
{
    copyTable(false);
}

void MainForm::CutActionExecute()
{
    copyTable(true);
}

void MainForm::copyTable(bool cut)
{
    MDIChild *document = activeDocument();
    if (!document)
        return;
    if (document->selectMode()) {
        // The clipboard copy lets a block go on into a spreadsheet; paste
        // itself still takes the block buffer.
        if (document->CopyBlock(m_blockBuffer, cut))
            QGuiApplication::clipboard()->setText(m_blockBuffer.toTabSeparated());
        return;
    }
    const QString text = document->CopyText(cut);
    if (text.isEmpty())
        return;
    m_cbBuff->addItem(text);
    m_cbBuff->setCurrentIndex(m_cbBuff->count() - 1);
}

void MainForm::PasteActionExecute()
{
    MDIChild *document = activeDocument();
    if (!document)
        return;
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (document->selectMode()) {
        // Cells copied in a spreadsheet come as tab-separated text; what
        // our own block copy put there is pasted from the block buffer.
        TextBlock block;
        if (ClipboardBlock::blockFromClipboard(clipboard, m_blockBuffer, &block))
            document->PasteBlock(block);
        else
            document->PasteBlock(m_blockBuffer);
        return;
    }
    QString text = m_cbBuff->currentText();
    if (text.isEmpty())
        text = ClipboardBlock::withoutTrailingBreak(clipboard);
    if (!text.isEmpty())
        document->PasteText(text);
}

// The commands below belong to the driver table and the Word export,
// which fill them in.
void MainForm::PrintActionExecute()
{
    m_printer->print();
}
void MainForm::FileSaveBTBActionExecute()
{
    BtbCommands::run(this, m_projectController->project(), BtbExportCommand::Save);
}

void MainForm::FileAddBTBActionExecute()
{
    BtbCommands::run(this, m_projectController->project(), BtbExportCommand::Add);
}

void MainForm::ActionExportToWordExecute()
{
    m_wordExport->ActionExportToWordExecute();
}

void MainForm::CheckPrjActionExecute()
{
    m_checkPanel->runCheck();
}

void MainForm::FindActionExecute()
{
    m_findPanel->showPanel();
}

// The project commands are carried out by the project's controller.
void MainForm::NewPlataActionExecute()
{
    m_projectController->NewPlataActionExecute();
}

void MainForm::OpenPlataActionExecute()
{
    m_projectController->OpenPlataActionExecute();
}

void MainForm::SavePrjActionExecute()
{
    m_projectController->SavePrjActionExecute();
}

void MainForm::SaveAsPrjActionExecute()
{
    m_projectController->SaveAsPrjActionExecute();
}

void MainForm::btShowHideClick()
{
    m_projectController->btShowHideClick();
}
