#pragma once

#include "cli/cliboardlibrary.h"

#include "core/settings/appsettings.h"

#include <QStringList>
#include <QTextStream>

class Project;

// What every command of the batch tool shares: the settings, the board
// library they name (loaded once per run) and the streams. Messages go to
// standard error.
struct CliContext
{
    AppSettings settings;
    CliBoardLibrary library{ settings };
    QTextStream out{ stdout };
    QTextStream err{ stderr };
};

enum ExitCode { ExitDone = 0, ExitFileError = 1, ExitUsage = 2 };

// Prints message and the usage text to standard error; returns ExitUsage.
int usageError(CliContext &context, const QString &message);

// Ends an import into the project at path that a crash or a kill
// interrupted (XlsxImport::recoverInterrupted), saying on standard error
// what it did; false when the tables could not be brought back to one state.
bool recoverProjectImport(CliContext &context, const QString &path);

// Reads a project file for a command, after recoverProjectImport; false
// after a message on standard error naming the file.
bool readProjectFile(CliContext &context, const QString &path, Project *project);
