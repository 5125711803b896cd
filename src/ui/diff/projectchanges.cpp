/*
 * Keeps a list of differences between the live project and an older project file. start() reads
 * the old file once and connects the project's signals; each rerun() then compares the two
 * projects, taking the old side's tables through the board library and the new side's through the
 * document manager. Changes in the project, the library or a watched document restart one timer,
 * so a burst of them ends in a single run. Every run also looks for documents not yet watched.
 */
#include "ui/diff/projectchanges.h"

#include "core/board/boardlibrary.h"
#include "core/diff/projectcomparison.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/documenttablesource.h"
#include "ui/doc/tabledocument.h"

#include <QTimer>

namespace {

// Turns a place into a row, or nullptr when there is none: a negative index, a CAN grid the
// project lacks, an index past the end, or a row equal to a default BoardRow, which counts as
// blank. With 5 rows, gridRow 4 is the last that can succeed. The pointer refers to an element of
// the row list, so use it at once and do not keep it across an edit of the project.
const BoardRow *rowAt(const Project &project, const ChangePlace &place)
{
    if (place.grid < 0 || place.gridRow < 0 || (place.grid == Project::CanGrid && !project.hasCanGrid()))
        return nullptr;
    const QVector<BoardRow> &rows = project.rows(Project::Grid(place.grid));
    if (place.gridRow >= rows.size() || rows.at(place.gridRow) == BoardRow())
        return nullptr;
    return &rows.at(place.gridRow);
}

} // namespace

// m_old starts as an empty project rather than null, so oldProjectFile() and oldRow() can be
// called before start() or after it failed.
ProjectChanges::ProjectChanges(DocumentManager &documents, const Project &project, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_project(project),
      m_old(std::make_unique<Project>())
{
    m_rerunTimer = new QTimer(this);
    m_rerunTimer->setSingleShot(true);
    m_rerunTimer->setInterval(kRerunDelayMs);
    connect(m_rerunTimer, &QTimer::timeout, this, &ProjectChanges::rerun);
}

ProjectChanges::~ProjectChanges() = default;

// The file is read into a separate project that replaces m_old only on success. error must not be
// null, since the message for a missing file is written through it.
bool ProjectChanges::start(const QString &oldProjectFile, QString *error)
{
    auto old = std::make_unique<Project>();
    const ProjectFile::ReadStatus status = ProjectFile::read(oldProjectFile, old.get(), error);
    if (status == ProjectFile::ReadStatus::Missing)
        *error = QStringLiteral("%1: файла нет").arg(oldProjectFile);
    if (status != ProjectFile::ReadStatus::Ok)
        return false;
    m_old = std::move(old);
    connect(&m_project, &Project::kindChanged, this, &ProjectChanges::scheduleRerun);
    connect(&m_project, &Project::rowsChanged, this, &ProjectChanges::scheduleRerun);
    connect(&m_project, &Project::rowChanged, this, &ProjectChanges::scheduleRerun);
    connect(&m_project, &Project::projectReplaced, this, &ProjectChanges::scheduleRerun);
    // A document that is added is only watched from here; a comparison follows once it changes.
    connect(&m_documents, &DocumentManager::documentAdded, this, &ProjectChanges::watchDocuments);
    connect(&m_documents, &DocumentManager::boardLibraryChanged, this, &ProjectChanges::scheduleRerun);
    rerun();
    return true;
}

QString ProjectChanges::oldProjectFile() const
{
    return m_old->projectFile();
}

void ProjectChanges::rerun()
{
    m_rerunTimer->stop();
    // Stands in when the manager has no library, and has to live as long as the table source that
    // is given it. The library is asked for on each run because it can be exchanged while this
    // object lives.
    const BoardLibrary noLibrary;
    const BoardLibrary *library = m_documents.boardLibrary();
    LibraryTableSource oldTables(library ? *library : noLibrary);
    DocumentTableSource newTables(m_documents);
    m_result = ProjectComparison::compare(*m_old, m_project, oldTables, newTables);
    watchDocuments();
    emit updated();
}

// Every open document may be a board of the project, now or after the
// next edit of its rows.
void ProjectChanges::watchDocuments()
{
    for (const TableDocument *open : m_documents.documents()) {
        const SignalTable *document = open->table();
        // This runs after every comparison and for each added document, so the same pair is met
        // many times. Qt::UniqueConnection keeps it to one connection, and it works only with a
        // member function as the slot, not with a lambda.
        connect(document, &SignalTable::pinChanged, this, &ProjectChanges::scheduleRerun, Qt::UniqueConnection);
        connect(document, &SignalTable::baseAddressChanged, this, &ProjectChanges::scheduleRerun, Qt::UniqueConnection);
        connect(document, &SignalTable::structureChanged, this, &ProjectChanges::scheduleRerun, Qt::UniqueConnection);
        // A closed document takes its unsaved edits with it, so the differences may change.
        connect(document, &QObject::destroyed, this, &ProjectChanges::scheduleRerun, Qt::UniqueConnection);
    }
}

void ProjectChanges::scheduleRerun()
{
    m_rerunTimer->start();
}

const BoardRow *ProjectChanges::oldRow(const ChangePlace &place) const
{
    return rowAt(*m_old, place);
}

const BoardRow *ProjectChanges::newRow(const ChangePlace &place) const
{
    return rowAt(m_project, place);
}
