/*
 * Describes PDF to the shared export: the texts of the file question, the suffix and a factory
 * that makes a new PdfOutput for each target path.
 */
#include "pdfexportformat.h"

#include "pdfoutput.h"

namespace PdfExportFormat {

DocumentExportFormat format()
{
    DocumentExportFormat format;
    format.question = QStringLiteral("Куда сохранить документ PDF?");
    format.filter = QStringLiteral("Документ PDF (*.pdf)");
    format.suffix = QStringLiteral("pdf");
    format.makeOutput = [](const QString &targetPath) -> std::unique_ptr<DocumentOutput> {
        return std::make_unique<PdfOutput>(targetPath);
    };
    return format;
}

} // namespace PdfExportFormat
