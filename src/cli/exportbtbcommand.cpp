/*
 * Writes the driver and bit table of a whole project from the command line. The arguments become
 * an options record first; then the project is read, given its panel kind and handed to a run
 * object, which runProject() drives to an exit code. The prompt and the document source serve that
 * one run, the prompt carrying the answer chosen in advance on the command line.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"
#include "cli/cliprompt.h"
#include "cli/projectrunner.h"

#include "core/btb/btbexportrun.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/project/projectkinds.h"

namespace {

const char kExportBtbUsage[] = "Использование: ezh-signals-cli export-btb ПРОЕКТ.prk ВЫХОД.btb [--add] [--panel-kind "
                               "N] [--on-existing yes|no]";

// The defaults are what a bare command with two paths gets: save rather than add, panel kind 0,
// and "no" to the questions about existing data.
struct ExportBtbOptions
{
    QString projectFile;
    QString outputFile;
    bool add = false;
    int panelKind = 0;
    bool onExisting = false;
};

// Options may stand anywhere after the command; exactly two paths remain.
bool parseOptions(QStringList args, ExportBtbOptions *options, QString *problem)
{
    // The list is this function's own copy and is consumed from the front, so an option with a
    // value takes the argument after it. A repeated option overwrites the earlier value. On false,
    // the options may be half filled.
    QStringList paths;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--add")) {
            options->add = true;
        } else if (arg == QLatin1String("--panel-kind")) {
            bool ok = false;
            // A missing value leaves ok false, just as text that is no number does, so the check
            // below refuses both along with numbers out of range.
            options->panelKind = args.isEmpty() ? -1 : args.takeFirst().toInt(&ok);
            if (!ok || options->panelKind < 0 || options->panelKind > ProjectKinds::kLastPanelKind) {
                *problem = QStringLiteral("--panel-kind: нужно число от 0 до 4");
                return false;
            }
        } else if (arg == QLatin1String("--on-existing")) {
            const QString answer = args.isEmpty() ? QString() : args.takeFirst();
            if (answer != QLatin1String("yes") && answer != QLatin1String("no")) {
                *problem = QStringLiteral("--on-existing: нужно yes или no");
                return false;
            }
            options->onExisting = answer == QLatin1String("yes");
        } else if (arg.startsWith(QLatin1String("--"))) {
            *problem = QStringLiteral("неизвестный параметр: ") + arg;
            return false;
        } else {
            paths.append(arg);
        }
    }
    // Whatever does not start with "--" was kept as a path, "-x" included, so a stray word shows
    // up here as a third path.
    if (paths.size() != 2) {
        *problem = QStringLiteral("нужны файл проекта и выходной файл");
        return false;
    }
    options->projectFile = paths.at(0);
    options->outputFile = paths.at(1);
    return true;
}

} // namespace

int runExportBtb(CliContext &context, const QStringList &args)
{
    ExportBtbOptions options;
    QString problem;
    if (!parseOptions(args, &options, &problem)) {
        context.err << "export-btb: " << problem << Qt::endl << QString::fromUtf8(kExportBtbUsage) << Qt::endl;
        return ExitUsage;
    }
    Project project;
    if (!readProjectFile(context, options.projectFile, &project))
        return ExitFileError;
    // Must follow the reading: the project file does not hold the panel kind, so the choice is put
    // on the loaded project. The cast stays in range because parseOptions() has refused other
    // numbers.
    project.setPanelKind(PanelKind(options.panelKind));

    // The prompt and the source are declared before the run that is given them, so they are
    // destroyed after it.
    CliPrompt prompt(context.err, options.onExisting);
    // The export is done with each board before it asks for the next.
    FileDocumentSource documents(context.library.getter(), FileDocumentSource::Keep::LastDocument);
    documents.reportTo(&prompt);
    // The export says everything itself, through the prompt.
    BtbExportRun command(project, documents, prompt, context.settings,
                         options.add ? BtbExportRun::Add : BtbExportRun::Save);
    return runProject(context, command, options.outputFile, QString());
}

CliCommand exportBtbCommand()
{
    CliCommand command;
    command.name = QStringLiteral("export-btb");
    command.usage =
            QString::fromUtf8("  export-btb ПРОЕКТ.prk ВЫХОД.btb [--add] [--panel-kind N] [--on-existing yes|no]\n"
                              "      Таблица драйверов и битов всего проекта, в точности как её пишет\n"
                              "      команда окна \"Cохранить в формате ЭЖ\" (с --add - как \"Добавить в .btb\").\n"
                              "      --panel-kind выбирает пульт оператора (от 0 до 4; файл проекта его не\n"
                              "      хранит; по умолчанию 0). --on-existing отвечает на все вопросы\n"
                              "      \" существует! Изменить параметры?\" (по умолчанию no). Прежний\n"
                              "      ВЫХОД.btb сохраняется как ВЫХОД.btb.bak (если в [Options] не задано\n"
                              "      KeepBackups=false).\n");
    command.run = runExportBtb;
    return command;
}
