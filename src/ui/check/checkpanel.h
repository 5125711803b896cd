#pragma once

#include "check/projectproblem.h"

#include <QDockWidget>

class DocumentManager;
class ProjectController;
class QMainWindow;
class QTableWidget;

// The dock "Проверка проекта" at the bottom of the main window: the
// problems the project check found, one line each, with the board,
// connector and pin. Activating a line (double-click, Enter) opens the
// board's document at the pin, or, for a problem of a project row, shows
// the project window with that row selected. Hidden until the first check.
class CheckPanel : public QDockWidget
{
    Q_OBJECT

public:
    enum Column { ProblemColumn = 0, BoardColumn, ConnectorColumn, PinColumn, ColumnCount };

    // Docks itself at the bottom of host; documents and project must
    // outlive the panel.
    CheckPanel(DocumentManager &documents, ProjectController &project, QMainWindow *host);

    // Checks the project over the open documents (opening the
    // boards' files that are not open yet) and shows the result.
    void runCheck();
    // Opens the place of the problem in line row of the list.
    void openProblem(int row);

    QTableWidget *list() const { return m_list; }
    const ProjectProblems &problems() const { return m_problems; }

private:
    void fill();
    bool openPin(const ProblemPlace &place);
    void showProjectRow(const ProblemPlace &place);

    DocumentManager &m_documents;
    ProjectController &m_project;
    QTableWidget *m_list;
    ProjectProblems m_problems;
};
