/*
 * Checks the project: its kind, its rack and CAN grids of board rows, the board walk, the
 * relinking of files and the reading of hex addresses. The kind decides which grids take part, and
 * the walk, the document keys and the composed file must all agree on that. Kinds 1 and 2 set the
 * project's location when they are chosen, while kind 3 lets the walk place each board by its
 * grid. A walk is a complete list or an empty one, and messages go to a prompt, which the tests
 * replace by a recording one.
 */
#include "common/recordingprompt.h"
#include "core/project/project.h"
#include "core/project/projectfile.h"

#include <gtest/gtest.h>

namespace {

BoardRow row(const char *board, const char *file, const char *address = "")
{
    return BoardRow{ QString::fromUtf8(board), QString::fromUtf8(file), QString::fromUtf8(address) };
}

// The walk as "file@code/name".
QStringList walk(const Project &project, RecordingPrompt *prompt)
{
    QStringList visited;
    // The walk is a finished list, so a row without a file name shows up here as an empty result,
    // not as a shorter one.
    for (const BoardPlacement &placement : project.boardWalk(prompt))
        visited << QStringLiteral("%1@%2/%3")
                           .arg(placement.fileName)
                           .arg(placement.locationCode)
                           .arg(placement.locationName);
    return visited;
}

} // namespace

TEST(ProjectTest, NewProjectIsEmptyAndExportsNothing)
{
    // The project is filled first, so the checks below show that newProject clears old rows and
    // names and does not merely start from defaults.
    Project project;
    project.setMachineName("old");
    project.setProjectFile("old.prk");
    project.setRows(Project::RackGrid, { row("DI-32", "a.st"), row("DO-16", "b.st") });
    const SensorGroups sensors{ SensorGroup{ SensorKind::Optical, 2 }, SensorGroup{ SensorKind::Selsyn, 1 },
                                SensorGroup{} };
    int replaced = 0;
    QObject::connect(&project, &Project::projectReplaced, [&] { ++replaced; });

    project.newProject(Project::RackAndCan, sensors, PanelKind::Bosch);

    EXPECT_EQ(project.projectFile(), "NONAMEPRJ.prk");
    EXPECT_TRUE(project.machineName().isEmpty());
    EXPECT_EQ(project.rows(Project::RackGrid), QVector<BoardRow>{ BoardRow() });
    EXPECT_EQ(project.rows(Project::CanGrid), QVector<BoardRow>{ BoardRow() });
    EXPECT_EQ(project.sensors(), sensors);
    EXPECT_EQ(project.panelKind(), PanelKind::Bosch);
    EXPECT_TRUE(project.hasCanGrid());
    EXPECT_EQ(replaced, 1);

    RecordingPrompt prompt;
    EXPECT_TRUE(project.boardWalk(&prompt).isEmpty());
    // Both grids hold one empty row, yet there is one message: the walk stops at the first row
    // without a file name. The text ends in a blank because that row's board name is empty too.
    EXPECT_EQ(prompt.messages, QStringList{ "Нет имени файла для платы " });
}

TEST(ProjectTest, KindsOneAndTwoFixTheLocationWhenSet)
{
    Project project;
    EXPECT_EQ(project.projectKind(), Project::NoKind);
    project.setProjectKind(Project::CanOnly);
    EXPECT_EQ(project.locationCode(), 7);
    EXPECT_EQ(project.locationName(), "CAN");
    project.setProjectKind(Project::RackOnly);
    EXPECT_EQ(project.locationCode(), 1);
    EXPECT_EQ(project.locationName(), "STOJK");
    // Kind 3 leaves the location to the walk, which places by grid.
    project.setProjectKind(Project::RackAndCan);
    // Kind 1 was set just before, so 1/STOJK is what it left behind and not a value of kind 3.
    EXPECT_EQ(project.locationCode(), 1);
    EXPECT_EQ(project.locationName(), "STOJK");
}

