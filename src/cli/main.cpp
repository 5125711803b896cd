#include "clicontext.h"
#include "utf8console.h"

#include "common/qttranslation.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kUsage[] = "Использование: ezh-signals-cli [--settings ФАЙЛ] КОМАНДА [АРГУМЕНТЫ]\n"
                      "\n"
                      "  check [--strict] ФАЙЛ...\n"
                      "      Читает каждый файл: библиотеку плат (.pl), таблицу сигналов (.st) или\n"
                      "      проект (.prk) - и печатает по строке сводки на файл, а для файла,\n"
                      "      который не читается, строку \"ФАЙЛ:СТРОКА: сообщение\" о том, что там\n"
                      "      ожидалось. Таблица сигналов проверяется по библиотеке плат из\n"
                      "      настроек (она читается один раз за запуск). Для проекта выполняется\n"
                      "      и проверка проекта: по строке на проблему с её видом - \"ошибка\"\n"
                      "      (экспорт выйдет неверным или невозможным) или \"замечание\" (например,\n"
                      "      свободные контакты, одной строкой на разъём). Код возврата 1, если\n"
                      "      файл не прочитан или в проекте есть ошибка; с --strict и при замечаниях.\n"
                      "\n"
                      "  export-btb ПРОЕКТ.prk ВЫХОД.btb [--add] [--panel-kind N] [--on-existing yes|no]\n"
                      "      Таблица драйверов и битов всего проекта, в точности как её пишет\n"
                      "      команда окна \"Cохранить в формате ЭЖ\" (с --add - как \"Добавить в .btb\").\n"
                      "      --panel-kind выбирает пульт оператора (от 0 до 4; файл проекта его не\n"
                      "      хранит; по умолчанию 0). --on-existing отвечает на все вопросы\n"
                      "      \" существует! Изменить параметры?\" (по умолчанию no). Прежний\n"
                      "      ВЫХОД.btb сохраняется как ВЫХОД.btb.bak (если в [Options] не задано\n"
                      "      KeepBackups=false).\n"
                      "\n"
                      "  export-doc ПРОЕКТ.prk ВЫХОД.docx\n"
                      "      Документация по подключению всего проекта, в точности как её пишет\n"
                      "      команда окна \"Экспортировать в WORD\".\n"
                      "\n"
                      "  export-pdf ПРОЕКТ.prk ВЫХОД.pdf\n"
                      "      Та же документация файлом PDF из страниц A4, как её пишет команда\n"
                      "      окна \"Экспортировать в PDF\". Дисплей не нужен.\n"
                      "\n"
                      "  export-pdf ПРОЕКТ.prk ВЫХОД.pdf --changed-since СТАРЫЙ.prk\n"
                      "      Только листы, которые изменились с версии СТАРЫЙ.prk (и таблицы\n"
                      "      датчиков, если изменились датчики или название станка), теми же\n"
                      "      страницами, что и в полном PDF, после первой страницы \"Лист\n"
                      "      изменений\" с датой, обоими файлами проекта и списком изменений.\n"
                      "      Если изменённых листов нет, файл не пишется.\n"
                      "\n"
                      "  export-xlsx ПРОЕКТ.prk ВЫХОД.xlsx\n"
                      "  export-xlsx ТАБЛИЦА.st ВЫХОД.xlsx\n"
                      "      Весь проект книгой Excel, как её пишет команда окна \"Экспортировать\n"
                      "      в Excel...\": лист \"Проект\" для справки и по листу на плату в порядке\n"
                      "      обхода проекта (разъём, контакт, сигнал, второй текст, комментарий;\n"
                      "      серые ячейки только для чтения). Для таблицы сигналов - один её лист.\n"
                      "\n"
                      "  diff [--format text|json] СТАРЫЙ НОВЫЙ\n"
                      "      Что изменилось между двумя таблицами сигналов (.st) или двумя проектами\n"
                      "      (.prk): по платам, разъёмам и контактам (\"X1/3: IN1 → IN7\", \"добавлен\",\n"
                      "      \"удалён\", \"перенесён\" для сигнала, ушедшего на другой контакт), затем\n"
                      "      листы документации, которые нужно перепечатать, и записи .btb, которые\n"
                      "      изменятся. Таблица, которую не удалось прочитать, - строка отчёта\n"
                      "      \"не сравнивается: ФАЙЛ:СТРОКА: сообщение\". --format json - тот же\n"
                      "      результат для программ (формат описан в README). Код возврата как у\n"
                      "      diff(1): 0 - нет различий, 1 - есть различия, 2 - сравнить нечего (файл\n"
                      "      не прочитан, неверный вызов).\n"
                      "\n"
                      "  show ФАЙЛ.st\n"
                      "      Таблица сигналов текстом UTF-8, по строке на контакт (разъём, контакт,\n"
                      "      сигнал, второй текст, комментарий через табуляцию): для git diff через\n"
                      "      textconv (см. README).\n"
                      "\n"
                      "  import-xlsx [--dry-run] ПРОЕКТ.prk КНИГА.xlsx\n"
                      "      Читает книгу Excel (лист на плату, как её пишет export-xlsx; после\n"
                      "      правки в Excel или LibreOffice Calc) и печатает, что изменится: по\n"
                      "      платам - сигналы, вторые тексты и комментарии контактов, затем\n"
                      "      непринятые ячейки (лист, ячейка, причина: нет такого разъёма или\n"
                      "      контакта, контакт указан дважды, постоянная цепь, \"@\" или символ\n"
                      "      вне кодовой страницы 1251, неизвестный лист, другой тип платы). Без\n"
                      "      --dry-run записывает изменённые таблицы .st (с .bak, под их\n"
                      "      блокировкой). Если хоть одна ячейка не принята, ничего не пишет и\n"
                      "      возвращает 1.\n"
                      "\n"
                      "Параметры\n"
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

