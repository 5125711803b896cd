#include "ui/doc/tabledocument.h"

#include "core/doc/signaltable.h"
#include "ui/common/fileguard.h"
#include "ui/doc/documentundo.h"

TableDocument::TableDocument(QObject *parent)
    : QObject(parent),
      m_table(new SignalTable(this)),
      m_undo(new DocumentUndo(m_table, this)),
      m_guard(new FileGuard(this))
{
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

bool TableDocument::isReadOnly() const
{
    return m_guard->isReadOnly();
}
