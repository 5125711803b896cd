#pragma once

#include "core/common/userprompt.h"

#include <QStringList>

// Records the messages the core shows; answers every question with No.
class RecordingPrompt : public UserPrompt
{
public:
    QStringList messages;

    bool askYesNo(const QString &) override { return false; }
    void showMessage(const QString &message) override { messages << message; }
};
