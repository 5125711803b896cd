// ezh-close-timing: how long the window program takes to let go of its
// files and to end after a project-wide command opened every board of a
// large project.
//
//   ezh-close-timing PROJECT_DIR
//
// PROJECT_DIR is a project written by `ezh-generate project`. The program
// opens project.prk, opens the document of every board as a window,
// closes the main window and prints the wall times of opening the boards,
// of closing the main window (after which no lock file of the project's
// files may be left) and of taking it and its documents down, with the
// processor time of the last (the machine may be busy with other work).

#include "core/project/project.h"
#include "ui/doc/documentmanager.h"
#include "ui/main/mainform.h"
#include "ui/project/projectcontroller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

QStringList boardFiles(const Project &project)
{
    QStringList files;
    for (const Project::Grid grid : project.grids()) {
        for (const BoardRow &row : project.rows(grid)) {
            if (!row.fileName.isEmpty())
                files << row.fileName;
        }
    }
    return files;
}

int lockFilesLeft(const QString &folder)
{
    int count = 0;
    for (const QString &sub : { QString(), QStringLiteral("st") })
        count += QDir(QDir(folder).filePath(sub)).entryList({ QStringLiteral("*.lock") }, QDir::Files).size();
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2) {
        QTextStream(stderr) << "использование: ezh-close-timing ПАПКА_ПРОЕКТА (из ezh-generate project)\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir settingsFolder;
    auto window = std::make_unique<MainForm>(settingsFolder.filePath(QStringLiteral("settings.ini")));
    window->settings().boardLibraryFileName = QDir(folder).filePath(QStringLiteral("boards.pl"));
    window->show();
    ProjectController *controller = window->projectController();
    if (!window->documentManager()->loadBoardLibrary()
        || !controller->loadProject(QDir(folder).filePath(QStringLiteral("project.prk")))) {
        QTextStream(stderr) << folder << ": проект не открылся\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const QStringList files = boardFiles(*controller->project());
    for (const QString &file : files)
        window->documentManager()->documentForFile(file);
    QCoreApplication::processEvents();
    out << "opening " << files.size() << " boards: " << timer.elapsed() << " ms\n";

    // As the program ends after its last window closed: close, then the
    // main window's end.
    timer.restart();
    window->close();
    const qint64 closed = timer.elapsed();
    const int locksAfterClose = lockFilesLeft(folder);
    const std::clock_t cpuBefore = std::clock();
    window.reset();
    const qint64 gone = timer.elapsed();
    const long cpuMs = long((std::clock() - cpuBefore) * 1000 / CLOCKS_PER_SEC);
    out << "close(): " << closed << " ms, lock files left then: " << locksAfterClose << "\n";
    out << "until the window and its documents are gone: " << gone << " ms (processor " << cpuMs
        << " ms), lock files left: " << lockFilesLeft(folder) << "\n";
    return 0;
}
