#pragma once

#include "common/userprompt.h"

class QWidget;

// The core's questions and messages, answered with the window's dialogs.
class WindowPrompt : public UserPrompt
{
public:
    explicit WindowPrompt(QWidget *parent) : m_parent(parent) {}

    bool askYesNo(const QString &question) override;
    void showMessage(const QString &message) override;

private:
    QWidget *m_parent;
};
