#pragma once

#include "core/doc/signaltable.h"

#include <QObject>
#include <QString>

#include <functional>

class EditStep;
class QUndoStack;

// The undo history of one document. It records every text and base
// address change the document reports, whoever made it, as a step of its
// QUndoStack; undo and redo put the values back through the same setters.
//
// A table whose content was replaced (read, rebuilt, recovered) starts a
// new history. Which step the file holds is the document's (TableDocument).
class DocumentUndo : public QObject
{
    Q_OBJECT

public:
    DocumentUndo(SignalTable *table, QObject *parent = nullptr);
    ~DocumentUndo() override;

    QUndoStack *stack() const { return m_stack; }

    // The in-place editor a text of this connector is being typed in, or
    // nullptr. What is typed reaches the cell key by key; the changes of one
    // cell typed in one editor become one step.
    using EditorSource = std::function<QObject *(int connector)>;
    void setEditorSource(EditorSource source) { m_editorSource = std::move(source); }

    // Every change until the matching endStep is one step called text
    // (nested steps join the outer one). A step that changed nothing leaves
    // no trace in the history.
    void beginStep(const QString &text);
    void endStep();

    // beginStep/endStep for a scope.
    class Step
    {
    public:
        Step(DocumentUndo *undo, const QString &text)
            : m_undo(undo)
        {
            m_undo->beginStep(text);
        }
        ~Step() { m_undo->endStep(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        DocumentUndo *m_undo;
    };

    // One recorded change: a pin text, or the base address when connector < 0.
    struct Change
    {
        int connector = -1;
        int row = -1;
        SignalTable::PinField field = SignalTable::PinField::Signal;
        QString oldText;
        QString newText;
        int oldAddress = 0;
        int newAddress = 0;
    };
    // Puts a change's before (undo) or after value back, unrecorded.
    void replay(const Change &change, bool forward);

private:
    void record(const Change &change, QObject *editor);
    void restart();

    SignalTable *m_table;
    QUndoStack *m_stack;
    EditorSource m_editorSource;
    EditStep *m_open = nullptr;
    int m_depth = 0;
    bool m_replaying = false;
};
