#include "ui/doc/tabledocument.h"

#include "core/doc/signaltable.h"
#include "ui/common/fileguard.h"
#include "ui/doc/documentundo.h"

#include <QUndoStack>

TableDocument::TableDocument(const QString &name, QObject *parent)
    : QObject(parent),
      m_table(new SignalTable(this)),
      m_undo(new DocumentUndo(m_table, this)),
      m_guard(new FileGuard(this)),
      m_name(name)
{
    connect(m_undo->stack(), &QUndoStack::cleanChanged, this, &TableDocument::followModified);
    // Connected after the history's own restart. A content read from the
    // file is marked saved by its reader at once; any other (a rebuild for
    // another board, a recovery copy) is not the file's. A recovery copy
    // also brings its file name.
    connect(m_table, &SignalTable::structureChanged, this, [this] {
        markReplaced();
        emit titleChanged(title());
    });
}

TableDocument::~TableDocument() = default;

QUndoStack *TableDocument::undoStack() const
{
    return m_undo->stack();
}

QString TableDocument::fileName() const
{
    return m_table->fileName();
}

QString TableDocument::boardName() const
{
    return m_table->boardName();
}

QString TableDocument::title() const
{
    const QString file = fileName();
    return file.isEmpty() ? m_name : file;
}

bool TableDocument::isReadOnly() const
{
    return m_guard->isReadOnly();
}

bool TableDocument::isModified() const
{
    return m_replaced || !m_undo->stack()->isClean();
}

void TableDocument::markSaved(const QString &fileName)
{
    const bool renamed = fileName != m_table->fileName();
    m_table->setFileName(fileName);
    m_replaced = false;
    m_undo->stack()->setClean();
    followModified();
    if (renamed)
        emit titleChanged(title());
}

void TableDocument::markReplaced()
{
    m_replaced = true;
    followModified();
}

void TableDocument::followModified()
{
    const bool modified = isModified();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}
