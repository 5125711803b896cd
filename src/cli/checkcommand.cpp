#include "clicontext.h"
#include "clidocumentsource.h"
#include "cliprompt.h"

#include "check/projectcheck.h"

#include "board/boardlibrary.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"
#include "project/project.h"
#include "project/projectfile.h"

#include <QFileInfo>

namespace {

QString checkLibrary(const QString &path, bool *ok)
{
    BoardLibrary library;
    QString error;
    *ok = BoardLibrary::load(path, &library, &error);
    if (!*ok)
        return error;
    int connectors = 0, pins = 0;
    for (const Board &board : library.boards()) {
        connectors += board.connectorCount();
        for (const Connector &connector : board.connectors)
            pins += connector.pinCount();
    }
    return QStringLiteral("%1: %2 boards, %3 connectors, %4 pins")
            .arg(path, QString::number(library.boardCount()), QString::number(connectors),
                 QString::number(pins));
}

QString checkSignalTable(const QString &path, const AppSettings &settings, bool *ok)
{
    *ok = false;
    BoardLibrary library;
    QString error;
    if (!BoardLibrary::load(settings.plataFileName, &library, &error))
        return QStringLiteral("%1: библиотека плат не загружена: %2").arg(path, error);
    SignalTable table;
    const auto status = SignalTableFile::read(
            path, [&library](const QString &name) { return library.FindBoard(name); }, &table, &error);
    if (status == SignalTableFile::ReadStatus::BoardNotFound)
        return QStringLiteral("%1:1: %2").arg(path, error);
    if (status != SignalTableFile::ReadStatus::Ok)
        return error;
    *ok = true;
    return QStringLiteral("%1: board %2, %3 connectors, %4 pins")
            .arg(path, table.boardName(), QString::number(table.connectorCount()),
                 QString::number(table.TotalPinRows()));
}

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
    const int rack = project.projectKind() == Project::CanOnly ? 0 : first;
    const int can = project.projectKind() == Project::CanOnly ? first
            : project.hasCanGrid()                           ? usedRows(project.rows(Project::CanGrid))
                                                              : 0;
    return QStringLiteral("%1: project kind %2, %3 rack boards, %4 CAN boards")
            .arg(path, QString::number(project.projectKind()), QString::number(rack), QString::number(can));
}

// The summary line, then one line per problem of the project check over the
// project's documents, read with the board library of the settings.
bool checkProject(CliContext &context, const QString &path)
{
    Project project;
    QString error;
    if (ProjectFile::read(path, &project, &error) != ProjectFile::ReadStatus::Ok) {
        context.err << error << Qt::endl;
        return false;
    }
    context.out << projectSummary(project, path) << Qt::endl;

    // Without the library no board type and no document can be checked; a
    // check that skipped them would pass a project it has not looked at.
    BoardLibrary library;
    if (context.settings.plataFileName.isEmpty())
        error = QStringLiteral("не задан файл библиотеки плат (настройка \"PlataFileName\")");
    else if (!BoardLibrary::load(context.settings.plataFileName, &library, &error))
        error = QStringLiteral("библиотека плат не загружена: ") + error;
    if (!error.isEmpty()) {
        context.err << path << ": " << error << Qt::endl;
        return false;
    }
    CliPrompt prompt(context.err, false);
    CliDocumentSource documents(context.settings.plataFileName, prompt);
    const ProjectProblems problems = CheckProject(project, documents, library);
    for (const ProjectProblem &problem : problems)
        context.out << path << ": " << problem.message << Qt::endl;
    return problems.isEmpty();
}

} // namespace

int runCheck(CliContext &context, const QStringList &files)
{
    bool allOk = true;
    for (const QString &path : files) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("prk")) {
            allOk = checkProject(context, path) && allOk;
            continue;
        }
        bool ok = false;
        QString line;
        if (suffix == QLatin1String("pl"))
            line = checkLibrary(path, &ok);
        else if (suffix == QLatin1String("st"))
            line = checkSignalTable(path, context.settings, &ok);
        else
            line = QStringLiteral("%1: неизвестный тип файла (ожидались .pl, .st или .prk)").arg(path);
        (ok ? context.out : context.err) << line << Qt::endl;
        allOk = allOk && ok;
    }
    return allOk ? ExitDone : ExitFileError;
}
