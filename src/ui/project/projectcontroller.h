#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class DocumentManager;
class FileGuard;
class Project;
class ProjectDocument;
class ProjectWindow;
class ProjTypeDialog;
class QAction;
class QSettings;
class SignalTable;

// The machine project's commands: it owns the project's document, the
// project window and the project type dialog, carries out the project
// commands (new, open, recent, save, save as, show) and opens the boards of
// the project as documents.
class ProjectController : public QObject
{
    Q_OBJECT

public:
    // The project type dialog runs through the documents' modal runner.
    // store: the settings store, which keeps the project window's placement
    // and last browsed file names (group "TProject") and the project type
    // dialog's placement ("TProjType"); it must outlive the controller's use
    // of it, which ends with saveSettings().
    ProjectController(DocumentManager &documents, QSettings *store);
    ~ProjectController() override;

    ProjectDocument *document() const { return m_document; }
    Project *project() const { return m_project; }
    ProjectWindow *window() const { return m_window; }
    // Swaps projectButton's picture; enabled exactly while the window is hidden.
    QAction *showHideProjectAction() const { return m_showHideProjectAction; }
    // ImageList::ShowProject or ImageList::Application: the picture the
    // project button shows.
    int showHideImage() const { return m_showHideImage; }

    // Reads a project file. A missing file changes nothing and says nothing;
    // a malformed one is reported (file, line, value) and the project that
    // was there stays. Returns true when the project was replaced.
    // The project file is locked while the project is open (another
    // program's lock asks whether to open it read-only; "Отмена" keeps the
    // project that was there).
    bool loadProject(const QString &fileName);
    // "Открыть проект" after its dialog, also for a file named on the
    // command line: reads the project, lists it among the recent ones and
    // shows the project window.
    void openProjectFile(const QString &fileName);
    // The lock and change watch of the project's file (its state tells
    // whether the project was opened read-only).
    FileGuard *fileGuard() const;
    // Saves the project's open documents, then writes the project file with
    // the machine name as typed; an empty name means the project's own file.
    // Returns false when a document or the file could not be written (the
    // error was shown) or a document's save was refused.
    bool saveProjectFile(const QString &fileName);
    // Writes every open document whose "file=board" key is among keys (any
    // letter case), the last opened first; an unnamed one is named in the
    // save dialog and its row relinked. Stops at the first failed write.
    bool saveProjectDocuments(const QStringList &keys);
    // Opens, or creates, the document of a board row and links the row to
    // the file the document lives in.
    void openBoardFromProject(const QString &boardName, int address, const QString &fileName);

    // Whether the project holds changes that its file does not (see
    // ProjectDocument::isModified).
    bool isModified() const;
    // Before the project is replaced or the program ends: the machine name
    // as typed is taken; when the project is then modified, asks "Проект изменён. Сохранить?" (Yes/No/Cancel); Yes saves
    // it as "Сохранить проект" does. False when the user cancelled or the
    // save did not happen: the project stays as it is.
    bool maybeSaveProject();

    // Shows the project window (brought to the front when it is up already).
    void showProjectWindow();
    // Shows the project window with row of grid (a Project::Grid) current;
    // a row that is not there (-1, or gone since) selects nothing.
    void showProjectRow(int grid, int row);
    // Lets go of the project file's lock, for a program that is ending.
    void releaseFileLock();
    // Writes the window placements and the last browsed names to the store.
    void saveSettings();

signals:
    // A project file was opened or saved: it goes to the recent list.
    void projectFileUsed(const QString &fileName);
    void showHideImageChanged(int image);

public slots:
    // The project commands.
    void newProject();
    void openProject();
    void openRecentProject(const QString &fileName);
    void saveProject();
    void saveProjectAs();
    void showOrStartProject();
    // Shows the project window (as showOrStartProject does) with the focus
    // in its list of board types.
    void showBoardList();
    void swapShowHideImage();

private:
    void restoreSettings();
    void fillBoardList();
    // Shows the project type dialog; a new project only when a kind was
    // chosen. Returns whether one was started.
    bool askNewProject();
    bool saveAfterDialog(const QString &fileName);
    // "Сохранить проект"; true when the project was written.
    bool saveProjectToItsFile();
    // Opens a chosen project file (after the question about changes).
    void loadChosenProject(const QString &fileName);
    // Whether a document of fileName and boardName is among the project's
    // "file=board" keys, its file spelt there in any way.
    static bool isProjectDocument(const QStringList &keys, const QString &fileName, const QString &boardName);
    // Gives a board's table the address and board type of its row.
    void followRow(SignalTable *table, int address, const QString &boardName);
    // When another program changed the project file: "Перечитать?".
    void checkProjectOnDisk();
    void checkProjectOnDiskLater();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString askOpenProjectFileName();
    QString askSaveProjectFileName();

    DocumentManager &m_documents;
    QSettings *m_store;
    ProjectDocument *m_document;
    Project *m_project;
    ProjectWindow *m_window;
    ProjTypeDialog *m_projType;
    QAction *m_showHideProjectAction;
    int m_showHideImage;
    bool m_projectStarted = false;
    bool m_placed = false;
    // Whether the window is sized to show its project (no stored placement
    // sized it), and whether a project came since it was last sized.
    bool m_fitsContent = false;
    bool m_contentReplaced = true;
};
