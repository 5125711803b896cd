/*
 * Carries out the check command: sorts each file by kind, reads it, prints a summary or the
 * reading error, and folds the verdicts into one exit code. Signal tables and projects need the
 * board library held by the context, while a library file is checked on its own. Projects also go
 * through the project check, whose notes count as failure only under --strict. One bad file does
 * not keep the following ones from being checked.
 */
#include "cli/clicommands.h"
#include "cli/clicontext.h"
#include "cli/cliprompt.h"

#include "core/check/projectcheck.h"

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/text/filekind.h"

namespace {

// What the check of one file came to.
struct FileVerdict
{
    // Both flags can be set for one project, when it has an error and a note.
    bool failed = false;   // unreadable, or the project check found an error
    bool hasNotes = false; // the project check found notes
};

// Returns the line to print in either case; *ok tells whether it is the summary or the error. The
// file is loaded into a local library, so it does not replace the one that tables are checked
// against.
QString checkLibrary(const QString &path, bool *ok)
{
    BoardLibrary library;
    QString error;
    *ok = BoardLibrary::load(path, &library, &error);
    if (!*ok)
        return error;
    int connectors = 0, pins = 0;
    // Totals over the whole file: two boards with two connectors of 32 pins each give 2, 4 and
    // 128.
    for (const Board &board : library.boards()) {
        connectors += board.connectorCount();
        for (const Connector &connector : board.connectors)
            pins += connector.pinCount();
    }
    return QStringLiteral("%1: плат: %2, разъёмов: %3, контактов: %4")
            .arg(path, QString::number(library.boardCount()), QString::number(connectors), QString::number(pins));
}

// *ok stays false until the table has been read. A text left in error by a successful read is
// passed on as *warning; after a failed read it is the returned line instead, so it is not printed
// twice.
QString checkSignalTable(const QString &path, CliBoardLibrary &boards, bool *ok, QString *warning)
{
    *ok = false;
    QString error;
    // The path is put before the library's error so that the line shows which table could not be
    // checked.
    const BoardLibrary *library = boards.get(&error);
    if (!library)
        return QStringLiteral("%1: %2").arg(path, error);
    SignalTable table;
    if (TableFiles::read(path, *library, &table, &error) != SignalTableFile::ReadStatus::Ok)
        return error;
    *warning = error;
    *ok = true;
    return QStringLiteral("%1: плата %2, разъёмов: %3, контактов: %4")
            .arg(path, table.boardName(), QString::number(table.connectorCount()),
                 QString::number(table.totalPinRows()));
}

// Counts the rows that differ from a default BoardRow. Gaps do not end the count: used, empty,
// used gives 2.
int usedRows(const QVector<BoardRow> &rows)
{
    int count = 0;
    for (const BoardRow &row : rows)
        count += row == BoardRow() ? 0 : 1;
    return count;
}

QString projectSummary(const Project &project, const QString &path)
{
    // A project of kind 2 keeps its CAN boards in the first grid.
    const int first = usedRows(project.rows(Project::RackGrid));
    // With 5 used rows in the first grid, a CanOnly project gives rack 0 and CAN 5. Any other kind
    // gives rack 5, and for CAN the used rows of the second grid, or 0 if it has none.
    const int rack = project.projectKind() == Project::CanOnly ? 0 : first;
    const int can = project.projectKind() == Project::CanOnly ? first
            : project.hasCanGrid()                            ? usedRows(project.rows(Project::CanGrid))
                                                              : 0;
    return QStringLiteral("%1: проект типа %2, плат в стойке: %3, плат на шине CAN: %4")
            .arg(path, QString::number(project.projectKind()), QString::number(rack), QString::number(can));
}

// Whatever is not a Note reads as an error, the same split checkProjectFile uses for its verdict.
QString severityText(ProjectProblem::Severity severity)
{
    return severity == ProjectProblem::Note ? QStringLiteral("замечание") : QStringLiteral("ошибка");
}

// The summary line, then one line per problem of the project check over the
// project's documents, read with the board library of the settings.
FileVerdict checkProjectFile(CliContext &context, const QString &path)
{
    Project project;
    QString error;
    // Must come before the project is read; when it returns false, the file counts as failed and
    // is not read at all.
    if (!recoverProjectImport(context, path))
        return { true, false };
    if (ProjectFile::read(path, &project, &error) != ProjectFile::ReadStatus::Ok) {
        context.err << error << Qt::endl;
        return { true, false };
    }
    // Printed before the library is fetched, so a readable project shows its summary even if the
    // check then fails for want of a library.
    context.out << projectSummary(project, path) << Qt::endl;

    // Without the library no board type and no document can be checked; a
    // check that skipped them would pass a project it has not looked at.
    const BoardLibrary *library = context.library.get(&error);
    if (!library) {
        context.err << path << ": " << error << Qt::endl;
        return { true, false };
    }
    // Declared before documents, which is given its address, so that it is destroyed after it.
    CliPrompt prompt(context.err, false);
    FileDocumentSource documents(context.library.getter());
    documents.reportTo(&prompt);
    FileVerdict verdict;
    for (const ProjectProblem &problem : checkProject(project, documents, *library)) {
        // Problems go to the same stream as the summary, because they are results of the check and
        // not failures to read the file.
        context.out << path << ": " << severityText(problem.severity) << ": " << problem.message << Qt::endl;
        (problem.severity == ProjectProblem::Note ? verdict.hasNotes : verdict.failed) = true;
    }
    return verdict;
}

// A project prints its own lines and returns early. The other kinds come down to one line, printed
// at the end to out or err depending on ok; an unknown kind leaves ok false and so fails.
FileVerdict checkFile(CliContext &context, const QString &path)
{
    const FileKind kind = FileKinds::of(path);
    if (kind == FileKind::Project)
        return checkProjectFile(context, path);
    bool ok = false;
    QString line, warning;
    if (kind == FileKind::BoardLibrary)
        line = checkLibrary(path, &ok);
    else if (kind == FileKind::Table)
        line = checkSignalTable(path, context.library, &ok, &warning);
    else
        line = QStringLiteral("%1: неизвестный тип файла (ожидались .pl, .st или .prk)").arg(path);
    // A warning alone does not fail the file: the summary still follows on out.
    if (!warning.isEmpty())
        context.err << warning << Qt::endl;
    (ok ? context.out : context.err) << line << Qt::endl;
    // Notes exist only for projects, so --strict changes nothing for libraries and tables, not
    // even for a table read with a warning.
    return { !ok, false };
}

} // namespace

