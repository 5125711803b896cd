/*
 * Looks up a file's window through the form and returns its table, passing null on.
 */
#include "windowdocumentsource.h"

#include "doc/mdichild.h"
#include "main/mainform.h"

SignalTable *WindowDocumentSource::DocumentForFile(const QString &fileName)
{
    MDIChild *child = m_form->DocumentForFile(fileName);
    return child ? child->document() : nullptr;
}
