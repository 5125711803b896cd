#pragma once

#include <QObject>
#include <QString>

class DocumentUndo;
class FileGuard;
class QUndoStack;
class SignalTable;

// One open signal table document, apart from any window that shows it: the
// table, its undo history, its file name and title, whether it is modified,
// and the lock and change watch of its file. The documents room keeps the
// list of them; a DocumentWindow is a view of one.
//
// Modified means that the undo history is not at the step the file holds,
// or that the content was replaced by one the file does not hold: every
// new content of the table (a rebuild for a board, a recovery copy) until
// markSaved says it is the file's, and a reread that failed or was
// declined. Every change goes through the history, so a document nobody
// changed is not modified, wherever the cursor has been.
class TableDocument : public QObject
{
    Q_OBJECT

public:
    // name is the title while the document has no file name: a "NONAME"
    // name, say, or a recovery copy's.
    explicit TableDocument(const QString &name = QString(), QObject *parent = nullptr);
    ~TableDocument() override;

    SignalTable *table() const { return m_table; }
    // Every change of the table's texts and base address, undoable.
    DocumentUndo *undo() const { return m_undo; }
    QUndoStack *undoStack() const;
    FileGuard *fileGuard() const { return m_guard; }

    QString fileName() const;
    QString boardName() const;
    // The file path, or the name the document was created with while it
    // has none.
    QString title() const;
    // Another program holds the file; it was opened read-only.
    bool isReadOnly() const;

    bool isModified() const;
    // The content is what fileName holds now: it was just read from the
    // file or written to it. The current step of the history becomes the
    // saved one, and the file name becomes fileName.
    void markSaved(const QString &fileName);
    // The content is no longer what the file holds, and no step of the
    // history leads back to it: modified until the next save.
    void markReplaced();

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString &title);

private:
    void followModified();

    SignalTable *m_table;
    DocumentUndo *m_undo;
    FileGuard *m_guard;
    QString m_name;
    bool m_replaced = false;
    bool m_modified = false;
};