TEST(ProjectTest, SettingTheSameKindChangesNothing)
{
    Project project;
    project.setProjectKind(Project::RackAndCan);
    project.setRows(Project::RackGrid, { row("DI-32", "a.st") });
    project.setRows(Project::CanGrid, { row("AXIS-4", "c.st") });
    // The detour over kind 2 leaves 7/CAN as the location, and going back to kind 3 does not touch
    // it. The checks below can thus tell a kept location from one that was set anew.
    project.setProjectKind(Project::CanOnly);
    project.setProjectKind(Project::RackAndCan);
    RecordingPrompt prompt;
    // The walk leaves no state behind: the location stays what kind 2 set.
    EXPECT_EQ(walk(project, &prompt), QStringList({ "a.st@1/STOJK", "c.st@7/CAN" }));
    int changes = 0;
    QObject::connect(&project, &Project::kindChanged, [&] { ++changes; });

    // The same kind again returns without a signal, so listeners see real changes only.
    project.setProjectKind(Project::RackAndCan);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(project.locationCode(), 7);
    EXPECT_EQ(project.locationName(), "CAN");

    // A kind out of range is taken as it is, nothing else changes.
    project.setProjectKind(Project::Kind(5));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(project.projectKind(), 5);
    EXPECT_FALSE(project.hasCanGrid());
    EXPECT_EQ(project.locationCode(), 7);
    // Such a kind walks the rack grid and places its boards where the last
    // kind 1 or 2 put them.
    EXPECT_EQ(walk(project, &prompt), QStringList({ "a.st@7/CAN" }));
}

TEST(ProjectTest, IteratorWalksRackRowsThenCanRowsForKindThree)
{
    Project project;
    project.newProject(Project::RackAndCan, {}, PanelKind::None);
    project.setRows(Project::RackGrid, { row("DI-32", "di32.st", "300"), row("DO-16", "do16.st", "310") });
    project.setRows(Project::CanGrid, { row("AXIS-4", "axis4.st") });
    RecordingPrompt prompt;

    // The order is part of the result: all rack rows in grid order, then the CAN rows. The
    // location comes from the grid each row stands in, 1/STOJK for the rack and 7/CAN for the CAN
    // grid.
    EXPECT_EQ(walk(project, &prompt), QStringList({ "di32.st@1/STOJK", "do16.st@1/STOJK", "axis4.st@7/CAN" }));
    EXPECT_TRUE(prompt.messages.isEmpty());
    // Each walk is the whole list again.
    EXPECT_EQ(walk(project, &prompt).size(), 3);
}

TEST(ProjectTest, IteratorOfKindsOneAndTwoNeverVisitsTheCanGrid)
{
    for (Project::Kind kind : { Project::RackOnly, Project::CanOnly }) {
        SCOPED_TRACE(kind);
        Project project;
        project.newProject(kind, {}, PanelKind::None);
        project.setRows(Project::RackGrid, { row("DI-32", "di32.st"), row("DO-16", "do16.st") });
        // Rows left in the CAN grid, one of them without a file name.
        project.setRows(Project::CanGrid, { row("AXIS-4", "axis4.st"), row("AXIS-4", "") });
        RecordingPrompt prompt;
        // Kind 2 also walks the rack grid; only the location given to its boards differs.
        const QString where = kind == Project::RackOnly ? "1/STOJK" : "7/CAN";
        EXPECT_EQ(walk(project, &prompt), QStringList({ "di32.st@" + where, "do16.st@" + where }));
        EXPECT_TRUE(prompt.messages.isEmpty());
        EXPECT_EQ(project.documentKeys(), QStringList({ "di32.st=DI-32", "do16.st=DO-16" }));
    }
}

// One bad row discards the whole walk, including the good rows before it: in the first case
// di32.st is already passed when DO-16 stops it. The message names the board of that row. In the
// second case the rack grid is complete, and the last CAN row still empties the result.
TEST(ProjectTest, RowWithoutFileNameStopsTheRestart)
{
    struct Case
    {
        const char *name;
        QVector<BoardRow> rack, can;
        QString message;
    };
    const Case cases[] = {
        { "rack row",
          { row("DI-32", "di32.st"), row("DO-16", "", "310") },
          { row("AXIS-4", "axis4.st") },
          "Нет имени файла для платы DO-16" },
        { "CAN row",
          { row("DI-32", "di32.st") },
          { row("AXIS-4", "axis4.st"), row("ENC-2", "") },
          "Нет имени файла для платы ENC-2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.newProject(Project::RackAndCan, {}, PanelKind::None);
        project.setRows(Project::RackGrid, c.rack);
        project.setRows(Project::CanGrid, c.can);
        RecordingPrompt prompt;
        EXPECT_TRUE(project.boardWalk(&prompt).isEmpty());
        EXPECT_EQ(prompt.messages, QStringList{ c.message });
        // Without a prompt the walk still stops, silently.
        EXPECT_TRUE(project.boardWalk(nullptr).isEmpty());
    }
}

TEST(ProjectTest, AWalkTakenIsNotChangedByLaterEdits)
{
    Project project;
    project.newProject(Project::RackAndCan, {}, PanelKind::None);
    project.setRows(Project::RackGrid, { row("DI-32", "di32.st") });
    project.setRows(Project::CanGrid, { row("AXIS-4", "axis4.st") });
    RecordingPrompt prompt;
    // Each placement carries its own file name and location, so the list no longer depends on the
    // grids once it is taken.
    const BoardWalk taken = project.boardWalk(&prompt);
    // A rack row added during the export neither shows up nor turns the CAN
    // board into a rack board.
    project.setRows(Project::RackGrid, { row("DI-32", "di32.st"), row("DO-16", "do16.st") });
    // Guards the at(1) below, which needs two entries.
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken.at(1), (BoardPlacement{ "axis4.st", 7, "CAN" }));
    EXPECT_EQ(project.boardWalk(&prompt).size(), 3);
}

