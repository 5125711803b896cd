/*
 * Builds the table of the batch tool's commands on first use and answers from it: which command
 * runs a name with given arguments, whether a name needs the GUI application object, and what the
 * help says. The table is the only state and does not change once built. Its order is the order of
 * the help and also decides between entries of one name.
 */
#include "cli/clicommands.h"

#include "formats/bookformats.h"

namespace {

QVector<CliCommand> makeCommands()
{
    QVector<CliCommand> commands{ checkCommand(), exportBtbCommand() };
    // Export commands come from bookFormats(), so a format listed there gains its command and its
    // help paragraph with no change here.
    for (const BookFormat &format : bookFormats())
        commands.append(formatExportCommand(format));
    commands += QVector<CliCommand>{ reprintPdfCommand(), exportXlsxCommand(), diffCommand(), showCommand(),
                                     importXlsxCommand() };
    return commands;
}

const char kUsageHead[] = "Использование: ezh-signals-cli [--settings ФАЙЛ] КОМАНДА [АРГУМЕНТЫ]\n";

const char kUsageTail[] = "Параметры\n"
                          "  --settings ФАЙЛ   брать пути к четырём файлам из этого INI-файла, а не из\n"
                          "                    настроек пользователя. Разделы и ключи те же, что у\n"
                          "                    приложения; значение - остаток строки без пробелов по\n"
                          "                    краям, как написано (любой путь, который допускает\n"
                          "                    файловая система); строки, начинающиеся с \";\" или \"#\",\n"
                          "                    - комментарии; текст в UTF-8 или в кодовой странице 1251:\n"
                          "                      [TMainForm]\n"
                          "                      PlataFileName=...   (в этом файле не зашифрован)\n"
                          "                      PultTokarFileName=...\n"
                          "                      PultBoshFileName=...\n"
                          "                      SysFileName=...\n"
                          "                      [Options]\n"
                          "                      KeepBackups=false   (не сохранять .bak; по умолчанию true)\n"
                          "  -h, --help        эта справка\n"
                          "  --version         версия\n"
                          "\n"
                          "Код возврата: 0 - выполнено (предупреждения, например о плате, пропущенной\n"
                          "из-за отсутствия её файла, идут в стандартный поток ошибок); 1 - входной\n"
                          "файл не прочитан, выходной не записан или экспорту не осталось ни одной\n"
                          "платы (сообщение называет файл и, где есть, строку и причину); 2 - неверный\n"
                          "вызов.\n";

} // namespace

const QVector<CliCommand> &cliCommands()
{
    // Filled at the first call and constant afterwards, so findCliCommand() may hand out addresses
    // of its elements.
    static const QVector<CliCommand> commands = makeCommands();
    return commands;
}

const CliCommand *findCliCommand(const QString &name, const QStringList &args)
{
    // The first entry of this name without an accepts test. It is only a fallback: a variant that
    // accepts the arguments wins even if it stands later in the table.
    const CliCommand *plain = nullptr;
    for (const CliCommand &command : cliCommands()) {
        if (command.name != name)
            continue;
        if (!command.accepts)
            plain = plain ? plain : &command;
        else if (command.accepts(args))
            return &command;
    }
    // Still nullptr when the name is unknown, or when it has only variants and none accepts the
    // arguments.
    return plain;
}

bool needsGuiApplication(const QString &name)
{
    // The arguments play no part here, so one variant that needs the object is enough for the
    // whole name.
    for (const CliCommand &command : cliCommands()) {
        if (command.name == name && command.needsGuiApplication)
            return true;
    }
    return false;
}

QString cliUsage()
{
    // kUsageHead ends its own line, so the line break put before each paragraph leaves a blank
    // line after the head.
    QString usage = QString::fromUtf8(kUsageHead);
    for (const CliCommand &command : cliCommands())
        usage += QLatin1Char('\n') + command.usage;
    return usage + QLatin1Char('\n') + QString::fromUtf8(kUsageTail);
}

int usageError(CliContext &context, const QString &message)
{
    // The help follows the message on standard error, which keeps standard output free for a
    // command's results.
    context.err << message << Qt::endl << Qt::endl << cliUsage();
    return ExitUsage;
}
