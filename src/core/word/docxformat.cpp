/*
 * Describes the Word export as one BookFormat value: its menu action, dialog texts, file suffix,
 * command-line help and the factory for its output.
 */
#include "core/word/docxformat.h"

#include "core/word/docxpackage.h"

BookFormat docxFormat()
{
    BookFormat format;
    format.id = QStringLiteral("doc");
    format.actionName = QStringLiteral("ActionExportToWord");
    format.caption = QStringLiteral("Экспортировать в WORD");
    format.question = QStringLiteral("Куда сохранить документ Word?");
    format.filter = QStringLiteral("Документ Word (*.docx);;Все файлы (*)");
    format.suffix = QStringLiteral("docx");
    format.commandLineHelp = QStringLiteral("      Документация по подключению всего проекта, в точности как её пишет\n"
                                            "      команда окна \"Экспортировать в WORD\".\n");
    // Creates a new DocxPackage for each call; nothing is written until open() is called on it.
    format.makeOutput = [](const QString &targetPath) -> std::unique_ptr<BookOutput> {
        return std::make_unique<DocxPackage>(targetPath);
    };
    return format;
}
