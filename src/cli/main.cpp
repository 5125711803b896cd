#include "cli/clicommands.h"
#include "cli/clicontext.h"
#include "cli/utf8console.h"

#include "core/common/qttranslation.h"
#include "core/settings/settingsstore.h"

#include <QCoreApplication>

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Qt's own warnings (a file engine asked for an empty name, a missing
// plugin) mean nothing to the user of a batch tool: every failure that
// matters is reported by the tool itself, naming the file.
void dropQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Whether the command named on the command line draws pages, which needs
// fonts and so the GUI application object (see CliCommand).
bool commandNeedsGui(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0) {
            ++i;
            continue;
        }
        if (argv[i][0] != '-')
            return needsGuiApplication(QString::fromLocal8Bit(argv[i]));
    }
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    if (!commandNeedsGui(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Pages need no screen: the offscreen platform serves where no display is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropQtMessages);
    useUtf8Console();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ezh-signals-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EZH_VERSION));
    // Qt's own texts that reach a message (a file's error string) in Russian,
    // like everything else the tool prints.
    installQtRussianTranslation(*app);
    CliContext context;
    QStringList args = app->arguments().mid(1);

    QString settingsFile;
    bool haveSettingsFile = false;
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            context.out << cliUsage();
            return ExitDone;
        }
        if (option == QLatin1String("--version")) {
            context.out << "ezh-signals-cli " << EZH_VERSION << Qt::endl;
            return ExitDone;
        }
        if (option == QLatin1String("--settings")) {
            if (args.isEmpty())
                return usageError(context, QStringLiteral("--settings: не указан файл настроек"));
            settingsFile = args.takeFirst();
            haveSettingsFile = true;
            continue;
        }
        return usageError(context, QStringLiteral("неизвестный параметр: ") + option);
    }
    if (args.isEmpty())
        return usageError(context, QStringLiteral("не указана команда"));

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

    const QString name = args.takeFirst();
    const CliCommand *command = findCliCommand(name, args);
    if (!command)
        return usageError(context, QStringLiteral("неизвестная команда: ") + name);
    return command->run(context, args);
}
