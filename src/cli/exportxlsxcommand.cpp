/*
 * Writes an Excel workbook from either a whole project or a single signal table; the kind of the
 * first path decides which. Both ways collect the files they read and check the output path
 * against them before anything is written. A project then goes through a run object and
 * runProject(), while a single table is loaded and written directly.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"

#include "cli/cliprompt.h"
#include "cli/projectrunner.h"

#include "core/common/filedocumentsource.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "core/text/filekind.h"
#include "core/text/outputpath.h"
#include "core/xlsx/xlsxexportrun.h"

namespace {

int exportProject(CliContext &context, const QString &projectPath, const QString &outputPath)
{
    Project project;
    if (!readProjectFile(context, projectPath, &project))
        return ExitFileError;
    // The list is used twice: for the check here, made before any board is read, and by the run
    // itself.
    const QStringList inputs = exportInputFiles(project, context.settings);
    QString error;
    if (!checkOutputPath(outputPath, inputs, &error)) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    // This command has no option for answering questions, so the prompt is given a fixed "no".
    CliPrompt prompt(context.err, false);
    FileDocumentSource documents(context.library.getter(), FileDocumentSource::Keep::LastDocument);
    documents.reportTo(&prompt);
    XlsxExportRun command(project, documents, prompt, inputs);
    return runProject(context, command, outputPath, outputPath + QStringLiteral(": книга не записана"));
}

int exportDocument(CliContext &context, const QString &tablePath, const QString &outputPath)
{
    // No project lists the inputs here, so they are the settings' own files and the table.
    const QStringList inputs = QStringList(context.settings.files()) << tablePath;
    QString error;
    if (!checkOutputPath(outputPath, inputs, &error)) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    CliPrompt prompt(context.err, false);
    FileDocumentSource documents(context.library.getter(), FileDocumentSource::Keep::LastDocument);
    documents.reportTo(&prompt);
    // The table belongs to the document source and is not freed here; the source has to live until
    // the workbook is written.
    const SignalTable *table = documents.documentForFile(tablePath);
    if (!table) {
        context.err << outputPath << ": книга не записана" << Qt::endl;
        return ExitFileError;
    }
    // On failure the error text is printed as it stands, while a table that could not be loaded
    // gets the line naming the output above.
    if (!XlsxExportRun::exportDocument(*table, outputPath, inputs, &error)) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    return ExitDone;
}

} // namespace

int runExportXlsx(CliContext &context, const QStringList &args)
{
    // There are no options, so an argument starting with "--" is refused rather than taken for a
    // file name.
    if (args.size() != 2 || args.at(0).startsWith(QLatin1String("--")) || args.at(1).startsWith(QLatin1String("--")))
        return usageError(context,
                          QStringLiteral("export-xlsx: нужны файл проекта (или таблицы сигналов) и "
                                         "выходной файл"));
    if (FileKinds::is(args.at(0), FileKind::Table))
        return exportDocument(context, args.at(0), args.at(1));
    return exportProject(context, args.at(0), args.at(1));
}

CliCommand exportXlsxCommand()
{
    CliCommand command;
    command.name = QStringLiteral("export-xlsx");
    command.usage = QString::fromUtf8("  export-xlsx ПРОЕКТ.prk ВЫХОД.xlsx\n"
                                      "  export-xlsx ТАБЛИЦА.st ВЫХОД.xlsx\n"
                                      "      Весь проект книгой Excel, как её пишет команда окна \"Экспортировать\n"
                                      "      в Excel...\": лист \"Проект\" для справки и по листу на плату в порядке\n"
                                      "      обхода проекта (разъём, контакт, сигнал, второй текст, комментарий;\n"
                                      "      серые ячейки только для чтения). Для таблицы сигналов - один её лист.\n");
    command.run = runExportXlsx;
    return command;
}
