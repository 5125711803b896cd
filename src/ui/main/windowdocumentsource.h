#pragma once

#include "common/documentsource.h"

class MainForm;

// The window's answer to "which document belongs to this file": an open
// document window of exactly that name, or the file opened as a new window.
class WindowDocumentSource : public DocumentSource
{
public:
    explicit WindowDocumentSource(MainForm *form) : m_form(form) {}

    SignalTable *DocumentForFile(const QString &fileName) override;

private:
    MainForm *m_form;
};
