// The floor under `ezh-signals-cli export-btb`: read the project, its board
// library and every signal table of the project the way the export does,
// then write a file of a given size atomically. Nothing is exported.
//
//   ezh-read-baseline SETTINGS.ini PROJECT.prk OUT SIZE

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/doc/tablefiles.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        err << "usage: ezh-read-baseline SETTINGS.ini PROJECT.prk OUT SIZE" << Qt::endl;
        return 2;
    }
    AppSettings settings;
    BoardLibrary library;
    Project project;
    QString error;
    if (!AppSettings::loadPlainFile(args.at(1), &settings, &error)
        || !BoardLibrary::load(settings.boardLibraryFileName, &library, &error)
        || ProjectFile::read(args.at(2), &project, &error) != ProjectFile::ReadStatus::Ok) {
        err << error << Qt::endl;
        return 1;
    }
    int tables = 0;
    for (const Project::Grid grid : project.grids()) {
        for (const BoardRow &row : project.rows(grid)) {
            SignalTable table;
            const auto status = TableFiles::read(row.fileName, library, &table, &error);
            tables += status == SignalTableFile::ReadStatus::Ok ? 1 : 0;
        }
    }
    QByteArray bytes(args.at(4).toInt(), 'x');
    for (int i = 40; i < bytes.size(); i += 42) {
        bytes[i] = '\r';
        bytes[i + 1 < bytes.size() ? i + 1 : i] = '\n';
    }
    if (!LineFile::writeBytes(args.at(3), bytes, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    err << tables << " signal tables read, " << bytes.size() << " bytes written" << Qt::endl;
    return 0;
}