TEST(ProjectTest, RelinkChangesTheFirstExactMatchRackGridFirst)
{
    Project project;
    project.newProject(Project::RackAndCan, {}, PanelKind::None);
    // Board and file name are the same in three rows; the addresses 300 and 310 tell the two rack
    // rows apart, so the test can see which one was changed.
    project.setRows(Project::RackGrid, { row("DI-32", "a.st", "300"), row("DI-32", "a.st", "310") });
    project.setRows(Project::CanGrid, { row("DI-32", "a.st"), row("AXIS-4", "c.st") });
    QList<int> changedRows;
    QObject::connect(&project, &Project::rowChanged, [&](Project::Grid, int index) { changedRows << index; });

    project.relinkBoardFile("DI-32", "a.st", "new.st");
    EXPECT_EQ(project.rows(Project::RackGrid),
              QVector<BoardRow>({ row("DI-32", "new.st", "300"), row("DI-32", "a.st", "310") }));
    // One signal with index 0 means one changed row. The matching CAN row is also row 0, so
    // changing it as well would have added a second 0.
    EXPECT_EQ(changedRows, QList<int>{ 0 });

    // Exact comparison of both names: no row matches, nothing changes.
    const auto rack = project.rows(Project::RackGrid);
    const auto can = project.rows(Project::CanGrid);
    project.relinkBoardFile("di-32", "a.st", "x.st");
    project.relinkBoardFile("DI-32", "A.st", "x.st");
    EXPECT_EQ(project.rows(Project::RackGrid), rack);
    EXPECT_EQ(project.rows(Project::CanGrid), can);

    // The CAN grid is searched when the rack grid has no match.
    project.relinkBoardFile("AXIS-4", "c.st", "axis.st");
    EXPECT_EQ(project.rows(Project::CanGrid).at(1), row("AXIS-4", "axis.st"));
}

TEST(ProjectTest, RelinkLeavesTheCanGridAloneWhenItIsNotPartOfTheProject)
{
    Project project;
    project.newProject(Project::RackOnly, {}, PanelKind::None);
    // The grid accepts rows even though this kind does not use it. The relink searches only the
    // grids that belong to the project, so an exact match here stays as it is.
    project.setRows(Project::CanGrid, { row("AXIS-4", "c.st") });
    project.relinkBoardFile("AXIS-4", "c.st", "axis.st");
    EXPECT_EQ(project.rows(Project::CanGrid).at(0), row("AXIS-4", "c.st"));
}

TEST(ProjectTest, DocumentKeysOfKindThree)
{
    Project project;
    project.newProject(Project::RackAndCan, {}, PanelKind::None);
    // The row without a file name is left out of the keys and the others are still listed, unlike
    // the walk, which gives up on such a row. A key is the file name, an equals sign and the board
    // name, rack rows first.
    project.setRows(Project::RackGrid, { row("DI-32", "D:\\prj\\di32.st"), row("DO-16", "") });
    project.setRows(Project::CanGrid, { row("AXIS-4", "axis4.st") });
    EXPECT_EQ(project.documentKeys(), QStringList({ "D:\\prj\\di32.st=DI-32", "axis4.st=AXIS-4" }));
}

