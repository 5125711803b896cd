#include "documentexport.h"

#include "pdfoutput.h"
#include "word/wordexportcommand.h"

// With --changed-since OLD.prk: only the pages that changed (reprintpdfcommand.cpp).
int runReprintPdf(CliContext &context, const QStringList &args);

// The wiring documentation as PDF: the same document as export-doc, laid
// out on A4 pages. Needs the GUI application object (fonts), which main()
// makes for this command only.
int runExportPdf(CliContext &context, const QStringList &args)
{
    if (args.contains(QLatin1String("--changed-since")))
        return runReprintPdf(context, args);
    const DocumentExportKind kind{ "export-pdf", "Использование: ezh-signals-cli export-pdf ПРОЕКТ.prk ВЫХОД.pdf",
                                   [](WordExportCommand &command, const QString &output, ExportSteps *steps) {
                                       PdfOutput pdf(output);
                                       return command.run(output, steps, &pdf);
                                   } };
    return runDocumentExport(context, args, kind);
}
