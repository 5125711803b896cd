#pragma once

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class AppSettings;
class ChangeMarks;
class ChangesPanel;
class DocumentComparison;
class DocumentManager;
class DocumentPrinter;
class TableDocument;
class ExportProgressBar;
class ProjectChanges;
class QAction;
class Project;
class QMainWindow;
class ExportController;
struct Change;

// The commands that compare: "Сравнить с файлом..." for the active
// document, "Сравнить проект с..." for the project, "Закрыть сравнение",
// and from the dock "Изменения" the printout and the PDF of the sheets
// that changed. One comparison is open at a time; a new one ends the one
// before. Comparing only reads: neither side is written, locked or changed.
class CompareCommands : public QObject
{
    Q_OBJECT

public:
    // The main window's actions this room carries out and keeps enabled.
    struct Actions
    {
        QAction *compareFile = nullptr;
        QAction *compareProject = nullptr;
        QAction *closeComparison = nullptr;
    };

    // Everything must outlive the room; the dock goes into host.
    CompareCommands(DocumentManager &documents, Project &project, const AppSettings &settings, ExportProgressBar *bar,
                    DocumentPrinter *printer, QMainWindow *host, const Actions &actions);
    ~CompareCommands() override;

    ChangesPanel *panel() const { return m_panel; }
    // The comparison of a document, nullptr when it is not compared.
    DocumentComparison *comparisonOf(const TableDocument *document) const;
    ProjectChanges *projectChanges() const { return m_projectChanges.get(); }
    // Writes the PDF of the changed sheets.
    ExportController *reprintExport() const { return m_reprintExport; }

    // Compares document with file (see DocumentComparison); a file that
    // cannot be read is reported and nothing changes. Returns whether the
    // comparison started.
    bool compareDocument(TableDocument *document, const QString &file);
    // Compares the project with a project file; as above.
    bool compareProjectWith(const QString &projectFile);

public slots:
    // "Сравнить с файлом...": asks what to compare the active document with.
    void compareActiveDocument();
    // "Сравнить проект с...": asks for the older project file.
    void compareProject();
    // "Закрыть сравнение": the tints go, the dock hides.
    void closeComparison();
    // Goes to the place of change index of the dock's list.
    void openChange(int index, bool heading);
    // "Печать изменённых листов", "Изменённые листы в PDF...".
    void printChangedSheets();
    void exportChangedSheets();
    // False while an export runs: the PDF waits for it.
    void setExportIdle(bool idle);

private:
    struct ReprintPlan;

    void endComparisons();
    void showTableChanges();
    void showProjectChanges();
    // Tints every open document that is a board of the project with the
    // project comparison's changes at that board, moves across boards
    // included; the documents that are boards no more lose their tints.
    void markProjectBoards();
    void unmarkProjectBoards();
    void updateActions();
    void openTableChange(const Change &change);
    void openProjectChange(const Change &change, bool heading);
    // The reprint set of the project comparison as it is now; false, after a
    // message, when there is none to print.
    bool takeReprintPlan();

    DocumentManager &m_documents;
    Project &m_project;
    const AppSettings &m_settings;
    DocumentPrinter *m_printer;
    Actions m_actions;
    ChangesPanel *m_panel;
    ExportController *m_reprintExport;
    std::shared_ptr<ReprintPlan> m_plan;
    // The document compared by "Сравнить с файлом...".
    std::map<const TableDocument *, std::unique_ptr<DocumentComparison>> m_tables;
    QPointer<TableDocument> m_tableDocument;
    std::unique_ptr<ProjectChanges> m_projectChanges;
    // The tints of the open boards of the compared project.
    struct BoardMarks
    {
        QPointer<TableDocument> document;
        std::shared_ptr<ChangeMarks> marks;
    };
    std::vector<BoardMarks> m_boardMarks;
    bool m_exportIdle = true;
};
