/*
 * Turns the change signals of a signal table into steps on a QUndoStack and plays them back
 * through the table's setters. A signal goes to record, which adds it to the step opened by
 * beginStep or pushes a step of its own. Playback makes the table signal again, so replay raises
 * m_replaying and record ignores what arrives meanwhile. A structure change drops the open step
 * and clears the stack, since recorded connector and row numbers may no longer fit.
 */
#include "ui/doc/documentundo.h"

#include <QPointer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVector>

#include <utility>

// One step: the changes in the order they were made. Pushed after the
// changes were made, so its first redo does nothing.
class EditStep : public QUndoCommand
{
public:
    enum { TypingId = 1 };

    EditStep(DocumentUndo *owner, const QString &text, QObject *editor = nullptr)
        : QUndoCommand(text),
          m_owner(owner),
          m_editor(editor),
          m_mergeable(editor != nullptr)
    {
    }

    void add(const DocumentUndo::Change &change) { m_changes.append(change); }
    bool isEmpty() const { return m_changes.isEmpty(); }

    void undo() override
    {
        // Backwards, because one step may change a cell twice: after A to B and B to C, undoing in
        // recorded order would end at B instead of A.
        for (auto it = m_changes.crbegin(); it != m_changes.crend(); ++it)
            m_owner->replay(*it, false);
    }

    void redo() override
    {
        if (std::exchange(m_firstRedo, false))
            return;
        for (const DocumentUndo::Change &change : std::as_const(m_changes))
            m_owner->replay(change, true);
    }

    int id() const override { return m_mergeable ? TypingId : -1; }

    // Keys typed into the same, still open, editor of the same cell.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const EditStep *>(other);
        // QPointer turns null when the editor is destroyed, so a later editor at the same address
        // cannot join an old step. A step holding several changes stays on its own.
        if (!m_editor || m_editor != next->m_editor || m_changes.size() != 1 || next->m_changes.size() != 1)
            return false;
        DocumentUndo::Change &mine = m_changes.first();
        const DocumentUndo::Change &theirs = next->m_changes.first();
        if (mine.connector != theirs.connector || mine.row != theirs.row || mine.field != theirs.field)
            return false;
        // X1 to X12 and X12 to X123 become X1 to X123; deleting back to X1 makes the step
        // obsolete, and the stack drops it.
        mine.newText = theirs.newText;
        setObsolete(mine.oldText == mine.newText);
        return true;
    }

private:
    DocumentUndo *m_owner;
    QVector<DocumentUndo::Change> m_changes;
    QPointer<QObject> m_editor;
    bool m_mergeable;
    bool m_firstRedo = true;
};

namespace {

QString stepName(const DocumentUndo::Change &change)
{
    if (change.connector < 0)
        return QStringLiteral("базовый адрес");
    return change.field == SignalTable::PinField::Comment ? QStringLiteral("комментарий")
                                                          : QStringLiteral("текст ячейки");
}

} // namespace

DocumentUndo::DocumentUndo(SignalTable *table, QObject *parent)
    : QObject(parent),
      m_table(table),
      m_stack(new QUndoStack(this))
{
    connect(table, &SignalTable::pinTextEdited, this,
            [this](int connector, int row, SignalTable::PinField field, const QString &oldText,
                   const QString &newText) {
                Change change;
                change.connector = connector;
                change.row = row;
                change.field = field;
                change.oldText = oldText;
                change.newText = newText;
                // Comment changes pass no editor, so they never merge with one another.
                const bool typed = field != SignalTable::PinField::Comment && m_editorSource;
                record(change, typed ? m_editorSource(connector) : nullptr);
            });
    connect(table, &SignalTable::baseAddressEdited, this, [this](int oldValue, int newValue) {
        Change change;
        change.oldAddress = oldValue;
        change.newAddress = newValue;
        record(change, nullptr);
    });
    connect(table, &SignalTable::structureChanged, this, &DocumentUndo::restart);
    restart();
}

DocumentUndo::~DocumentUndo()
{
    delete m_open;
}

void DocumentUndo::beginStep(const QString &text)
{
    // Only the outermost call opens a step; the text of a nested call is dropped.
    if (m_depth++ == 0)
        m_open = new EditStep(this, text);
}

void DocumentUndo::endStep()
{
    // The depth is 0 here when restart dropped the step inside a Step scope; the scope's own
    // endStep must then do nothing.
    if (m_depth == 0 || --m_depth > 0)
        return;
    EditStep *command = std::exchange(m_open, nullptr);
    if (command->isEmpty())
        delete command;
    else
        m_stack->push(command);
}

void DocumentUndo::record(const Change &change, QObject *editor)
{
    if (m_replaying)
        return;
    if (m_open) {
        m_open->add(change);
        return;
    }
    auto *command = new EditStep(this, stepName(change), editor);
    command->add(change);
    m_stack->push(command);
}

void DocumentUndo::replay(const Change &change, bool forward)
{
    m_replaying = true;
    if (change.connector < 0) {
        m_table->setBaseAddress(forward ? change.newAddress : change.oldAddress);
    } else if (change.connector < m_table->connectorCount()
               && change.row < m_table->connector(change.connector).pinCount()) {
        // A connector or row the table does not have is skipped.
        m_table->setPinText(change.connector, change.row, change.field, forward ? change.newText : change.oldText);
    }
    m_replaying = false;
}

void DocumentUndo::restart()
{
    // The recorded rows may no longer exist.
    delete std::exchange(m_open, nullptr);
    m_depth = 0;
    m_stack->clear();
}
