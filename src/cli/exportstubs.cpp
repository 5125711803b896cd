#include "clicontext.h"

// Placeholders until the export commands land.
int runExportBtb(CliContext &context, const QStringList &)
{
    context.err << "export-btb: not available yet" << Qt::endl;
    return ExitUsage;
}

int runExportDoc(CliContext &context, const QStringList &)
{
    context.err << "export-doc: not available yet" << Qt::endl;
    return ExitUsage;
}
