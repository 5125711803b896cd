/*
 * Describes the PDF export as a BookFormat value: the texts for the window and the command line,
 * and a factory for the output that writes the file.
 */
#include "pages/pdfformat.h"

#include "pages/pdfoutput.h"

BookFormat pdfFormat()
{
    BookFormat format;
    format.id = QStringLiteral("pdf");
    format.actionName = QStringLiteral("ActionExportToPdf");
    format.caption = QStringLiteral("Экспортировать в PDF");
    format.question = QStringLiteral("Куда сохранить документ PDF?");
    format.filter = QStringLiteral("Документ PDF (*.pdf)");
    format.suffix = QStringLiteral("pdf");
    format.commandLineHelp = QStringLiteral("      Та же документация файлом PDF из страниц A4, как её пишет команда\n"
                                            "      окна \"Экспортировать в PDF\". Дисплей не нужен.\n");
    // Fonts and their metrics need a QGuiApplication, even where no window is shown.
    format.needsGuiApplication = true;
    // Only constructs the output; the writer and the painter are set up later, in
    // PdfOutput::open().
    format.makeOutput = [](const QString &targetPath) -> std::unique_ptr<BookOutput> {
        return std::make_unique<PdfOutput>(targetPath);
    };
    return format;
}
