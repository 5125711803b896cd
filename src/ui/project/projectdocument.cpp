#include "ui/project/projectdocument.h"

#include "core/project/boardrowsmodel.h"
#include "core/project/projectfile.h"
#include "core/text/backupfile.h"
#include "core/text/fileidentity.h"
#include "core/xlsx/xlsximportfiles.h"
#include "ui/common/dialogs.h"
#include "ui/common/documentlock.h"
#include "ui/common/filechangewatch.h"
#include "ui/common/fileguard.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUndoCommand>
#include <QUndoStack>

#include <memory>
#include <utility>

namespace {

const QString kUnnamedProject = QStringLiteral("NONAME");

} // namespace

// One edit of the project: what the grids and the machine name were before
// it and after it. The edit itself has been made when the step is pushed.
class ProjectDocument::Step : public QUndoCommand
{
public:
    Step(ProjectDocument *document, Content before, Content after)
        : m_document(document),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

    void redo() override
    {
        if (!std::exchange(m_pushed, false))
            m_document->apply(m_after);
    }
    void undo() override { m_document->apply(m_before); }

private:
    ProjectDocument *m_document;
    Content m_before;
    Content m_after;
    bool m_pushed = true;
};

ProjectDocument::ProjectDocument(QObject *parent)
    : QObject(parent),
      m_project(new Project(this)),
      m_models{ new BoardRowsModel(m_project, Project::RackGrid, this),
                new BoardRowsModel(m_project, Project::CanGrid, this) },
      m_undo(new QUndoStack(this)),
      m_guard(new FileGuard(this))
{
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { emit modifiedChanged(isModified()); });
}

ProjectDocument::~ProjectDocument()
{
    // The steps refer to the document; they go before it is half destroyed.
    m_undo->clear();
}

QString ProjectDocument::fileName() const
{
    return m_project->projectFile();
}

bool ProjectDocument::isUnnamed() const
{
    return fileName().contains(kUnnamedProject);
}

bool ProjectDocument::isReadOnly() const
{
    return m_guard->isReadOnly();
}

bool ProjectDocument::isModified() const
{
    return m_replaced || !m_undo->isClean();
}

void ProjectDocument::setReplaced(bool replaced)
{
    const bool before = isModified();
    m_replaced = replaced;
    if (isModified() != before)
        emit modifiedChanged(isModified());
}

void ProjectDocument::restart()
{
    // Clearing the history makes it clean, which tells the change.
    m_undo->clear();
    setReplaced(false);
}

void ProjectDocument::startNew(Project::Kind kind, const SensorGroups &sensors, PanelKind panelKind)
{
    m_project->newProject(kind, sensors, panelKind);
    m_guard->release();
    m_guard->watch(QString());
    restart();
}

bool ProjectDocument::load(QWidget *dialogParent, const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    if (const QString problem = FileIdentity::notRegularFileProblem(fileName); !problem.isEmpty()) {
        Dialogs::error(dialogParent, problem);
        return false;
    }
    // An import that the command line did not end (killed, or the machine
    // went down) is ended before its tables are read.
    bool failed = false;
    if (const QString message = XlsxImport::recoverInterrupted(fileName, &failed); !message.isEmpty()) {
        if (failed)
            Dialogs::error(dialogParent, message);
        else
            Dialogs::message(dialogParent, message);
    }
    // The same project read again keeps its lock.
    if (m_guard->isLockFor(fileName))
        return read(dialogParent, fileName);
    std::unique_ptr<DocumentLock> lock = FileGuard::lockFile(dialogParent, fileName);
    if (!lock || !read(dialogParent, fileName))
        return false;
    m_guard->setLock(std::move(lock));
    return true;
}

bool ProjectDocument::read(QWidget *dialogParent, const QString &fileName)
{
    QString message;
    switch (ProjectFile::read(fileName, m_project, &message)) {
    case ProjectFile::ReadStatus::Missing:
        return false;
    case ProjectFile::ReadStatus::Failed:
        Dialogs::error(dialogParent, message);
        return false;
    case ProjectFile::ReadStatus::Ok:
        break;
    }
    m_guard->watch(fileName);
    restart();
    return true;
}

bool ProjectDocument::write(QWidget *dialogParent, const QString &target, const QString &machineName, bool keepBackups)
{
    const QString path = target.isEmpty() ? fileName() : target;
    const bool written = m_guard->saveTo(dialogParent, path, [&] {
        QString error;
        const auto writeProject = [&](QString *writeError) {
            return ProjectFile::write(path, m_project, machineName, writeError);
        };
        if (!BackupFile::writeKeeping(path, keepBackups, writeProject, &error)) {
            Dialogs::error(dialogParent, error);
            return false;
        }
        return true;
    });
    if (!written)
        return false;
    m_undo->setClean();
    setReplaced(false);
    return true;
}

void ProjectDocument::checkOnDisk(QWidget *dialogParent)
{
    FileChangeWatch *watch = m_guard->changeWatch();
    if (m_askingAboutDisk || !watch->changedOnDisk())
        return;
    QScopedValueRollback<bool> asking(m_askingAboutDisk, true);
    const QString file = watch->file();
    // "Нет" keeps the rows, which are then no longer what the file holds.
    if (!FileChangeWatch::askReread(dialogParent, file, isModified()) || !read(dialogParent, file))
        setReplaced(true);
    watch->acceptCurrent();
}

ProjectDocument::Content ProjectDocument::content() const
{
    return { { m_project->rows(Project::RackGrid), m_project->rows(Project::CanGrid) }, m_project->machineName() };
}

void ProjectDocument::apply(const Content &content)
{
    for (const Project::Grid grid : { Project::RackGrid, Project::CanGrid }) {
        const int row = m_models[grid]->replaceRows(content.rows[grid]);
        if (row >= 0)
            emit rowStepped(grid, row);
    }
    if (content.machineName != m_project->machineName()) {
        m_project->setMachineName(content.machineName);
        emit machineNameChanged(content.machineName);
    }
}

void ProjectDocument::record(const std::function<void()> &change)
{
    Content before = content();
    change();
    Content after = content();
    if (!(after == before))
        m_undo->push(new Step(this, std::move(before), std::move(after)));
}

bool ProjectDocument::setCell(Project::Grid grid, int row, int column, const QString &text)
{
    bool done = false;
    record([&] { done = m_models[grid]->setData(m_models[grid]->index(row, column), text); });
    return done;
}

int ProjectDocument::dropBoard(Project::Grid grid, const QString &boardName)
{
    int row = -1;
    record([&] { row = m_models[grid]->dropBoard(boardName); });
    return row;
}

bool ProjectDocument::removeRow(Project::Grid grid, int row)
{
    bool done = false;
    record([&] { done = m_models[grid]->deleteGridRow(row); });
    return done;
}

void ProjectDocument::setMachineName(const QString &name)
{
    record([&] { m_project->setMachineName(name); });
}

void ProjectDocument::relinkBoardFile(const QString &boardName, const QString &oldFile, const QString &newFile)
{
    record([&] { m_project->relinkBoardFile(boardName, oldFile, newFile); });
}
