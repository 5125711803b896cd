/*
 * Puts questions to the user through Dialogs and keeps an answer given for all as long as the
 * prompt object lives.
 */
#include "ui/common/windowprompt.h"

#include "ui/common/dialogs.h"

bool WindowPrompt::askYesNo(const QString &question)
{
    if (!m_offersAnswerForAll)
        return Dialogs::askYesNo(m_parent, question);
    // Tests whether an answer is stored, not its value: a remembered "no" also ends the asking.
    if (m_answerForAll)
        return *m_answerForAll;
    switch (Dialogs::askYesNoForAll(m_parent, question)) {
    case QMessageBox::YesToAll:
        m_answerForAll = true;
        return true;
    case QMessageBox::NoToAll:
        m_answerForAll = false;
        return false;
    case QMessageBox::Yes:
        return true;
    default:
        return false;
    }
}

void WindowPrompt::showMessage(const QString &message)
{
    Dialogs::message(m_parent, message);
}
