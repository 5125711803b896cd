#pragma once

#include "doc/textblock.h"
#include "settings/appsettings.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class AboutBox;
class Autosave;
class CheckPanel;
class DocumentLock;
class FindPanel;
struct Board;
class BoardLibrary;
class ImageList;
class MainActions;
class MDIChild;
class ProgressCyl;
class ProjectController;
class WordExportController;
class DocumentPrinter;
class RecentMenu;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QSettings;
class QToolBar;
class QToolButton;
class QUndoGroup;
class fmGetAddr;
class fmGetPlata;

// The main window "Сигналы ЭЖ": the MDI frame of the signal table
// documents, with the menus, the two toolbars, the board library, the
// recent lists and the settings. Other windows reach the shared state
// through the public operations below.
class MainForm : public QMainWindow
{
    Q_OBJECT

public:
    // settingsFile: an INI file to use instead of the per-user store.
    explicit MainForm(const QString &settingsFile = QString(), QWidget *parent = nullptr);
    ~MainForm() override;

    // Documents.
    // Creates a document window titled fileName; reads the file when it
    // exists and the name does not start with "NONAME", under the lock of
    // the file. Returns nullptr only when the file names a board type that
    // is not in the library, or another program holds the file and the user
    // would not open it read-only (the window is closed again then).
    MDIChild *OpenDocument(const QString &fileName);
    // The open document of exactly this file name (the last one opened
    // wins); else the file opened now if it exists and its name contains
    // ".st"; else nullptr.
    MDIChild *DocumentForFile(const QString &fileName);
    // The document windows in child-window order.
    QList<MDIChild *> documents() const;
    // A new, empty document window titled title, set up as OpenDocument sets
    // up its windows; nothing is read.
    MDIChild *addDocumentWindow(const QString &title);
    // The document of the active child window, or nullptr.
    MDIChild *activeDocument() const;
    QMdiArea *mdiArea() const { return m_mdiArea; }
    QMdiSubWindow *subWindowOf(const MDIChild *document) const;
    // Writes a document (an empty path: to its own file name); on failure
    // shows the error and returns false, and the document stays modified.
    bool WriteDocument(MDIChild *document, const QString &path);

    // Opens files named on the command line or handed over by a second
    // start: a ".prk" as the project, any other as a signal table, each the
    // way "Открыть проект" and "Открыть" do. A file that does not exist or
    // cannot be read is reported by name; the others still open.
    void openFiles(const QStringList &paths);
    // Shows the window and brings it to the front.
    void comeToFront();
    // A document opened read-only: another program holds its file.
    bool isReadOnly(const MDIChild *document) const;

    // Shows the base address dialog; its value after OK, else 0.
    int AskBaseAddress();

    // The window's file dialogs; an empty name when cancelled.
    // SaveDialog1 "Сохранение файла сигналов" (.st).
    QString askSignalFileName();
    // SaveDialog2 (.btb).
    QString askBtbFileName();
    // OpenProjDialog "Открыть проект" and SavePrjDialog "Сохранить проект" (.prk).
    QString askOpenProjectFileName();
    QString askSaveProjectFileName();

    // The board library, loaded on first need. Returns false when the file
    // of "PlataFileName" does not exist (silently) or cannot be read (with
    // a "FILE:LINE: message" box); either way the library loaded before
    // stays.
    bool LoadBoardLibrary();
    // The board of exactly this name; an empty name asks with the picker
    // first. nullptr when no library is loaded, the picker was cancelled or
    // there is no such board. The pointer is valid until the next load.
    const Board *FindBoard(const QString &name);
    // nullptr while no library is loaded.
    const BoardLibrary *boardLibrary() const { return m_library.get(); }

    AppSettings &settings() { return m_settings; }
    // The settings store (per-user, or the --settings INI file): other
    // windows keep their placement and own values in it under their group.
    // It is written when the main window closes.
    QSettings *settingsStore() const { return m_store.get(); }
    // Writes the settings, the recent lists and the window placement to the
    // store; shows a message and returns false when the store fails.
    bool saveSettings();

    bool exportIdle() const { return m_exportIdle; }
    void setExportIdle(bool idle);
    ProgressCyl *progressBar() const { return m_prCyl; }
    QComboBox *textBuffer() const { return m_cbBuff; }
    // The block of the last table copy or cut in select mode, shared by all
    // documents; 5 x 5 empty texts before the first one.
    const TextBlock &blockBuffer() const { return m_blockBuffer; }

    // Recent lists "Открыть последний" (MRU) and "Открыть старый" (MRUprj).
    void addRecentDocument(const QString &path);
    void addRecentProject(const QString &path);
    RecentMenu *recentDocumentsMenu() const { return m_ReopenFile; }
    RecentMenu *recentProjectsMenu() const { return m_ReopenProj; }

    const MainActions &actions() const { return *m_actions; }
    // 26 in edit mode, 27 in select mode.
    int modeImage() const { return m_modeImage; }
    QToolButton *btShowHide() const { return m_btShowHide; }

    fmGetPlata *boardPicker() const { return m_fmGetPlata; }
    fmGetAddr *addressDialog() const { return m_fmGetAddr; }
    AboutBox *aboutBox() const { return m_aboutBox; }

