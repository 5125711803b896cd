#pragma once

#include "core/common/userprompt.h"

#include <QTextStream>

// The batch tool's side of the questions and messages: every question gets
// the one answer given on the command line, every message becomes a line on
// standard error.
class CliPrompt : public UserPrompt
{
public:
    CliPrompt(QTextStream &err, bool answer)
        : m_err(err),
          m_answer(answer)
    {
    }

    bool askYesNo(const QString &) override { return m_answer; }
    void showMessage(const QString &message) override { m_err << message << Qt::endl; }

private:
    QTextStream &m_err;
    bool m_answer;
};
