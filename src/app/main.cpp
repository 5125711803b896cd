/*
 * Starts the window program, or gives its files to one that already runs with the same settings.
 * The display is checked on the raw arguments before QApplication exists, because creating that is
 * what aborts without a screen. After parsing, the files are offered to the running program; only
 * when it does not take them is a window made, which then listens for later starts and opens the
 * files itself.
 */
#include "app/runninginstance.h"
#include "core/common/qttranslation.h"
#include "ui/common/statusnote.h"
#include "ui/main/mainform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Without a display Qt aborts with a message about plugins; say plainly
// what is missing instead.
bool haveDisplay(int argc, char *argv[])
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    for (int i = 1; i < argc; ++i) {
        // The argument names a platform itself, such as offscreen, so no variable is needed.
        if (std::strcmp(argv[i], "-platform") == 0)
            return true;
    }
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" }) {
        const char *value = std::getenv(name);
        // A variable that is set but empty counts as missing.
        if (value && *value)
            return true;
    }
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

// Looks at the raw arguments, since the parser runs only after QApplication is made. One match
// anywhere is enough: "table.st --help" counts as well.
bool onlyAsksForUsage(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : { "-h", "--help", "--help-all", "-v", "--version" }) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Usage and version need no screen.
    if (!haveDisplay(argc, argv) && onlyAsksForUsage(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Asked again because the variable set just above makes a usage request pass this time.
    if (!haveDisplay(argc, argv)) {
        std::fputs("ezh-signals: дисплей не найден (не задана ни одна из переменных DISPLAY, "
                   "WAYLAND_DISPLAY, QT_QPA_PLATFORM).\nЗапустите программу из сеанса рабочего стола или под "
                   "xvfb-run на виртуальном экране.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ezh-signals"));
    QApplication::setApplicationName(QStringLiteral("ezh-signals"));
    QApplication::setApplicationVersion(QStringLiteral(EZH_VERSION));

    // Qt's own dialogs (file dialogs, message box buttons) speak Russian like
    // the rest of the program.
    installQtRussianTranslation(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Сигналы ЭЖ: таблицы сигналов контроллера ЭЖ.\n"
                           "Открывает каждый ФАЙЛ: .prk - как проект станка, любой другой - как таблицу\n"
                           "сигналов (.st). Пока программа открыта у того же пользователя с теми же\n"
                           "настройками, новый запуск с файлами передаёт их открытому окну и завершается."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settings(
            QStringLiteral("settings"),
            QStringLiteral("Брать настройки из этого INI-файла, а не из настроек пользователя. "
                           "\"PlataFileName\" в нём зашифрован, как в настройках окна (такой файл пишет "
                           "ezh-write-settings); в файле настроек ezh-signals-cli он не зашифрован."),
            QStringLiteral("ФАЙЛ"));
    parser.addOption(settings);
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"),
                                 QStringLiteral("Таблицы сигналов (.st) и проект (.prk), которые нужно открыть."),
                                 QStringLiteral("[ФАЙЛ...]"));
    // Ends the process itself after help, version or an unknown option, so the code below sees
    // only a valid command line.
    parser.process(app);

    // Relative names are taken from the folder of this start, also when the
    // files go to a program started elsewhere.
    QStringList files;
    for (const QString &argument : parser.positionalArguments())
        files << QFileInfo(argument).absoluteFilePath();

    // Gets the same settings value as the window below: starts with different settings files have
    // different socket names and do not take each other's files.
    RunningInstance instance(parser.value(settings));
    // A start without files has nothing to hand over and opens a window of its own.
    const RunningInstance::HandOver handOver =
            files.isEmpty() ? RunningInstance::HandOver::NotTaken : instance.handOver(files);
    if (handOver == RunningInstance::HandOver::Taken)
        return 0;

    MainForm window(parser.value(settings));
    window.show();
    // Connected before listen(), so no hand-over arrives without a receiver. Queued, because the
    // signal comes from inside the socket's read handler: the files open from the event loop after
    // that handler has returned.
    QObject::connect(
            &instance, &RunningInstance::filesReceived, &window,
            [&window](const QStringList &received) {
                window.comeToFront();
                window.openFiles(received);
            },
            Qt::QueuedConnection);
    instance.listen();
    window.openFiles(files);
    // Shown after the files were opened here, as the text says they were.
    if (handOver == RunningInstance::HandOver::OtherUser)
        StatusNote::show(&window,
                         QStringLiteral("Файлы не переданы открытой программе другого пользователя и открыты здесь."));
    return app.exec();
}