    // How the window's own modal dialogs (picker, address, settings) are
    // run; QDialog::exec by default. Tests answer them through this.
    using ModalRunner = std::function<int(QDialog *)>;
    void setModalRunner(ModalRunner runner);
    // Runs a modal dialog of this window or of its project through the runner.
    int runModal(QDialog *dialog);

    // The machine project with its window and commands.
    ProjectController *projectController() const { return m_projectController; }
    WordExportController *wordExport() const { return m_wordExport; }
    // The docks of "Проверить проект" and of "Найти...".
    CheckPanel *checkPanel() const { return m_checkPanel; }
    FindPanel *findPanel() const { return m_findPanel; }
    // The undo histories of the documents; the active document's is the
    // active one, which "Отменить" and "Повторить" work on.
    QUndoGroup *undoGroup() const { return m_undoGroup; }
    // The recovery copies of the documents.
    Autosave *autosave() const { return m_autosave.get(); }

signals:
    void boardLibraryChanged();
    void recentProjectChosen(const QString &path);
    void exportIdleChanged(bool idle);

public slots:
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileSave1Execute();
    void FileSaveAs1Execute();
    void FileClose1Execute();
    void ChangeModeActionExecute();
    void HelpAbout1Execute();
    void FileExitItemClick();
    void MRUClick(const QString &name);
    void MRUprjClick(const QString &name);

    // Commands built on top of this window elsewhere.
    void CopyActionExecute();
    void CutActionExecute();
    void PasteActionExecute();
    void PrintActionExecute();
    void FileSaveBTBActionExecute();
    void FileAddBTBActionExecute();
    void NewPlataActionExecute();
    void OpenPlataActionExecute();
    void SavePrjActionExecute();
    void SaveAsPrjActionExecute();
    void ActionExportToWordExecute();
    void CheckPrjActionExecute();
    void FindActionExecute();
    void btShowHideClick();
    void EditUndoActionExecute();
    void EditRedoActionExecute();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolbars();
    void connectActions();
    void updateActions();
    void setModeImage(int image);
    void restoreSettings();
    bool documentsAllowClose();
    // FileSave1's rule for one document: its own name unless that is empty
    // or contains "NONAME", else a name from the save dialog. Also the
    // documents' own "Save" when they close.
    bool saveDocument(MDIChild *document);
    void readDocument(MDIChild *document, QMdiSubWindow *window, const QString &fileName, bool *keep);
    // The files of the documents on disk, in mainformfiles.cpp: each
    // window's lock and change watch, the status bar's notice about the
    // active one's lock, and the question when another program changed it.
    void setupFileGuards();
    void guardDocumentWindow(MDIChild *document);
    // The lock of a file about to be opened; nullptr when the user would not
    // open it read-only.
    std::unique_ptr<DocumentLock> lockDocumentFile(const QString &fileName);
    void setDocumentLock(MDIChild *document, std::unique_ptr<DocumentLock> lock);
    void watchDocumentFile(MDIChild *document, const QString &fileName);
    bool writeDocumentFile(MDIChild *document, const QString &target);
    void showFileNotice();
    void checkDocumentOnDiskLater(MDIChild *document);
    void checkDocumentOnDisk(MDIChild *document);
    bool isTableKeyInPageGrid(QObject *target, const QKeyEvent *key) const;
    void minimizeAll();
    void tileWindows(Qt::Orientation direction);
    int openChildCount() const;
    // CopyActionExecute and CutActionExecute.
    void copyTable(bool cut);
    // Undo and redo actions, in mainformundo.cpp.
    void setupUndo();
    void addUndoHistory(MDIChild *document);
    void followActiveUndoHistory();

    std::unique_ptr<QSettings> m_store;
    AppSettings m_settings;
    std::unique_ptr<BoardLibrary> m_library;
    std::unique_ptr<ImageList> m_images;
    MainActions *m_actions = nullptr;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_Toolbar971 = nullptr;
    QToolBar *m_Toolbar972 = nullptr;
    QComboBox *m_cbBuff = nullptr;
    QToolButton *m_btShowHide = nullptr;
    QLabel *m_fileNotice = nullptr;
    bool m_askingAboutDisk = false;
    ProgressCyl *m_prCyl = nullptr;
    RecentMenu *m_ReopenFile = nullptr;
    RecentMenu *m_ReopenProj = nullptr;
    fmGetAddr *m_fmGetAddr = nullptr;
    AboutBox *m_aboutBox = nullptr;
    fmGetPlata *m_fmGetPlata = nullptr;
    ProjectController *m_projectController = nullptr;
    WordExportController *m_wordExport = nullptr;
    WordExportController *m_pdfExport = nullptr;
    DocumentPrinter *m_printer = nullptr;
    CheckPanel *m_checkPanel = nullptr;
    FindPanel *m_findPanel = nullptr;
    ModalRunner m_modalRunner;
    QUndoGroup *m_undoGroup = nullptr;
    TextBlock m_blockBuffer;
    bool m_exportIdle = true;
    int m_modeImage = 26;
    bool m_settingsSaved = false;
    // Last, so that it goes first: the documents' windows, destroyed with
    // the main window, must not take their copies with them.
    std::unique_ptr<Autosave> m_autosave;
};
