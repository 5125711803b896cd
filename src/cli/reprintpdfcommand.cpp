/*
 * Writes a PDF of only those sheets that differ between an old and a new project. Both projects
 * are read and compared through one table source, and the comparison yields the page set, the
 * sensor page and the text of the first page. These go into an output object that the ordinary
 * document export fills, so the export still runs over the new project as usual. The output path
 * is checked against the old project's files before the comparison starts.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"
#include "cli/documentexport.h"

#include "core/diff/projectcomparison.h"
#include "core/diff/reprintoutput.h"
#include "core/diff/reprintset.h"
#include "core/diff/tablesource.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "core/text/outputpath.h"
#include "pages/pdfoutput.h"
#include "pages/reprintpdf.h"

namespace {

const char kUsage[] = "Использование: ezh-signals-cli export-pdf ПРОЕКТ.prk ВЫХОД.pdf --changed-since СТАРЫЙ.prk";

} // namespace

int runReprintPdf(CliContext &context, const QStringList &args)
{
    QStringList files;
    QString oldFile;
    // The option takes the argument after it. As the last argument it has none and lands among the
    // files, where the check below refuses it: "new.prk out.pdf --changed-since" gives three files
    // and no old project.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--changed-since") && i + 1 < args.size())
            oldFile = args.at(++i);
        else
            files.append(args.at(i));
    }
    if (files.size() != 2 || oldFile.isEmpty()) {
        context.err << "export-pdf: нужны файл проекта, выходной файл и --changed-since СТАРЫЙ.prk" << Qt::endl
                    << QString::fromUtf8(kUsage) << Qt::endl;
        return ExitUsage;
    }
    Project before, after;
    if (!readProjectFile(context, oldFile, &before))
        return ExitFileError;
    // The old project and its tables are read too: the output is none of
    // them (the new project's files are checked by the export itself).
    const QStringList oldInputs = exportInputFiles(before, context.settings);
    QString error;
    // Done before the new project is read, so a PDF path that would overwrite the old project's
    // data stops the command early.
    if (!checkOutputPath(files.at(1), oldInputs, &error)) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    if (!readProjectFile(context, files.at(0), &after))
        return ExitFileError;
    const BoardLibrary *library = context.library.get(&error);
    if (!library) {
        context.err << error << Qt::endl;
        return ExitFileError;
    }
    LibraryTableSource tables(*library);
    // One source reads the tables of both sides, so both are interpreted with the same board
    // library.
    const Comparison comparison = ProjectComparison::compare(before, after, tables, tables);
    // Without every table the set of sheets to reprint is not known.
    if (comparison.hasUnreadable()) {
        // Other changes are left out here: only the messages that explain why no document is
        // written are of use.
        for (const Change &change : comparison.changes) {
            if (change.kind == Change::Kind::Unreadable)
                context.err << change.message << Qt::endl;
        }
        context.err << files.at(1) << ": документ не записан" << Qt::endl;
        return ExitFileError;
    }
    const QSet<int> pages = ReprintSet::pages(comparison);
    // Zero means that the sensor tables need no reprint; together with an empty page set it means
    // that nothing changed.
    const int sensorPage = ReprintSet::keepFrom(comparison);
    if (pages.isEmpty() && sensorPage == 0) {
        context.err << files.at(1) << ": изменённых листов нет, документ не записан" << Qt::endl;
        // Finding no changes is a success, though no file is written and the message goes to
        // standard error.
        return ExitDone;
    }
    const QStringList firstPage = ReprintSet::firstPage(comparison, oldFile, files.at(0));
    // The lambda captures by reference. That holds because the export is finished before this
    // function returns and its locals go away.
    const BookExportKind kind{ QStringLiteral("export-pdf"), QString::fromUtf8(kUsage),
                               [&](const QString &output) -> std::unique_ptr<BookOutput> {
                                   return std::make_unique<ReprintPdf>(output, firstPage, pages, sensorPage);
                               },
                               oldInputs };
    // What is left in files is the project and the output, in the order the plain export takes
    // them. The old inputs travel in the kind, so the export knows of them as well.
    return runDocumentExport(context, files, kind);
}

// Shares the name export-pdf with the full export; accepts tells the two apart by the arguments.
CliCommand reprintPdfCommand()
{
    CliCommand command;
    command.name = QStringLiteral("export-pdf");
    command.usage = QString::fromUtf8("  export-pdf ПРОЕКТ.prk ВЫХОД.pdf --changed-since СТАРЫЙ.prk\n"
                                      "      Только листы, которые изменились с версии СТАРЫЙ.prk (и таблицы\n"
                                      "      датчиков, если изменились датчики или название станка), теми же\n"
                                      "      страницами, что и в полном PDF, после первой страницы \"Лист\n"
                                      "      изменений\" с датой, обоими файлами проекта и списком изменений.\n"
                                      "      Если изменённых листов нет, файл не пишется.\n");
    command.needsGuiApplication = true;
    command.run = runReprintPdf;
    command.accepts = [](const QStringList &args) { return args.contains(QLatin1String("--changed-since")); };
    return command;
}
