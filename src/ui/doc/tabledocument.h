#pragma once

#include <QObject>
#include <QString>

class DocumentUndo;
class FileGuard;
class QUndoStack;
class SignalTable;

// One open signal table document, apart from any window that shows it: the
// table, its undo history, and the lock and change watch of its file. The
// documents room keeps the list of them; a DocumentWindow is a view of one.
class TableDocument : public QObject
{
    Q_OBJECT

public:
    explicit TableDocument(QObject *parent = nullptr);
    ~TableDocument() override;

    SignalTable *table() const { return m_table; }
    // Every change of the table's texts and base address, undoable.
    DocumentUndo *undo() const { return m_undo; }
    QUndoStack *undoStack() const;
    FileGuard *fileGuard() const { return m_guard; }

    QString fileName() const;
    QString boardName() const;
    // Another program holds the file; it was opened read-only.
    bool isReadOnly() const;

private:
    SignalTable *m_table;
    DocumentUndo *m_undo;
    FileGuard *m_guard;
};
