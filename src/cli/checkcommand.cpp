#include "clicontext.h"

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
            .arg(path).arg(library.boardCount()).arg(connectors).arg(pins);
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
            .arg(path, table.boardName()).arg(table.connectorCount()).arg(table.TotalPinRows());
}

int usedRows(const QVector<BoardRow> &rows)
{
    int count = 0;
    for (const BoardRow &row : rows)
        count += row == BoardRow() ? 0 : 1;
    return count;
}

QString checkProject(const QString &path, bool *ok)
{
    Project project;
    QString error;
    *ok = ProjectFile::read(path, &project, &error) == ProjectFile::ReadStatus::Ok;
    if (!*ok)
        return error;
    // A project of kind 2 keeps its CAN boards in the first grid.
    const int first = usedRows(project.rows(Project::RackGrid));
    const int rack = project.projectKind() == Project::CanOnly ? 0 : first;
    const int can = project.projectKind() == Project::CanOnly ? first
            : project.hasCanGrid()                           ? usedRows(project.rows(Project::CanGrid))
                                                              : 0;
    return QStringLiteral("%1: project kind %2, %3 rack boards, %4 CAN boards")
            .arg(path).arg(project.projectKind()).arg(rack).arg(can);
}

} // namespace

int runCheck(CliContext &context, const QStringList &files)
{
    bool allOk = true;
    for (const QString &path : files) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        bool ok = false;
        QString line;
        if (suffix == QLatin1String("pl"))
            line = checkLibrary(path, &ok);
        else if (suffix == QLatin1String("st"))
            line = checkSignalTable(path, context.settings, &ok);
        else if (suffix == QLatin1String("prk"))
            line = checkProject(path, &ok);
        else
            line = QStringLiteral("%1: неизвестный тип файла (ожидались .pl, .st или .prk)").arg(path);
        (ok ? context.out : context.err) << line << Qt::endl;
        allOk = allOk && ok;
    }
    return allOk ? ExitDone : ExitFileError;
}
