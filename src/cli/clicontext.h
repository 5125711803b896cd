#pragma once

#include "settings/appsettings.h"

#include <QStringList>
#include <QTextStream>

// What every command of the batch tool shares: the settings and the
// streams. Messages go to standard error.
struct CliContext
{
    AppSettings settings;
    QTextStream out{stdout};
    QTextStream err{stderr};
};

enum ExitCode { ExitDone = 0, ExitFileError = 1, ExitUsage = 2 };

int runCheck(CliContext &context, const QStringList &files);
