#pragma once

#include "core/common/userprompt.h"

#include <optional>

class QWidget;

// The core's questions and messages, answered with the window's dialogs.
class WindowPrompt : public UserPrompt
{
public:
    // answerForAll: each question also offers "Да для всех" and "Нет для
    // всех", which answer the rest of the prompt's questions without asking.
    explicit WindowPrompt(QWidget *parent, bool answerForAll = false)
        : m_parent(parent),
          m_offersAnswerForAll(answerForAll)
    {
    }

    bool askYesNo(const QString &question) override;
    void showMessage(const QString &message) override;

private:
    QWidget *m_parent;
    bool m_offersAnswerForAll;
    std::optional<bool> m_answerForAll;
};
