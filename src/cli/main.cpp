#include "clicontext.h"

#include "settings/settingsstore.h"

#include <QCoreApplication>

namespace {

const char kUsage[] =
    "Usage: ezh-signals-cli [--settings FILE] COMMAND [ARGS]\n"
    "\n"
    "  check FILE...\n"
    "      Reads each board library (.pl), signal table (.st) or project (.prk)\n"
    "      file and prints one summary line per file, or FILE:LINE: message.\n"
    "  export-btb PROJECT.prk OUT.btb [--add] [--panel-kind N] [--on-existing yes|no]\n"
    "      The driver and bit table of the whole project.\n"
    "  export-doc PROJECT.prk OUT.docx\n"
    "      The wiring documentation of the whole project.\n"
    "\n"
    "Options\n"
    "  --settings FILE   read the four file paths from this INI file\n"
    "  -h, --help        usage\n"
    "  --version         version\n";

int usageError(CliContext &context, const QString &message)
{
    context.err << message << Qt::endl << kUsage;
    return ExitUsage;
}

} // namespace

int runExportBtb(CliContext &context, const QStringList &args);
int runExportDoc(CliContext &context, const QStringList &args);

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ezh-signals-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EZH_VERSION));
    CliContext context;
    QStringList args = app.arguments().mid(1);

    QString settingsFile;
    bool haveSettingsFile = false;
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            context.out << kUsage;
            return ExitDone;
        }
        if (option == QLatin1String("--version")) {
            context.out << "ezh-signals-cli " << EZH_VERSION << Qt::endl;
            return ExitDone;
        }
        if (option == QLatin1String("--settings") && !args.isEmpty()) {
            settingsFile = args.takeFirst();
            haveSettingsFile = true;
            continue;
        }
        return usageError(context, QStringLiteral("unknown option: ") + option);
    }
    if (args.isEmpty())
        return usageError(context, QStringLiteral("no command given"));

    if (haveSettingsFile) {
        QString error;
        if (!AppSettings::loadPlainFile(settingsFile, &context.settings, &error)) {
            context.err << error << Qt::endl;
            return ExitFileError;
        }
        context.settings.settingsFile = settingsFile;
    } else {
        context.settings.load(*SettingsStore::open(QString()));
    }

    const QString command = args.takeFirst();
    if (command == QLatin1String("check")) {
        if (args.isEmpty())
            return usageError(context, QStringLiteral("check: no file given"));
        return runCheck(context, args);
    }
    if (command == QLatin1String("export-btb"))
        return runExportBtb(context, args);
    if (command == QLatin1String("export-doc"))
        return runExportDoc(context, args);
    return usageError(context, QStringLiteral("unknown command: ") + command);
}
