/*
 * Exercises the text format of project files from both sides: read into a Project, and compose or
 * write from one. Fixtures and hand-written line lists go in through ProjectFile::read, and the
 * tests compare the Project's getters, the returned status and the message text. The rules checked
 * throughout are that a refused load leaves the project as it was, and that a refused write
 * touches neither the target nor the project's file name. The tests share a fixture with a
 * temporary folder and helpers that write line lists and prepare a filled project.
 */
#include "../testfiles.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The address defaults to empty because CAN rows in these tests carry none. The text goes through
// fromUtf8 so that non-ASCII names would survive as well.
BoardRow row(const char *board, const char *file, const char *address = "")
{
    return BoardRow{ QString::fromUtf8(board), QString::fromUtf8(file), QString::fromUtf8(address) };
}

// Everything a load may change, for "nothing changed" checks.
struct ProjectState
{
    int kind;
    QString file, machine;
    QVector<BoardRow> rack, can;
    SensorGroups sensors;
    int location;

    // The members are values, so the snapshot stays as it was while the project changes later.
    explicit ProjectState(const Project &p)
        : kind(p.projectKind()),
          file(p.projectFile()),
          machine(p.machineName()),
          rack(p.rows(Project::RackGrid)),
          can(p.rows(Project::CanGrid)),
          sensors(p.sensors()),
          location(p.locationCode())
    {
    }
    // A field added to the snapshot has to be added here and to the constructor too, or a change
    // to it passes unnoticed.
    bool operator==(const ProjectState &o) const
    {
        return kind == o.kind && file == o.file && machine == o.machine && rack == o.rack && can == o.can
                && sensors == o.sensors && location == o.location;
    }
};

class ProjectFileTest : public testing::Test
{
protected:
    // Returns the full path, since the tests need it both for reading and for checking messages
    // that begin with it. The same name within one test gives the same path.
    QString write(const char *name, const QStringList &lines)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        TestFiles::writeLines(path, lines);
        return path;
    }

    // A project that a failed load must leave exactly as it is.
    void fillExisting(Project *project)
    {
        // newProject runs first and the setters follow, so the project ends up with distinct
        // values in its name, file and grids. A load that reset or half filled one of them would
        // then differ from the snapshot.
        project->newProject(Project::RackAndCan, { SensorGroup{ SensorKind::Vtm, 4 }, SensorGroup{}, SensorGroup{} },
                            PanelKind::Lathe);
        project->setProjectFile("keep.prk");
        project->setMachineName("Keep");
        project->setRows(Project::RackGrid, { row("DI-32", "keep.st", "300") });
        project->setRows(Project::CanGrid, { row("AXIS-4", "axis.st") });
    }

    // GoogleTest builds a new fixture object for each test, so each test gets its own folder,
    // which is removed when the fixture is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

