/*
 * Keeps a list of differences between an open document and a file, and tints the document's cells
 * from it. load() reads the file into m_base, and begin() then connects the document's signals,
 * installs the tint callback and runs the first comparison. Later edits restart a timer whose
 * timeout calls rerun(), which rereads the file if its time or size differs, compares, rebuilds
 * m_marks and announces the result. The document may be destroyed first, so m_document is tested
 * before it is used to compare or tint.
 */
#include "ui/diff/documentcomparison.h"

#include "ui/diff/changemarks.h"

#include "core/board/boardlibrary.h"
#include "core/diff/tablecomparison.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

#include <QFileInfo>
#include <QTimer>

DocumentComparison::DocumentComparison(DocumentManager &documents, TableDocument *document, const QString &baseFile,
                                       const BoardLibrary *library, QObject *parent)
    : QObject(parent),
      m_documents(documents),
      m_document(document),
      m_baseFile(baseFile),
      m_library(library)
{
    m_rerunTimer = new QTimer(this);
    m_rerunTimer->setSingleShot(true);
    m_rerunTimer->setInterval(kRerunDelayMs);
    connect(m_rerunTimer, &QTimer::timeout, this, &DocumentComparison::rerun);
    // A document being destroyed is no TableDocument any more: forget it
    // before anyone, this destructor included, would ask it anything.
    connect(document, &QObject::destroyed, this, [this] { m_document.clear(); });
}

// The installed callback holds this object, so it has to be taken back before the object goes. A
// comparison that never began has installed none and leaves the document's marks alone.
DocumentComparison::~DocumentComparison()
{
    if (m_document && m_begun)
        m_documents.setCellMarks(m_document, {});
}

bool DocumentComparison::start(QString *error)
{
    if (!load(error))
        return false;
    begin();
    return true;
}

// When the document is already gone this returns false without touching *error.
bool DocumentComparison::load(QString *error)
{
    return m_document && readBase(error);
}

// Does nothing unless load() has succeeded, so a caller that skips load() gets no tints and no
// updated() signal.
void DocumentComparison::begin()
{
    if (!m_document || !m_base)
        return;
    m_begun = true;
    const SignalTable *table = m_document->table();
    connect(table, &SignalTable::pinChanged, this, &DocumentComparison::scheduleRerun);
    connect(table, &SignalTable::baseAddressChanged, this, &DocumentComparison::scheduleRerun);
    connect(table, &SignalTable::structureChanged, this, &DocumentComparison::scheduleRerun);
    // A save may have changed the file compared with.
    connect(m_document, &TableDocument::modifiedChanged, this, &DocumentComparison::scheduleRerun);
    m_documents.setCellMarks(m_document, [this](int page, int row, int column) { return mark(page, row, column); });
    rerun();
}

// Members change only after a successful read. On failure the former table stays in use together
// with its old time and size, so the next rerun() still sees a difference and tries the file
// again.
bool DocumentComparison::readBase(QString *error)
{
    const QFileInfo info(m_baseFile);
    const BoardLibrary noLibrary;
    LibraryTableSource files(m_library ? *m_library : noLibrary);
    std::unique_ptr<SignalTable> base = files.read(m_baseFile, error);
    if (!base)
        return false;
    m_base = std::move(base);
    m_baseModified = info.lastModified();
    m_baseSize = info.size();
    return true;
}

// Starting a running timer restarts it: edits at 0, 100 and 200 ms give one run at about 500 ms,
// not three.
void DocumentComparison::scheduleRerun()
{
    m_rerunTimer->start();
}

void DocumentComparison::rerun()
{
    // A direct call also covers any run still waiting, which would otherwise repeat the same work.
    m_rerunTimer->stop();
    if (!m_document || !m_base)
        return;
    const QFileInfo info(m_baseFile);
    // Either difference is enough to reread. With both unchanged the table in memory is used
    // again, and m_problem keeps its value.
    if (info.lastModified() != m_baseModified || info.size() != m_baseSize) {
        QString error;
        m_problem = readBase(&error) ? QString() : error;
    }
    m_result = TableComparison::compareTables(*m_base, *m_document->table());
    // The order matters: marks are rebuilt before the cells are refreshed, and updated() comes
    // last so that listeners find the new result and marks together.
    markCells();
    m_documents.refreshCellMarks(m_document);
    emit updated();
}

// The output arguments are written only when the result is true. A change with a negative
// connector, pin or column belongs to no cell, for example one that concerns the whole table.
bool DocumentComparison::cellOf(const Change &change, int *page, int *row, int *column)
{
    const ChangePlace &place = change.kind == Change::Kind::Moved ? change.to : change.place;
    const int cellColumn = ChangeMarks::columnOf(change);
    if (place.connector < 0 || place.pin < 0 || cellColumn < 0)
        return false;
    *page = place.connector;
    *row = place.pin;
    *column = cellColumn;
    return true;
}

void DocumentComparison::markCells()
{
    m_marks.clear();
    for (const Change &change : std::as_const(m_result.changes)) {
        // The pin a signal left shows the move too.
        if (change.kind == Change::Kind::Moved)
            m_marks.add(change.to, change);
        m_marks.add(change.place, change);
    }
}

CellMark DocumentComparison::mark(int page, int row, int column) const
{
    return m_marks.mark(page, row, column);
}
