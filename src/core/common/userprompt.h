#pragma once

#include <QString>

// How the core asks the user and tells the user things. The window answers
// with message boxes, the batch tool from its options and standard error,
// tests from a script.
class UserPrompt
{
public:
    virtual ~UserPrompt() = default;

    // A Yes/No confirmation; true for Yes.
    virtual bool askYesNo(const QString &question) = 0;
    // A message with an OK button (or a line on standard error).
    virtual void showMessage(const QString &message) = 0;
};
