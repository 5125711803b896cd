#pragma once

#include "cli/clicontext.h"

#include "core/document/documentexport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DocumentOutput;

// What tells the batch tool's exports of the wiring documentation apart:
// the command's name and usage line, and the output the document is
// written to.
struct DocumentExportKind
{
    QString command;
    QString usage;
    std::function<std::unique_ptr<DocumentOutput>(const QString &output)> makeOutput;
    // Files the run reads besides the project's own, which the output must
    // not be either.
    QStringList inputs;
};

// PROJECT.prk OUTPUT: reads the project, refuses an output that is one of
// the inputs or no regular file, opens every board's signal table and
// writes the document; messages go to standard error.
int runDocumentExport(CliContext &context, const QStringList &args, const DocumentExportKind &kind);
