#pragma once

#include "core/check/projectproblem.h"

#include <QDockWidget>

#include <memory>
#include <vector>

class DocumentManager;
class Project;
class QMainWindow;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

// The dock "Проверка проекта" at the bottom of the main window: the
// problems the project check found, one line each with its severity
// (error or note), the board, connector and pin; notes can be hidden.
// Activating a line (double-click, Enter) opens the board's document at the
// pin, or, for a problem of a project row, shows the project window with
// that row selected. Hidden until the first check.
//
// Once shown, the list follows the project: a change of the project's rows
// or of a document of the project, or a new board library, reruns the
// check a moment later (edits in quick succession rerun it once), over the
// open documents and the other boards' files, without opening windows.
// "Обновить" reruns it at once.
//
// A check runs a few rows at a time from the event loop, so that the window
// answers while it reads a large project: a bar shows how far it is and
// "Стоп" ends it, leaving the list as it was. A change of what it checks
// ends a running check and starts it again a moment later.
class CheckPanel : public QDockWidget
{
    Q_OBJECT

public:
    enum Column { SeverityColumn = 0, ProblemColumn, BoardColumn, ConnectorColumn, PinColumn, ColumnCount };
    // How long the panel waits after a change before it reruns the check.
    static constexpr int kRerunDelayMs = 400;
    // How long one slice of a check may keep the window from answering.
    static constexpr int kSliceMs = 20;

    // Docks itself at the bottom of host; documents and project must
    // outlive the panel.
    CheckPanel(DocumentManager &documents, const Project &project, QMainWindow *host);
    ~CheckPanel() override;

    // Starts checking the project of the main window over its open documents
    // and the files of the other boards (read without opening a window; a
    // file that cannot be read is reported) and shows the result when done.
    // The panel shows first, saying that the check runs.
    void runCheck();
    // Starts checking again without opening anything (see above); the
    // panel's visibility stays as it is.
    void refresh();
    // Opens the place of the problem in line row of the list.
    void openProblem(int row);
    // Ends a running check; the list stays as it was.
    void stop();
    bool isChecking() const { return m_run != nullptr; }

    QTableWidget *list() const { return m_list; }
    const ProjectProblems &problems() const { return m_problems; }
    QCheckBox *hideNotesOption() const { return m_hideNotes; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *stopButton() const { return m_stop; }
    QProgressBar *progress() const { return m_progress; }
    // "Ошибок: N, замечаний: M", or why there is nothing to check.
    QLabel *summary() const { return m_summary; }

signals:
    // The command's run has shown the panel and begins to check.
    void checkStarted();
    // After every run of the check: the command's, a rerun or "Обновить".
    void checkFinished();
    // A problem of a project row was activated: the project window should
    // show that row (grid is a Project::Grid; row is -1 for no row).
    void projectRowRequested(int grid, int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Run;

    QWidget *buildContents();
    void watchProject();
    void watchDocuments();
    void scheduleRerun();
    void rerunIfDue();
    bool hasProject() const;
    // Starts a check; failures says whether unreadable files are reported.
    void start(bool reportFailures);
    void runSlice();
    void endRun();
    void showProblems(const ProjectProblems &problems);
    void fill();
    void fillMessageLine(const QString &text);
    void applyNoteFilter();
    void updateSummary();
    bool openPin(const ProblemPlace &place);
    void showProjectRow(const ProblemPlace &place);

    DocumentManager &m_documents;
    const Project &m_project;
    QMainWindow *m_host;
    QLabel *m_summary;
    QCheckBox *m_hideNotes;
    QPushButton *m_refresh;
    QPushButton *m_stop;
    QProgressBar *m_progress;
    QTableWidget *m_list;
    QTimer *m_rerunTimer;
    QTimer *m_slices;
    std::unique_ptr<Run> m_run;
    std::vector<std::unique_ptr<Run>> m_ended; // runs ended during a slice of theirs
    bool m_inSlice = false;
    ProjectProblems m_problems;
    bool m_checked = false; // the check has run at least once
    bool m_stale = false;   // something changed while the panel was hidden
    bool m_placed = false;
};
