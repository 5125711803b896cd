// Project file (.prk): a project that was read is written, read again and
// must hold the same machine name, kind, board rows and sensors, and
// writing it again gives the same lines. A failed read changes nothing.

#include "fuzzsupport.h"

#include "core/project/project.h"
#include "core/project/projectfile.h"

namespace {

QString rowsText(const QVector<BoardRow> &rows)
{
    QStringList cells;
    for (const BoardRow &row : rows)
        cells << QStringLiteral("[%1|%2|%3]").arg(row.boardName, row.fileName, row.address);
    return cells.join(QString());
}

// Everything a project file holds, and the project file itself.
QString state(const Project &project)
{
    QString sensors;
    for (const SensorGroup &group : project.sensors())
        sensors += QStringLiteral("%1;%2;").arg(int(group.kind)).arg(group.count);
    return QStringList{ project.projectFile(),
                        project.machineName(),
                        QString::number(project.projectKind()),
                        rowsText(project.rows(Project::RackGrid)),
                        project.hasCanGrid() ? rowsText(project.rows(Project::CanGrid)) : QString(),
                        sensors }
            .join(QLatin1Char('\n'));
}

// A project that is not fresh, so that a failed read has something to keep.
void fillBefore(Project *project)
{
    project->newProject(
            Project::RackAndCan,
            SensorGroups{ { { SensorKind::Optical, 2 }, { SensorKind::Selsyn, 1 }, { SensorKind::None, 0 } } },
            PanelKind::Bosch);
    project->setMachineName(QStringLiteral("Станок до чтения"));
    project->setRows(Project::RackGrid, { { QStringLiteral("DI16"), QStringLiteral("a.st"), QStringLiteral("300") } });
    project->setRows(Project::CanGrid, { { QStringLiteral("DO8"), QStringLiteral("b.st"), QString() } });
    project->setProjectFile(QStringLiteral("before.prk"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The readers refuse a file holding a byte the code page does not
    // define; its text would not survive the trip back.
    if (FuzzSupport::hasUndefinedByte(data, size))
        return 0;
    const QString path = FuzzSupport::scratchPath(QStringLiteral("fuzz.prk"));
    FuzzSupport::writeFile(path, FuzzSupport::bytes(data, size));
    Project project;
    fillBefore(&project);
    const QString before = state(project);
    QString message;
    if (ProjectFile::read(path, &project, &message) != ProjectFile::ReadStatus::Ok) {
        FUZZ_CHECK(state(project) == before, message);
        FUZZ_CHECK(message.startsWith(path + QLatin1Char(':')), message);
        return 0;
    }
    FUZZ_CHECK(project.projectFile() == path, message);

    const QStringList written = ProjectFile::compose(project, project.machineName());
    const QString copy = FuzzSupport::scratchPath(QStringLiteral("again.prk"));
    QString error;
    FUZZ_CHECK(ProjectFile::write(copy, &project, project.machineName(), &error), error);
    Project again;
    FUZZ_CHECK(ProjectFile::read(copy, &again, &message) == ProjectFile::ReadStatus::Ok,
               message + QStringLiteral("\n") + written.join(QLatin1Char('\n')));
    FUZZ_CHECK(state(again) == state(project), state(again) + QStringLiteral("\n!=\n") + state(project));
    FUZZ_CHECK(ProjectFile::compose(again, again.machineName()) == written, written.join(QLatin1Char('\n')));
    return 0;
}
