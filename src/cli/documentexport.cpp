#include "documentexport.h"

#include "cliprompt.h"

#include "project/exportinputs.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "text/outputpath.h"
#include "word/exportsteps.h"
#include "word/wordexportcommand.h"

int runDocumentExport(CliContext &context, const QStringList &args, const DocumentExportKind &kind)
{
    if (args.size() != 2 || args.at(0).startsWith(QLatin1String("--")) || args.at(1).startsWith(QLatin1String("--"))) {
        context.err << kind.command << QStringLiteral(": нужны файл проекта и выходной файл") << Qt::endl
                    << QString::fromUtf8(kind.usage) << Qt::endl;
        return ExitUsage;
    }
    const QString projectPath = args.at(0);
    const QString outputPath = args.at(1);

    Project project;
    if (!readProjectFile(context, projectPath, &project))
        return ExitFileError;
    const QStringList inputs = exportInputFiles(project, context.settings);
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
    WordExportCommand command(project, documents, prompt);
    command.setInputFiles(inputs);
    if (!command.start()) {
        context.err << outputPath << ": документ не записан" << Qt::endl;
        return ExitFileError;
    }
    ExportSteps steps(nullptr, nullptr);
    const WordExport::Result result = kind.write(command, outputPath, &steps);
    for (const QString &problem : result.problems)
        context.err << problem << Qt::endl;
    if (result.status != WordExport::Result::Status::Saved) {
        context.err << result.error << Qt::endl;
        return ExitFileError;
    }
    return ExitDone;
}
