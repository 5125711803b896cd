/*
 * Exports the project as a Word document: the shared runDocumentExport() does the work, and the
 * lambda passes no output object of its own to the command.
 */
#include "documentexport.h"

#include "word/wordexportcommand.h"

int runExportDoc(CliContext &context, const QStringList &args)
{
    const DocumentExportKind kind{ "export-doc", "Использование: ezh-signals-cli export-doc ПРОЕКТ.prk ВЫХОД.docx",
                                   [](WordExportCommand &command, const QString &output, ExportSteps *steps) {
                                       return command.run(output, steps);
                                   } };
    return runDocumentExport(context, args, kind);
}
