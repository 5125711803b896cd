#pragma once

#include "core/settings/appsettings.h"
#include "ui/main/windowcommand.h"

#include <QMainWindow>
#include <QVector>

#include <memory>
#include <utility>

class Autosave;
class CheckPanel;
class CommandLayout;
class CompareCommands;
class DocumentManager;
class DocumentPrinter;
class ExportController;
class ExportProgressBar;
class FindPanel;
class ImageList;
class MainActions;
class ProjectController;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QSettings;
class QToolBar;
class QToolButton;
class QUndoGroup;
class RecentMenu;
class SettingsDialog;
class TableClipboard;
class XlsxExportController;
class XlsxImportController;

// The main window "Сигналы ЭЖ": the shell around the rooms. It owns the
// settings, builds the menus and the two toolbars, creates the documents
// room and the feature rooms and connects the actions to them.
class MainForm : public QMainWindow
{
    Q_OBJECT

public:
    // settingsFile: an INI file to use instead of the per-user store.
    explicit MainForm(const QString &settingsFile = QString(), QWidget *parent = nullptr);
    ~MainForm() override;

    // The rooms.
    DocumentManager *documentManager() const { return m_documents; }
    ProjectController *projectController() const { return m_projectController; }
    // The export of the project that this action runs (see
    // projectExports()), or nullptr.
    ExportController *projectExport(const QString &actionName) const;
    // "Печать" and "Предв. просмотр" of the active document.
    DocumentPrinter *printer() const { return m_printer; }
    TableClipboard *tableClipboard() const { return m_tableClipboard; }
    // The docks of "Проверить проект" and of "Найти...".
    CheckPanel *checkPanel() const { return m_checkPanel; }
    FindPanel *findPanel() const { return m_findPanel; }
    // The recovery copies of the documents.
    Autosave *autosave() const { return m_autosave.get(); }

    const MainActions &actions() const { return *m_actions; }
    AppSettings &settings() { return m_settings; }
    // Writes the settings, the recent lists and the window placement to the
    // store; shows a message and returns false when the store fails.
    bool saveSettings();

    // False while a document export runs: the window cannot close then.
    bool exportIdle() const { return m_exportIdle; }
    void setExportIdle(bool idle);

    // Opens files named on the command line or handed over by a second
    // start: a ".prk" as the project, any other as a signal table, each the
    // way "Открыть проект" and "Открыть" do. A file that does not exist or
    // cannot be read is reported by name; the others still open.
    void openFiles(const QStringList &paths);
    // Shows the window and brings it to the front.
    void comeToFront();

    // Recent lists "Открыть последний" (MRU) and "Открыть старый" (MRUprj).
    void addRecentDocument(const QString &path);
    void addRecentProject(const QString &path);
    RecentMenu *recentDocumentsMenu() const { return m_recentDocumentsMenu; }
    RecentMenu *recentProjectsMenu() const { return m_recentProjectsMenu; }

    // The toolbar widgets.
    ExportProgressBar *progressBar() const { return m_progressBar; }
    QComboBox *textBuffer() const { return m_textBuffer; }
    QToolButton *projectButton() const { return m_projectButton; }
    // ImageList::EditMode or ImageList::SelectMode: the picture of
    // "Редактировать/выделять таблицу".
    int modeImage() const { return m_modeImage; }

signals:
    void recentProjectChosen(const QString &path);
    void exportIdleChanged(bool idle);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The table of commands (maincommands.cpp), by menu.
    QVector<WindowCommand> commandTable();
    QVector<WindowCommand> projectCommands();
    QVector<WindowCommand> fileCommands();
    QVector<WindowCommand> editCommands();
    QVector<WindowCommand> windowCommands();
    QVector<WindowCommand> formatCommands();

    void createRooms();
    // Where the commands, submenus and toolbar widgets stand; makes the
    // latter two.
    CommandLayout layoutCommands(const QVector<WindowCommand> &commands);
    void createMenus(const CommandLayout &layout);
    void createToolbars(const CommandLayout &layout);
    void connectActions(const QVector<WindowCommand> &commands);
    void setupUndo();
    void followActiveUndoHistory();
    void updateActions();
    void setModeImage(int image);
    void restoreSettings();
    bool isTableKeyInPageGrid(QObject *target, const QKeyEvent *key) const;
    void showSettingsDialog();
    void openRecentProject(const QString &path);
    void minimizeAll();
    void tileWindows(Qt::Orientation direction);

    std::unique_ptr<QSettings> m_store;
    AppSettings m_settings;
    std::unique_ptr<ImageList> m_images;
    MainActions *m_actions = nullptr;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_boardToolbar = nullptr;
    QToolBar *m_projectToolbar = nullptr;
    QComboBox *m_textBuffer = nullptr;
    QToolButton *m_projectButton = nullptr;
    ExportProgressBar *m_progressBar = nullptr;
    RecentMenu *m_recentDocumentsMenu = nullptr;
    RecentMenu *m_recentProjectsMenu = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    DocumentManager *m_documents = nullptr;
    ProjectController *m_projectController = nullptr;
    // One per row of projectExports(), in its order.
    QVector<ExportController *> m_exports;
    // The actions that updateActions() enables, with their rule.
    QVector<std::pair<QAction *, EnableRule>> m_enableRules;
    XlsxExportController *m_xlsxExport = nullptr;
    DocumentPrinter *m_printer = nullptr;
    QLabel *m_fileNotice = nullptr;
    TableClipboard *m_tableClipboard = nullptr;
    CheckPanel *m_checkPanel = nullptr;
    FindPanel *m_findPanel = nullptr;
    CompareCommands *m_compare = nullptr;
    XlsxImportController *m_xlsxImport = nullptr;
    QUndoGroup *m_undoGroup = nullptr;
    bool m_exportIdle = true;
    int m_modeImage;
    bool m_settingsSaved = false;
    // Last, so that it goes first: the documents' windows, destroyed with
    // the main window, must not take their copies with them.
    std::unique_ptr<Autosave> m_autosave;
};