// Each kind of project file reads into what it holds and writes back byte
// for byte, the machine name line included.
TEST_F(ProjectFileTest, ProjectFilesReadAndWriteBackByteForByte)
{
    // The rack-only case still expects one blank CAN row: its file has no second table, and the
    // row is what a fresh Project already holds.
    const struct
    {
        const char *fixture, *machine;
        int kind;
        QVector<BoardRow> rack, can;
        SensorGroups sensors;
    } cases[] = {
        { "rackandcan.prk",
          "Станок 1",
          Project::RackAndCan,
          { row("DI-32", "D:\\prj\\di32.st", "300"), row("DO-16", "D:\\prj\\do16.st", "310") },
          { row("AXIS-4", "D:\\prj\\axis4.st") },
          { SensorGroup{ SensorKind::Optical, 2 }, SensorGroup{ SensorKind::Selsyn, 1 }, SensorGroup{} } },
        { "rackonly.prk", "", Project::RackOnly, { BoardRow() }, { BoardRow() }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString fixture = TestFiles::dataPath("project/") + c.fixture;
        Project project;
        QString message;
        // ASSERT rather than EXPECT: after a failed read the checks below would only compare
        // leftovers. It ends the whole test, so later cases do not run.
        ASSERT_EQ(ProjectFile::read(fixture, &project, &message), ProjectFile::ReadStatus::Ok) << message.toStdString();
        EXPECT_EQ(project.machineName(), QString::fromUtf8(c.machine));
        EXPECT_EQ(project.projectKind(), c.kind);
        EXPECT_EQ(project.projectFile(), fixture);
        EXPECT_EQ(project.rows(Project::RackGrid), c.rack);
        EXPECT_EQ(project.rows(Project::CanGrid), c.can);
        EXPECT_EQ(project.sensors(), c.sensors);

        const QString out = m_dir.filePath("out.prk");
        QString error;
        // The machine name is an argument of its own, so the loaded one is passed back in to get
        // the fixture's first line again.
        ASSERT_TRUE(ProjectFile::write(out, &project, project.machineName(), &error)) << error.toStdString();
        // Comparing raw bytes makes line endings and text encoding part of the check, not just the
        // parsed values.
        EXPECT_EQ(TestFiles::readBytes(out), TestFiles::readBytes(fixture));
        // A successful write moves the project to the path written.
        EXPECT_EQ(project.projectFile(), out);
    }
}

TEST_F(ProjectFileTest, FreshRackOnlyProjectComposesTheLinesOfAnEmptyOne)
{
    Project fresh;
    fresh.newProject(Project::RackOnly, {}, PanelKind::None);
    EXPECT_EQ(ProjectFile::compose(fresh, QString()), QStringList({ "", "1", "2", "??", "0;0;0;0;0;0;" }));
}

TEST_F(ProjectFileTest, WriterTakesTheGivenMachineNameAndOwnFileWhenNoPath)
{
    Project project;
    project.newProject(Project::RackOnly, {}, PanelKind::None);
    project.setMachineName("committed");
    project.setProjectFile(m_dir.filePath("own.prk"));
    QString error;
    // An empty path falls back to the project's own file. "typed" reaches the file's first line,
    // while the project keeps "committed": writing does not store the given name in the project.
    ASSERT_TRUE(ProjectFile::write(QString(), &project, "typed", &error)) << error.toStdString();
    QStringList lines;
    ASSERT_TRUE(LineFile::readLines(m_dir.filePath("own.prk"), &lines, &error));
    EXPECT_EQ(lines.first(), "typed");
    EXPECT_EQ(project.machineName(), "committed");
}

TEST_F(ProjectFileTest, KindsOneAndTwoNeitherWriteNorReadCanRows)
{
    // Both kinds take their single table from RackGrid, CanOnly included, so the expected row is
    // the DI-32 one for each and AXIS-4 appears nowhere.
    for (Project::Kind kind : { Project::RackOnly, Project::CanOnly }) {
        SCOPED_TRACE(kind);
        Project project;
        project.newProject(kind, {}, PanelKind::None);
        project.setRows(Project::RackGrid, { row("DI-32", "a.st", "300") });
        project.setRows(Project::CanGrid, { row("AXIS-4", "c.st") });
        EXPECT_EQ(ProjectFile::compose(project, "M"),
                  QStringList({ "M", QString::number(kind), "2", "DI-32?a.st?300", "0;0;0;0;0;0;" }));

        // Loading such a file keeps whatever the CAN grid holds.
        Project loaded;
        loaded.setRows(Project::CanGrid, { row("ENC-2", "e.st") });
        QString message;
        const QString path = write("k.prk", ProjectFile::compose(project, "M"));
        ASSERT_EQ(ProjectFile::read(path, &loaded, &message), ProjectFile::ReadStatus::Ok);
        EXPECT_EQ(loaded.rows(Project::CanGrid), QVector<BoardRow>{ row("ENC-2", "e.st") });
        EXPECT_EQ(loaded.projectKind(), kind);
    }
}

TEST_F(ProjectFileTest, RowsAreCutAtTheFirstQuestionMarks)
{
    // The count 6 announces five rows. The text after the last cut is the address: "300" has no
    // mark and is all address, "DI-32?300" has one and leaves the file empty, and in
    // "DI-32?a.st?3?0" the third mark stays inside the address "3?0".
    const QString path =
            write("rows.prk",
                  { "M", "1", "6", "DI-32?a.st?300", "300", "DI-32?300", "DI-32?a.st?3?0", "?a.st?", "0;0;0;0;0;0;" });
    Project project;
    QString message;
    ASSERT_EQ(ProjectFile::read(path, &project, &message), ProjectFile::ReadStatus::Ok) << message.toStdString();
    EXPECT_EQ(project.rows(Project::RackGrid),
              QVector<BoardRow>({ row("DI-32", "a.st", "300"), row("", "", "300"), row("DI-32", "", "300"),
                                  row("DI-32", "a.st", "3?0"), row("", "a.st", "") }));
}

TEST_F(ProjectFileTest, SensorLineVariants)
{
    // None of the three groups is unused, so a kept group cannot be mistaken for one that was read
    // as zeros.
    const SensorGroups before{ SensorGroup{ SensorKind::Vtm, 4 }, SensorGroup{ SensorKind::Optical, 1 },
                               SensorGroup{ SensorKind::Selsyn, 3 } };
    struct Case
    {
        const char *name;
        QStringList tail; // lines after the rack grid
        SensorGroups expected;
    };
    // The line is read as kind and count pairs, each number ended by ";". In "1;2;3;" the second
    // group has kind 3 and no count, giving Selsyn with 0. In "1;2;3" the last number is not
    // ended, so that group is wholly unused. A negative count becomes 0 but the kind stays.
    const Case cases[] = {
        { "no sensor line keeps the sensors", {}, before },
        { "short line fills zeros",
          { "1;2;3;" },
          { SensorGroup{ SensorKind::Optical, 2 }, SensorGroup{ SensorKind::Selsyn, 0 }, SensorGroup{} } },
        { "a number without \";\" counts as missing",
          { "1;2;3" },
          { SensorGroup{ SensorKind::Optical, 2 }, SensorGroup{}, SensorGroup{} } },
        { "empty line is all zeros", { "" }, SensorGroups{} },
        { "a count below 0 is an unused group",
          { "1;-1;2;-999;3;2;" },
          { SensorGroup{ SensorKind::Optical, 0 }, SensorGroup{ SensorKind::Vtm, 0 },
            SensorGroup{ SensorKind::Selsyn, 2 } } },
        { "lines after the sensor line are ignored",
          { "1;1;2;2;3;3;", "rest" },
          { SensorGroup{ SensorKind::Optical, 1 }, SensorGroup{ SensorKind::Vtm, 2 },
            SensorGroup{ SensorKind::Selsyn, 3 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.setSensors(before);
        const QString path = write("s.prk", QStringList({ "M", "1", "2", "DI-32?a.st?300" }) + c.tail);
        QString message;
        ASSERT_EQ(ProjectFile::read(path, &project, &message), ProjectFile::ReadStatus::Ok) << message.toStdString();
        EXPECT_EQ(project.sensors(), c.expected);
    }
}

TEST_F(ProjectFileTest, MalformedFileLeavesTheProjectUntouched)
{
    struct Case
    {
        QStringList lines;
        int line;       // 1-based line the message names
        QString naming; // the bad value or what was missing
    };
    const Case cases[] = {
        { {}, 1, "название станка" },
        { { "M" }, 2, "тип проекта" },
        { { "M", "three", "2", "??", "0;0;0;0;0;0;" }, 2, "\"three\"" },
        { { "M", "1" }, 3, "число строк" },
        { { "M", "1", "2x", "??" }, 3, "\"2x\"" },
        { { "M", "1", "1", "0;0;0;0;0;0;" }, 3, "стоит 1" },
        { { "M", "1", "-4" }, 3, "стоит -4" },
        { { "M", "1", "4", "??", "??" }, 6, "строка 3 из 3" },
        { { "M", "3", "2", "??" }, 5, "второй таблицы" },
        { { "M", "3", "2", "??", "z", "??" }, 5, "\"z\"" },
        { { "M", "3", "2", "??", "1" }, 5, "стоит 1" },
        { { "M", "3", "2", "??", "3", "??" }, 7, "строка 2 из 2" },
        { { "M", "1", "2", "??", "1;x;0;0;0;0;" }, 5, "\"x\"" },
        { { "M", "1", "2", "??", "1;;0;0;0;0;" }, 5, "количество группы датчиков 1" },
        // Counts beyond any machine are refused rather than believed.
        { { "M", "1", "2", "??", "1;2147483647;0;0;0;0;" }, 5, "стоит 2147483647" },
        { { "M", "1", "2", "??", "1;1;2;1000;0;0;" }, 5, "количество группы датчиков 2" },
        // Kinds the format does not define.
        { { "M", "0", "2", "??", "0;0;0;0;0;0;" }, 2, "стоит 0" },
        { { "M", "4", "2", "??", "2", "??", "0;0;0;0;0;0;" }, 2, "стоит 4" },
        { { "M", "-1", "2", "??" }, 2, "стоит -1" },
        { { "M", "1", "2147483647", "??" }, 3, "стоит 2147483647" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        Project project;
        fillExisting(&project);
        // Taken after fillExisting and before the read, so that it holds the filled state.
        const ProjectState before(project);
        int signalsSent = 0;
        // Connected only after fillExisting, so the signals its own setters may send are not
        // counted. A refused load must also stay silent, or listeners would refresh for nothing.
        QObject::connect(&project, &Project::projectReplaced, [&] { ++signalsSent; });
        QObject::connect(&project, &Project::rowsChanged, [&] { ++signalsSent; });

        const QString path = write("bad.prk", c.lines);
        QString message;
        EXPECT_EQ(ProjectFile::read(path, &project, &message), ProjectFile::ReadStatus::Failed);
        // The message opens with path, line number and a colon, as in "bad.prk:2: " after the
        // folder.
        EXPECT_TRUE(message.startsWith(QStringLiteral("%1:%2: ").arg(path).arg(c.line))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.naming)) << message.toStdString();
        EXPECT_TRUE(ProjectState(project) == before);
        EXPECT_EQ(signalsSent, 0);
    }
}

TEST_F(ProjectFileTest, MissingFileIsToldApartAndChangesNothing)
{
    Project project;
    fillExisting(&project);
    const ProjectState before(project);
    QString message;
    // A file that is not there gives Missing rather than Failed, so a caller can treat it
    // differently from a damaged one.
    EXPECT_EQ(ProjectFile::read(m_dir.filePath("none.prk"), &project, &message), ProjectFile::ReadStatus::Missing);
    EXPECT_TRUE(ProjectState(project) == before);
}

TEST_F(ProjectFileTest, LoadingTheSameKindKeepsTheLocation)
{
    Project project;
    // Going from CanOnly to the RackAndCan of fillExisting leaves location 7. The two ASSERTs
    // confirm kind and location before the load, so the later check is about a value that was
    // kept, not one that never was set.
    project.setProjectKind(Project::CanOnly);
    fillExisting(&project);
    ASSERT_EQ(project.projectKind(), Project::RackAndCan);
    ASSERT_EQ(project.locationCode(), 7);
    QString message;
    ASSERT_EQ(ProjectFile::read(TestFiles::dataPath("project/rackandcan.prk"), &project, &message),
              ProjectFile::ReadStatus::Ok);
    EXPECT_EQ(project.locationCode(), 7);
    EXPECT_EQ(project.panelKind(), PanelKind::Lathe); // the panel kind is not in the file
}

TEST_F(ProjectFileTest, FailedWriteChangesNothing)
{
    Project project;
    project.newProject(Project::RackAndCan, {}, PanelKind::None);
    const QString target = m_dir.filePath("p.prk");
    struct Case
    {
        const char *name;
        QString path, machine;
        QVector<BoardRow> can;
        QString naming;
    };
    // A "?" in a name would move the cuts on reading: "A?B" with "c.st" would come back as board
    // "A" and file "B". A line break in the machine name would push "2" onto the line of the kind.
    // Code page 1251 has the Cyrillic letters but not U+2713.
    const Case cases[] = {
        { "folder missing", m_dir.filePath("no/such/p.prk"), "M", { BoardRow() }, "no/such/p.prk" },
        { "question mark in a board name", target, "M", { row("A?B", "c.st") }, "строка 1 второй таблицы" },
        { "question mark in a file name", target, "M", { row("AXIS-4", "c?.st") }, "имени файла" },
        { "line break in the machine name", target, "M\r\n2", { BoardRow() }, "названии станка" },
        { "no place in code page 1251", target, QStringLiteral("Станок ✓"), { BoardRow() }, "U+2713" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        project.setRows(Project::CanGrid, c.can);
        QString error;
        EXPECT_FALSE(ProjectFile::write(c.path, &project, c.machine, &error));
        EXPECT_TRUE(error.contains(c.naming)) << error.toStdString();
        // The name a new project starts with is still there, so a failed write did not move the
        // project to the path it was given.
        EXPECT_EQ(project.projectFile(), "NONAMEPRJ.prk");
        // The target does not exist before the first case, and no case may create it, even in
        // part.
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(ProjectFileTest, FailedWriteKeepsTheOldFile)
{
    Project project;
    project.newProject(Project::RackOnly, {}, PanelKind::None);
    const QString path = write("old.prk", { "old", "1", "2", "??", "0;0;0;0;0;0;" });
    const QByteArray old = TestFiles::readBytes(path);
    QString error;
    // The path itself is writable and only the machine name cannot be encoded, so the failure must
    // come before the existing content is lost.
    EXPECT_FALSE(ProjectFile::write(path, &project, QStringLiteral("✓"), &error));
    EXPECT_EQ(TestFiles::readBytes(path), old);
}
