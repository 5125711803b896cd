#pragma once

#include "ui/doc/documentwindow.h"
#include "ui/doc/tabledocument.h"

#include <QApplication>
#include <QList>

// The view of an open document, for the tests of the view itself: the
// rooms reach documents, and only the documents room their views.
inline DocumentWindow *viewOf(const TableDocument *document)
{
    if (!document)
        return nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *view = qobject_cast<DocumentWindow *>(widget);
        if (view && view->tableDocument() == document)
            return view;
    }
    return nullptr;
}

inline QList<DocumentWindow *> viewsOf(const QList<TableDocument *> &documents)
{
    QList<DocumentWindow *> views;
    for (const TableDocument *document : documents)
        views.append(viewOf(document));
    return views;
}

// Marks a document as its file: a test's setup leaves it unmodified.
inline void markUnmodified(DocumentWindow *view)
{
    view->tableDocument()->markSaved(view->tableDocument()->fileName());
}
