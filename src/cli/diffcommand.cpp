/*
 * Runs the diff command: it parses the arguments, chooses a table or a project comparison by the
 * kind of the two files, and prints the result as text or JSON. Both ways fill one Comparison and
 * take the board library from the context. Without the library two tables cannot be compared at
 * all, while two projects still can.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"
#include "cli/diffreport.h"

#include "core/diff/changereport.h"
#include "core/diff/projectcomparison.h"
#include "core/diff/tablecomparison.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/text/filekind.h"

namespace {

// The exit status of diff(1): 0 the same, 1 different, 2 trouble.
enum DiffExit { DiffSame = 0, DiffDifferent = 1, DiffTrouble = 2 };

// Every table of a project whose board library cannot be had is a board
// that cannot be compared, with the library's reason.
class NoLibraryTables : public TableSource
{
public:
    explicit NoLibraryTables(const QString &reason)
        : m_reason(reason)
    {
    }

    // The file name is ignored, since a missing library stops every table alike. As with the other
    // table source, nullptr comes with the reason in *problem.
    std::unique_ptr<SignalTable> read(const QString &, QString *problem) override
    {
        *problem = m_reason;
        return nullptr;
    }

private:
    QString m_reason;
};

// Compares two table files; *result is set only when true is returned.
bool readTables(CliContext &context, const QString &oldFile, const QString &newFile, Comparison *result)
{
    QString error;
    const BoardLibrary *library = context.library.get(&error);
    if (!library) {
        context.err << error << Qt::endl;
        return false;
    }
    LibraryTableSource tables(*library);
    QString oldProblem, newProblem;
    // Both files are read before either result is tested, so one run reports the problems of both.
    const std::unique_ptr<SignalTable> before = tables.read(oldFile, &oldProblem);
    const std::unique_ptr<SignalTable> after = tables.read(newFile, &newProblem);
    for (const QString &problem : { oldProblem, newProblem }) {
        if (!problem.isEmpty())
            context.err << problem << Qt::endl;
    }
    // Success depends on the tables, not on the messages: a problem text that comes with a table
    // is printed but does not stop the comparison.
    if (!before || !after)
        return false;
    *result = TableComparison::compareTables(*before, *after);
    return true;
}

bool readProjects(CliContext &context, const QString &oldFile, const QString &newFile, Comparison *result)
{
    Project before, after;
    // Kept in a variable so that a bad old project does not end the function before the new one is
    // read and reported too. Testing oldRead first in the condition below would skip that second
    // read.
    const bool oldRead = readProjectFile(context, oldFile, &before);
    if (!readProjectFile(context, newFile, &after) || !oldRead)
        return false;
    QString error;
    const BoardLibrary *library = context.library.get(&error);
    if (!library) {
        // The projects' own fields still compare; every board says why it does not.
        context.err << error << Qt::endl;
        // One source serves both sides. The result is true, so the exit status then comes from the
        // comparison and not from DiffTrouble.
        NoLibraryTables tables(error);
        *result = ProjectComparison::compare(before, after, tables, tables);
        return true;
    }
    LibraryTableSource tables(*library);
    *result = ProjectComparison::compare(before, after, tables, tables);
    return true;
}

} // namespace

// Options and files may come in any order; the files keep theirs, the old one first. A usage error
// returns ExitUsage, which has the same value 2 as DiffTrouble.
int runDiff(CliContext &context, const QStringList &args)
{
    bool json = false;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--format")) {
            // Takes the value along with the option, so "--format json a.st b.st" leaves just the
            // two files. With nothing after it the format is an empty string, which the test below
            // rejects.
            const QString format = i + 1 < args.size() ? args.at(++i) : QString();
            if (format != QLatin1String("text") && format != QLatin1String("json"))
                return usageError(context, QStringLiteral("diff: --format: ожидалось text или json"));
            // If the option is repeated, the last value counts.
            json = format == QLatin1String("json");
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Only a double dash marks an option; an argument such as "-a.st" is taken as a file
            // name.
            return usageError(context, QStringLiteral("diff: неизвестный параметр: ") + arg);
        } else {
            files.append(arg);
        }
    }
    // Must precede the kind test, which indexes both files.
    if (files.size() != 2)
        return usageError(context, QStringLiteral("diff: нужны два файла, СТАРЫЙ и НОВЫЙ"));
    const FileKind kind = FileKinds::of(files[0]);
    // Once the kinds are known to be equal, testing the first is enough. A .st with a .prk fails
    // the first part, two files of some other kind fail the second.
    if (kind != FileKinds::of(files[1]) || (kind != FileKind::Table && kind != FileKind::Project))
        return usageError(context, QStringLiteral("diff: ожидались два файла .st или два файла .prk"));

    Comparison comparison;
    const bool compared = kind == FileKind::Table ? readTables(context, files[0], files[1], &comparison)
                                                  : readProjects(context, files[0], files[1], &comparison);
    if (!compared)
        return DiffTrouble;
    if (json)
        DiffReport::writeJson(comparison, files[0], files[1], context.out);
    else
        ChangeReport::writeText(comparison, context.out);
    return comparison.isSame() ? DiffSame : DiffDifferent;
}

CliCommand diffCommand()
{
    CliCommand command;
    command.name = QStringLiteral("diff");
    command.usage =
            QString::fromUtf8("  diff [--format text|json] СТАРЫЙ НОВЫЙ\n"
                              "      Что изменилось между двумя таблицами сигналов (.st) или двумя проектами\n"
                              "      (.prk): по платам, разъёмам и контактам (\"X1/3: IN1 → IN7\", \"добавлен\",\n"
                              "      \"удалён\", \"перенесён\" для сигнала, ушедшего на другой контакт), затем\n"
                              "      листы документации, которые нужно перепечатать, и записи .btb, которые\n"
                              "      изменятся. Таблица, которую не удалось прочитать, - строка отчёта\n"
                              "      \"не сравнивается: ФАЙЛ:СТРОКА: сообщение\". --format json - тот же\n"
                              "      результат для программ (формат описан в README). Код возврата как у\n"
                              "      diff(1): 0 - нет различий, 1 - есть различия, 2 - сравнить нечего (файл\n"
                              "      не прочитан, неверный вызов).\n");
    // accepts stays empty, which makes this the plain command of its name, and needsGuiApplication
    // keeps its default of false.
    command.run = runDiff;
    return command;
}