int runCheck(CliContext &context, const QStringList &args)
{
    bool strict = false;
    QStringList files;
    // All arguments are sorted before any file is read, so an unknown option stops the command
    // with nothing checked. --strict may also stand after the files, and it then holds for all of
    // them. An argument with a single dash is taken as a file name.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--strict"))
            strict = true;
        else if (arg.startsWith(QLatin1String("--")))
            return usageError(context, QStringLiteral("check: неизвестный параметр: ") + arg);
        else
            files.append(arg);
    }
    if (files.isEmpty())
        return usageError(context, QStringLiteral("check: не указан ни один файл"));

    bool failed = false;
    for (const QString &path : files) {
        const FileVerdict verdict = checkFile(context, path);
        // checkFile has already run at this point, so an earlier failure does not skip later
        // files: a broken table followed by a good library still prints the library's summary, and
        // the result is ExitFileError.
        failed = failed || verdict.failed || (strict && verdict.hasNotes);
    }
    return failed ? ExitFileError : ExitDone;
}

CliCommand checkCommand()
{
    CliCommand command;
    command.name = QStringLiteral("check");
    // Describes the options, output and exit code that the functions above produce, so a change
    // there needs one here.
    command.usage =
            QString::fromUtf8("  check [--strict] ФАЙЛ...\n"
                              "      Читает каждый файл: библиотеку плат (.pl), таблицу сигналов (.st) или\n"
                              "      проект (.prk) - и печатает по строке сводки на файл, а для файла,\n"
                              "      который не читается, строку \"ФАЙЛ:СТРОКА: сообщение\" о том, что там\n"
                              "      ожидалось. Таблица сигналов проверяется по библиотеке плат из\n"
                              "      настроек (она читается один раз за запуск). Для проекта выполняется\n"
                              "      и проверка проекта: по строке на проблему с её видом - \"ошибка\"\n"
                              "      (экспорт выйдет неверным или невозможным) или \"замечание\" (например,\n"
                              "      свободные контакты, одной строкой на разъём). Код возврата 1, если\n"
                              "      файл не прочитан или в проекте есть ошибка; с --strict и при замечаниях.\n");
    command.run = runCheck;
    return command;
}
