// MainForm's undo and redo: one history per document, the active
// document's one in use.

#include "mainform.h"

#include "doc/mdichild.h"
#include "main/mainactions.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoGroup>
#include <QUndoStack>

// Keeps the undo and redo actions in step with the active document. The group holds the documents'
// stacks and only drives the enabled state; the commands themselves go to the active document's
// Undo() and Redo(). setupUndo() needs m_actions and m_mdiArea to exist, and must run before the
// first addUndoHistory().
void MainForm::setupUndo()
{
    m_undoGroup = new QUndoGroup(this);
    const MainActions &a = *m_actions;
    connect(a.EditUndoAction, &QAction::triggered, this, &MainForm::EditUndoActionExecute);
    connect(a.EditRedoAction, &QAction::triggered, this, &MainForm::EditRedoActionExecute);
    connect(m_undoGroup, &QUndoGroup::canUndoChanged, a.EditUndoAction, &QAction::setEnabled);
    connect(m_undoGroup, &QUndoGroup::canRedoChanged, a.EditRedoAction, &QAction::setEnabled);
    a.EditUndoAction->setEnabled(false);
    a.EditRedoAction->setEnabled(false);
    // The keys work whether or not the menu is open.
    addActions({ a.EditUndoAction, a.EditRedoAction });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainForm::followActiveUndoHistory);
}

void MainForm::addUndoHistory(MDIChild *document)
{
    m_undoGroup->addStack(document->undoStack());
    // Needed besides the activation signal, since showing the window can activate it before its
    // stack has joined the group.
    followActiveUndoHistory();
}

void MainForm::followActiveUndoHistory()
{
    MDIChild *document = activeDocument();
    // Without an active stack the group reports nothing to undo or redo, which disables both
    // actions.
    m_undoGroup->setActiveStack(document ? document->undoStack() : nullptr);
}

void MainForm::EditUndoActionExecute()
{
    if (MDIChild *document = activeDocument())
        document->Undo();
}

void MainForm::EditRedoActionExecute()
{
    if (MDIChild *document = activeDocument())
        document->Redo();
}
