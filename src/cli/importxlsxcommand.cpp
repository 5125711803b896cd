/*
 * Brings edits made in an Excel workbook back into the signal tables of a project. The run only
 * builds a preview, which is printed to standard output; writing is a separate last step. Between
 * the two stand the checks that can end the command: refused cells, a dry run, or nothing changed.
 * The same table source serves the run and the writing, so it lives as long as the whole command.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"
#include "cli/projectrunner.h"

#include "core/diff/tablesource.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "core/xlsx/xlsximport.h"
#include "core/xlsx/xlsximportfiles.h"
#include "core/xlsx/xlsximportrun.h"

namespace {

const char kCommand[] = "import-xlsx";

} // namespace

int runImportXlsx(CliContext &context, const QStringList &args)
{
    // The option may stand anywhere among the arguments. The paths keep their order: project
    // first, workbook second.
    bool dryRun = false;
    QStringList files;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg.startsWith(QLatin1String("--")))
            return usageError(context, QStringLiteral("%1: неизвестный параметр: %2").arg(kCommand, arg));
        else
            files.append(arg);
    }
    if (files.size() != 2)
        return usageError(context, QStringLiteral("%1: нужны файл проекта и книга Excel").arg(kCommand));
    // References into the list, which is not changed from here on.
    const QString &projectFile = files.at(0);
    const QString &workbookFile = files.at(1);

    Project project;
    if (!readProjectFile(context, projectFile, &project))
        return ExitFileError;
    QString error;
    // The tables cannot be read without the board library, so its failure ends the command before
    // the workbook is opened.
    const BoardLibrary *library = context.library.get(&error);
    if (!library) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    LibraryTableSource tables(*library);
    XlsxImportRun run(project, tables);
    // The workbook is passed as the run's target although it is read, not written. The start
    // message is left empty, so a run that does not start adds no line of its own here.
    if (runProject(context, run, workbookFile, QString()) != ExitDone)
        return ExitFileError;
    // A reference into the run, which therefore has to outlive the writing below.
    const XlsxImportPreview &preview = run.preview();
    // Printed before the checks, so the user sees the changes and the refused cells even when
    // nothing gets written.
    for (const QString &line : XlsxImport::describe(preview))
        context.out << line << Qt::endl;
    // All or nothing: a table half taken from the workbook is worse than none.
    if (!preview.refusals.isEmpty()) {
        context.err << QStringLiteral("%1: не принято ячеек: %2; таблицы не изменены")
                               .arg(workbookFile)
                               .arg(preview.refusals.size())
                    << Qt::endl;
        return ExitFileError;
    }
    // Comes after the refusals on purpose: a dry run of a workbook with refused cells still
    // returns the error code, so a script can use it as a test.
    if (dryRun || !preview.hasChanges())
        return ExitDone;
    // The workbook joins the project's own input files, since it too was read by this command.
    const QStringList inputs = exportInputFiles(project, context.settings) << workbookFile;
    // Receives the preview instead of reading the workbook again, so what is written is what was
    // printed.
    if (!XlsxImport::writeChangedTables(preview, tables, projectFile, context.settings.keepBackups, inputs, &error)) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    return ExitDone;
}

CliCommand importXlsxCommand()
{
    CliCommand command;
    command.name = QStringLiteral("import-xlsx");
    command.usage = QString::fromUtf8("  import-xlsx [--dry-run] ПРОЕКТ.prk КНИГА.xlsx\n"
                                      "      Читает книгу Excel (лист на плату, как её пишет export-xlsx; после\n"
                                      "      правки в Excel или LibreOffice Calc) и печатает, что изменится: по\n"
                                      "      платам - сигналы, вторые тексты и комментарии контактов, затем\n"
                                      "      непринятые ячейки (лист, ячейка, причина: нет такого разъёма или\n"
                                      "      контакта, контакт указан дважды, постоянная цепь, \"@\", управляющий\n"
                                      "      символ или символ вне кодовой страницы 1251, текст длиннее 32767\n"
                                      "      знаков, формула без вычисленного значения, неизвестный лист, другой\n"
                                      "      тип платы); сигнал, который уже есть в проекте, показан под платой.\n"
                                      "      Книгу, которая распаковывается в слишком много данных, не читает. Без\n"
                                      "      --dry-run записывает изменённые таблицы .st (с .bak, под их\n"
                                      "      блокировкой): все или ни одной; импорт, прерванный сбоем или\n"
                                      "      kill, следующий запуск с этим проектом отменяет или доводит до\n"
                                      "      конца. Если хоть одна ячейка не принята, ничего не пишет и\n"
                                      "      возвращает 1.\n");
    command.run = runImportXlsx;
    return command;
}