TEST(ProjectTest, GridsNeverBecomeEmpty)
{
    // The constructor alone already gives both grids their one empty row, without a call to
    // newProject.
    Project project;
    EXPECT_EQ(project.rows(Project::RackGrid).size(), 1);
    EXPECT_EQ(project.rows(Project::CanGrid).size(), 1);
    project.setRows(Project::RackGrid, {});
    EXPECT_EQ(project.rows(Project::RackGrid), QVector<BoardRow>{ BoardRow() });
    // A row index outside the grid is ignored.
    project.setRow(Project::RackGrid, 1, row("DI-32", "a.st"));
    EXPECT_EQ(project.rows(Project::RackGrid), QVector<BoardRow>{ BoardRow() });
}

struct HexCase
{
    const char *text;
    // -1 marks text that must be refused. It cannot be mistaken for an address, since a sign is
    // not accepted in the text.
    int value;
};

class ParseHexAddressTest : public testing::TestWithParam<HexCase>
{ };

// Ties the message to the refusal: a negative result comes with exactly one message, a valid one
// with none. Empty text counts as valid and reads as 0.
TEST_P(ParseHexAddressTest, ReadsUpperCaseHexOrRefuses)
{
    RecordingPrompt prompt;
    const HexCase &c = GetParam();
    EXPECT_EQ(Project::parseHexAddress(QString::fromUtf8(c.text), &prompt), c.value);
    const QStringList expected = c.value < 0 ? QStringList{ "неправильный формат адреса" } : QStringList();
    EXPECT_EQ(prompt.messages, expected);
}

// The cases mark the edges of the range. 7FFFFFFF is the largest value a 32-bit int holds and
// passes; 80000000 is one more and is refused. Leading zeros do no harm, so the value sets the
// limit and not the number of digits. Lower case, blanks, signs and a Cyrillic letter that looks
// like the Latin A are refused, not skipped or converted.
INSTANTIATE_TEST_SUITE_P(Cases, ParseHexAddressTest,
                         testing::Values(HexCase{ "310", 0x310 }, HexCase{ "1310", 0x1310 }, HexCase{ "", 0 },
                                         HexCase{ "0", 0 }, HexCase{ "ABCDEF", 0xABCDEF },
                                         HexCase{ "7FFFFFFF", 0x7FFFFFFF }, HexCase{ "000000007FFFFFFF", 0x7FFFFFFF },
                                         HexCase{ "80000000", -1 }, HexCase{ "FFFFFFFFFFFFFFFFFF", -1 },
                                         HexCase{ "3a0", -1 }, HexCase{ " 310", -1 }, HexCase{ "310 ", -1 },
                                         HexCase{ "-310", -1 }, HexCase{ "+310", -1 }, HexCase{ "G", -1 },
                                         HexCase{ "3А0", -1 } /* Cyrillic А */));

// The parameterised suite is registered with the prefix Cases/, so a plain test may use the same
// suite name without a clash of fixture classes. A null prompt drops the message and leaves the
// result at -1.
TEST(ParseHexAddressTest, WorksWithoutAPrompt)
{
    EXPECT_EQ(Project::parseHexAddress("xyz", nullptr), -1);
}

TEST(ProjectTest, OnlyKindThreeHasACanGridEverywhere)
{
    const struct
    {
        int kind;
        QVector<Project::Grid> grids;
    } cases[] = {
        { Project::NoKind, { Project::RackGrid } },
        { Project::RackOnly, { Project::RackGrid } },
        { Project::CanOnly, { Project::RackGrid } },
        { Project::RackAndCan, { Project::RackGrid, Project::CanGrid } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        Project project;
        project.setProjectKind(Project::Kind(c.kind));
        project.setRows(Project::RackGrid, { row("DI-32", "a.st") });
        // The CAN grid is filled for each kind, also where it is not used. A missing AXIS-4 below
        // then means that the grid was left out, not that it was empty.
        project.setRows(Project::CanGrid, { row("AXIS-4", "c.st") });
        EXPECT_EQ(project.grids(), c.grids);
        // The file, the saved documents and the walk all take the same grids.
        const bool withCan = c.grids.contains(Project::CanGrid);
        EXPECT_EQ(ProjectFile::compose(project, "M").join('\n').contains("AXIS-4"), withCan);
        EXPECT_EQ(project.documentKeys().size(), withCan ? 2 : 1);
        // Both rows have a file name, so the walk runs through without needing a prompt: two
        // boards with the CAN grid, one without.
        EXPECT_EQ(project.boardWalk(nullptr).size(), withCan ? 2 : 1);
    }
}
