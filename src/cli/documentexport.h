#pragma once

#include "clicontext.h"

#include "word/wordexport.h"

#include <QString>
#include <QStringList>

#include <functional>

class ExportSteps;
class WordExportCommand;

// What tells the batch tool's two exports of the wiring documentation
// apart: the command's name and usage line, and how the document is
// written once the command has started.
struct DocumentExportKind
{
    const char *command;
    const char *usage; // UTF-8
    std::function<WordExport::Result(WordExportCommand &command, const QString &output, ExportSteps *steps)> write;
};

// PROJECT.prk OUTPUT: reads the project, refuses an output that is one of
// the inputs or no regular file, opens every board's signal table and
// writes the document; messages go to standard error.
int runDocumentExport(CliContext &context, const QStringList &args, const DocumentExportKind &kind);
