#pragma once

#include "cli/clicontext.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct BookFormat;

// A command of the batch tool: its name, its paragraph of the help, whether
// it needs the GUI application object and what it runs. A new command is
// a function that describes it beside its code (like checkCommand()) and
// one entry in makeCommands() of clicommands.cpp.
struct CliCommand
{
    QString name;
    // The usage line(s), then the description, indented as in the help.
    QString usage;
    // Drawing pages needs fonts and so the GUI application object; every
    // other command stays free of any display.
    bool needsGuiApplication = false;
    std::function<int(CliContext &context, const QStringList &args)> run;
    // A variant of a command of the same name runs the arguments it
    // accepts; empty for the command itself.
    std::function<bool(const QStringList &args)> accepts;
};

// Every command, in the order of the help.
const QVector<CliCommand> &cliCommands();
// The command that runs name with these arguments, or nullptr.
const CliCommand *findCliCommand(const QString &name, const QStringList &args);
// Whether a command of this name needs the GUI application object.
bool needsGuiApplication(const QString &name);
// The help of --help and of a usage error.
QString cliUsage();

// The commands, each defined beside its code.
CliCommand checkCommand();
CliCommand exportBtbCommand();
// export-ID PROJECT.prk OUTPUT.SUFFIX for a document format.
CliCommand formatExportCommand(const BookFormat &format);
// export-pdf PROJECT.prk OUTPUT.pdf --changed-since OLD.prk
CliCommand reprintPdfCommand();
CliCommand exportXlsxCommand();
CliCommand diffCommand();
CliCommand showCommand();
CliCommand importXlsxCommand();