// Qt's own warnings (a file engine asked for an empty name, a missing
// plugin) mean nothing to the user of a batch tool: every failure that
// matters is reported by the tool itself, naming the file.
void dropQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Only export-pdf draws pages, which needs fonts and so the GUI application
// object; every other command stays free of any display.
bool drawsPages(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0) {
            ++i;
            continue;
        }
        if (argv[i][0] != '-')
            return std::strcmp(argv[i], "export-pdf") == 0;
    }
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    if (!drawsPages(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Pages need no screen: the offscreen platform serves where no display is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int usageError(CliContext &context, const QString &message)
{
    context.err << message << Qt::endl << Qt::endl << QString::fromUtf8(kUsage);
    return ExitUsage;
}

int runExportBtb(CliContext &context, const QStringList &args);
int runExportDoc(CliContext &context, const QStringList &args);
int runExportPdf(CliContext &context, const QStringList &args);
int runExportXlsx(CliContext &context, const QStringList &args);
int runImportXlsx(CliContext &context, const QStringList &args);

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
            context.out << QString::fromUtf8(kUsage);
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

    const QString command = args.takeFirst();
    if (command == QLatin1String("check"))
        return runCheck(context, args);
    if (command == QLatin1String("export-btb"))
        return runExportBtb(context, args);
    if (command == QLatin1String("export-doc"))
        return runExportDoc(context, args);
    if (command == QLatin1String("export-pdf"))
        return runExportPdf(context, args);
    if (command == QLatin1String("export-xlsx"))
        return runExportXlsx(context, args);
    if (command == QLatin1String("diff"))
        return runDiff(context, args);
    if (command == QLatin1String("show"))
        return runShow(context, args);
    if (command == QLatin1String("import-xlsx"))
        return runImportXlsx(context, args);
    return usageError(context, QStringLiteral("неизвестная команда: ") + command);
}
