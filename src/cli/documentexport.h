#pragma once

#include "cli/clicontext.h"

#include "core/book/bookexport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BookOutput;

// What tells the batch tool's exports of the wiring bookation apart:
// the command's name and usage line, and the output the document is
// written to.
struct BookExportKind
{
    QString command;
    QString usage;
    std::function<std::unique_ptr<BookOutput>(const QString &output)> makeOutput;
    // Files the run reads besides the project's own, which the output must
    // not be either.
    QStringList inputs;
};

// PROJECT.prk OUTPUT: reads the project, refuses an output that is one of
// the inputs or no regular file, opens every board's signal table and
// writes the document; messages go to standard error.
int runDocumentExport(CliContext &context, const QStringList &args, const BookExportKind &kind);
