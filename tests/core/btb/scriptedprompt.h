#pragma once

#include "core/common/userprompt.h"

#include <QStringList>

#include <deque>

// Answers questions from a script (then with the fallback answer) and keeps
// every question and message for the test to look at.
class ScriptedPrompt : public UserPrompt
{
public:
    explicit ScriptedPrompt(bool fallback = false)
        : m_fallback(fallback)
    {
    }

    void script(std::initializer_list<bool> answers) { m_answers.insert(m_answers.end(), answers); }

    bool askYesNo(const QString &question) override
    {
        questions.append(question);
        if (m_answers.empty())
            return m_fallback;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void showMessage(const QString &message) override { messages.append(message); }

    QStringList questions;
    QStringList messages;

private:
    bool m_fallback;
    std::deque<bool> m_answers;
};
