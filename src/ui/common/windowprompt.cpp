#include "windowprompt.h"

#include "common/dialogs.h"

bool WindowPrompt::askYesNo(const QString &question)
{
    return Dialogs::askYesNo(m_parent, question);
}

void WindowPrompt::showMessage(const QString &message)
{
    Dialogs::message(m_parent, message);
}
