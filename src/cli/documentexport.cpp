#include "cli/documentexport.h"

#include "cli/clicommands.h"
#include "cli/cliprompt.h"
#include "cli/projectrunner.h"

#include "core/book/bookexportrun.h"
#include "core/book/bookformat.h"
#include "core/book/booksink.h"
#include "core/project/exportinputs.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/text/outputpath.h"

int runDocumentExport(CliContext &context, const QStringList &args, const BookExportKind &kind)
{
    if (args.size() != 2 || args.at(0).startsWith(QLatin1String("--")) || args.at(1).startsWith(QLatin1String("--"))) {
        context.err << kind.command << QStringLiteral(": нужны файл проекта и выходной файл") << Qt::endl
                    << kind.usage << Qt::endl;
        return ExitUsage;
    }
    const QString projectPath = args.at(0);
    const QString outputPath = args.at(1);

    Project project;
    if (!readProjectFile(context, projectPath, &project))
        return ExitFileError;
    const QStringList inputs = exportInputFiles(project, context.settings) + kind.inputs;
    QString message;
    if (!checkOutputPath(outputPath, inputs, &message)) {
        context.err << message << Qt::endl;
        return ExitFileError;
    }

    // The export asks no questions; its messages go to standard error.
    CliPrompt prompt(context.err, false);
    // start() reads every table to check it and the walk reads each again,
    // while the packing thread is still busy with the board before: cheaper
    // than holding every table of a large project until the end.
    FileDocumentSource documents(context.library.getter(), FileDocumentSource::Keep::LastDocument);
    documents.reportTo(&prompt);
    BookFormat format;
    format.makeOutput = kind.makeOutput;
    BookExportRun command(project, documents, prompt, format);
    command.setInputFiles(inputs);
    return runProject(context, command, outputPath, outputPath + QStringLiteral(": документ не записан"));
}

CliCommand formatExportCommand(const BookFormat &format)
{
    const QString usageLine = QStringLiteral("export-%1 ПРОЕКТ.prk ВЫХОД.%2").arg(format.id, format.suffix);
    CliCommand command;
    command.name = QStringLiteral("export-") + format.id;
    command.usage = QStringLiteral("  ") + usageLine + QLatin1Char('\n') + format.commandLineHelp;
    command.needsGuiApplication = format.needsGuiApplication;
    const BookExportKind kind{
        command.name, QStringLiteral("Использование: ezh-signals-cli ") + usageLine, format.makeOutput, {}
    };
    command.run = [kind](CliContext &context, const QStringList &args) {
        return runDocumentExport(context, args, kind);
    };
    return command;
}
