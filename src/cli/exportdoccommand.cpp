#include "clicontext.h"
#include "clidocumentsource.h"
#include "cliprompt.h"

#include "common/exportinputs.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "text/outputpath.h"
#include "word/exportsteps.h"
#include "word/wordexportcommand.h"

namespace {

const char kExportDocUsage[] = "Использование: ezh-signals-cli export-doc ПРОЕКТ.prk ВЫХОД.docx";

} // namespace

int runExportDoc(CliContext &context, const QStringList &args)
{
    if (args.size() != 2 || args.at(0).startsWith(QLatin1String("--")) || args.at(1).startsWith(QLatin1String("--"))) {
        context.err << QStringLiteral("export-doc: нужны файл проекта и выходной файл") << Qt::endl
                    << QString::fromUtf8(kExportDocUsage) << Qt::endl;
        return ExitUsage;
    }
    const QString projectPath = args.at(0);
    const QString outputPath = args.at(1);

    Project project;
    QString message;
    switch (ProjectFile::read(projectPath, &project, &message)) {
    case ProjectFile::ReadStatus::Ok:
        break;
    case ProjectFile::ReadStatus::Missing:
        context.err << projectPath << ": файл проекта не найден" << Qt::endl;
        return ExitFileError;
    case ProjectFile::ReadStatus::Failed:
        context.err << message << Qt::endl;
        return ExitFileError;
    }

    const QStringList inputs = exportInputFiles(project, context.settings);
    if (!checkOutputPath(outputPath, inputs, &message)) {
        context.err << message << Qt::endl;
        return ExitFileError;
    }

    // The export asks no questions; its messages go to standard error.
    CliPrompt prompt(context.err, false);
    CliDocumentSource documents(context.library, prompt);
    WordExportCommand command(project, documents, prompt);
    command.setInputFiles(inputs);
    if (!command.start()) {
        context.err << outputPath << ": документ не записан" << Qt::endl;
        return ExitFileError;
    }
    ExportSteps steps(nullptr, nullptr);
    const WordExport::Result result = command.run(outputPath, &steps);
    for (const QString &problem : result.problems)
        context.err << problem << Qt::endl;
    if (result.status != WordExport::Result::Status::Saved) {
        context.err << result.error << Qt::endl;
        return ExitFileError;
    }
    return ExitDone;
}
