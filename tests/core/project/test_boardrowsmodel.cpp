/*
 * Checks the table model that shows and edits one grid of a project. The model and the project are
 * changed from both sides: edits, drops and deletions made through the model must reach the
 * project's rows, and changes made in the project must come back as model signals. The tests
 * therefore compare the stored rows and count the inserted, removed, changed and reset signals,
 * since a view relies on those to stay in step. A last test covers the static helper that gives a
 * chosen file its .st extension.
 */
#include "common/modelcomplaints.h"
#include "common/qtprint.h"
#include "core/project/boardrowsmodel.h"

#include <gtest/gtest.h>

namespace {

BoardRow row(const char *board, const char *file, const char *address = "")
{
    return BoardRow{ QString::fromUtf8(board), QString::fromUtf8(file), QString::fromUtf8(address) };
}

class BoardRowsModelTest : public testing::Test
{
protected:
    // The members are built before this body runs, so the model is already attached when
    // newProject leaves the rack grid with its one empty row.
    BoardRowsModelTest() { m_project.newProject(Project::RackAndCan, {}, PanelKind::None); }

    const QVector<BoardRow> &rack() const { return m_project.rows(Project::RackGrid); }

    // Must stay above m_model, which takes its address: the project is then built first and
    // destroyed last.
    Project m_project;
    BoardRowsModel m_model{ &m_project, Project::RackGrid };
};

} // namespace

TEST_F(BoardRowsModelTest, ShowsTheGridWithItsHeaders)
{
    m_project.setRows(Project::RackGrid, { row("DI-32", "a.st", "300"), row("DO-16", "", "") });
    ASSERT_EQ(m_model.rowCount(), 2);
    ASSERT_EQ(m_model.columnCount(), 3);
    EXPECT_EQ(m_model.data(m_model.index(0, 0)).toString(), "DI-32");
    EXPECT_EQ(m_model.data(m_model.index(0, 1)).toString(), "a.st");
    EXPECT_EQ(m_model.data(m_model.index(0, 2)).toString(), "300");
    EXPECT_EQ(m_model.headerData(0, Qt::Horizontal).toString(), "Имя платы");
    EXPECT_EQ(m_model.headerData(1, Qt::Horizontal).toString(), "Имя файла");
    EXPECT_EQ(m_model.headerData(2, Qt::Horizontal).toString(), "Адрес");
    EXPECT_TRUE(m_model.flags(m_model.index(1, 2)) & Qt::ItemIsEditable);
}

TEST_F(BoardRowsModelTest, DropFillsAFreshGridThenAppends)
{
    // The return value is the row that received the board. The fresh grid holds one empty row,
    // which is filled in place as row 0; the next drop finds a name in row 0 and appends row 1.
    EXPECT_EQ(m_model.dropBoard("DI-32"), 0);
    EXPECT_EQ(rack(), QVector<BoardRow>{ row("DI-32", "") });
    int inserted = 0;
    QObject::connect(&m_model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    EXPECT_EQ(m_model.dropBoard("DO-16"), 1);
    EXPECT_EQ(rack(), QVector<BoardRow>({ row("DI-32", ""), row("DO-16", "") }));
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(m_model.rowCount(), 2);
}

TEST_F(BoardRowsModelTest, DropOnAClearedFirstRowOverwritesTheLastRow)
{
    // An empty name in the first row sends the drop to the last row, whatever that row holds. Here
    // DO-16 in row 1 becomes AXIS-4, its file name is cleared because it belonged to the old
    // board, and the address 310 stays.
    m_project.setRows(Project::RackGrid, { row("", "a.st", "300"), row("DO-16", "b.st", "310") });
    EXPECT_EQ(m_model.dropBoard("AXIS-4"), 1);
    EXPECT_EQ(rack(), QVector<BoardRow>({ row("", "a.st", "300"), row("AXIS-4", "", "310") }));
}

TEST_F(BoardRowsModelTest, DeleteMovesTheRowsBelowUp)
{
    m_project.setRows(Project::RackGrid, { row("A", "a.st", "1"), row("B", "b.st", "2"), row("C", "c.st", "3") });
    int removed = 0;
    QObject::connect(&m_model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    EXPECT_TRUE(m_model.deleteGridRow(1));
    EXPECT_EQ(rack(), QVector<BoardRow>({ row("A", "a.st", "1"), row("C", "c.st", "3") }));
    // C has moved up to index 1 after B went out, so the same index now deletes C.
    EXPECT_TRUE(m_model.deleteGridRow(1));
    EXPECT_EQ(rack(), QVector<BoardRow>{ row("A", "a.st", "1") });
    EXPECT_EQ(removed, 2);
    // The only row is emptied and stays.
    EXPECT_TRUE(m_model.deleteGridRow(0));
    EXPECT_EQ(rack(), QVector<BoardRow>{ BoardRow() });
    // A grid keeps at least one row, so this deletion clears the fields without removing the row,
    // and the call still returns true. An index outside the grid returns false.
    EXPECT_EQ(m_model.rowCount(), 1);
    EXPECT_FALSE(m_model.deleteGridRow(1));
    EXPECT_FALSE(m_model.deleteGridRow(-1));
}

TEST_F(BoardRowsModelTest, EditsGoToTheProjectAndUnstorableTextIsRefused)
{
    m_project.setRows(Project::RackGrid, { row("DI-32", "a.st", "300") });
    EXPECT_TRUE(m_model.setData(m_model.index(0, 2), "310"));
    EXPECT_TRUE(m_model.setFileName(0, "D:\\prj\\di32.st"));
    EXPECT_EQ(rack(), QVector<BoardRow>{ row("DI-32", "D:\\prj\\di32.st", "310") });

    // A question mark in the first two columns, a line break, and a character such as the check
    // mark are refused. setData then returns false and leaves the row as it was, which the
    // comparison at the end of the test confirms.
    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), "DI?32"));
    EXPECT_FALSE(m_model.setData(m_model.index(0, 1), "a?.st"));
    EXPECT_FALSE(m_model.setData(m_model.index(0, 2), "3\n10"));
    EXPECT_FALSE(m_model.setData(m_model.index(0, 0), QStringLiteral("DI✓")));
    // The file could hold "3?0" (the address is the last field), but it is
    // no address; nor are these.
    for (const char *address : { "3?0", "XYZ", "12345", "-1" })
        EXPECT_FALSE(m_model.setData(m_model.index(0, 2), address)) << address;
    // Lower-case digits are accepted here and stored as typed, while Project::parseHexAddress
    // reads upper case only and answers -1 for the same text.
    EXPECT_TRUE(m_model.setData(m_model.index(0, 2), "3a0"));
    EXPECT_EQ(rack(), QVector<BoardRow>{ row("DI-32", "D:\\prj\\di32.st", "3a0") });
}

TEST_F(BoardRowsModelTest, FollowsChangesMadeBehindIt)
{
    // Connected after the fixture has called newProject, so that call is not counted. Setting the
    // whole grid is told as one reset, relinking one file as one dataChanged.
    int resets = 0, changed = 0;
    QObject::connect(&m_model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&m_model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    m_project.setRows(Project::RackGrid, { row("DI-32", "a.st"), row("DO-16", "b.st") });
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m_model.rowCount(), 2);
    m_project.relinkBoardFile("DO-16", "b.st", "c.st");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m_model.data(m_model.index(1, 1)).toString(), "c.st");
    // The other grid's changes are not ours.
    m_project.setRows(Project::CanGrid, { row("AXIS-4", "x.st") });
    EXPECT_EQ(resets, 1);
}

// Undo puts whole grids back: a single row gone in or out, or changed, is
// told to the views as such, so that they keep their place.
TEST_F(BoardRowsModelTest, ReplacedRowsAreToldAsTheOneRowThatDiffers)
{
    const QVector<BoardRow> abc = { row("A", "a.st"), row("B", "b.st"), row("C", "c.st") };
    const struct
    {
        const char *what;
        QVector<BoardRow> rows;
        // The first number is the expected return value: the index of the single differing row, -1
        // when nothing differs, 0 when the model resets. The other four are signal counts. Putting
        // X between A and B gives 1 and one insertion; changing rows 0 and 2 cannot be told as one
        // row, so it gives 0 and one reset.
        int first, inserted, removed, changed, resets;
    } cases[] = {
        { "the same", abc, -1, 0, 0, 0, 0 },
        { "one in the middle", { abc[0], row("X", "x.st"), abc[1], abc[2] }, 1, 1, 0, 0, 0 },
        { "one at the end", abc + QVector<BoardRow>{ row("X", "") }, 3, 1, 0, 0, 0 },
        { "the first out", { abc[1], abc[2] }, 0, 0, 1, 0, 0 },
        { "one changed", { abc[0], row("B", "d.st"), abc[2] }, 1, 0, 0, 1, 0 },
        { "two changed", { row("X", ""), abc[1], row("Y", "") }, 0, 0, 0, 0, 1 },
        { "nothing: one empty row", {}, 0, 0, 0, 0, 1 },
    };
    for (const auto &c : cases) {
        // Puts the starting rows back before the counters are connected, so this change is not
        // counted.
        m_project.setRows(Project::RackGrid, abc);
        int inserted = 0, removed = 0, changed = 0, resets = 0;
        // The model outlives the loop pass, but the lambdas refer to counters that do not.
        // Destroying the context at the end of the pass drops the connections, otherwise the next
        // setRows would write to dead variables.
        QObject context;
        QObject::connect(&m_model, &QAbstractItemModel::rowsInserted, &context, [&] { ++inserted; });
        QObject::connect(&m_model, &QAbstractItemModel::rowsRemoved, &context, [&] { ++removed; });
        QObject::connect(&m_model, &QAbstractItemModel::dataChanged, &context, [&] { ++changed; });
        QObject::connect(&m_model, &QAbstractItemModel::modelReset, &context, [&] { ++resets; });
        ModelComplaints complaints(&m_model);
        EXPECT_EQ(m_model.replaceRows(c.rows), c.first) << c.what;
        // An empty list is stored as one empty row, so the expected grid has to be adjusted for
        // that case.
        EXPECT_EQ(rack(), c.rows.isEmpty() ? QVector<BoardRow>{ BoardRow() } : c.rows) << c.what;
        EXPECT_EQ(m_model.rowCount(), rack().size()) << c.what;
        EXPECT_EQ(QVector<int>({ inserted, removed, changed, resets }),
                  QVector<int>({ c.inserted, c.removed, c.changed, c.resets }))
                << c.what;
        EXPECT_TRUE(complaints.list().isEmpty()) << c.what;
    }
}

// Every change of the grid, the model's own and the project's, under Qt's
// model checks.
TEST_F(BoardRowsModelTest, KeepsQtsModelRulesThroughEveryChange)
{
    ModelComplaints complaints(&m_model);
    m_model.dropBoard("DI-32");
    m_model.dropBoard("DO-16");
    m_model.setData(m_model.index(1, 2), "310");
    m_project.setRows(Project::RackGrid, { row("A", "a.st"), row("B", "b.st"), row("C", "c.st") });
    m_project.relinkBoardFile("B", "b.st", "d.st");
    m_model.deleteGridRow(2);
    m_model.deleteGridRow(0);
    // Only B is left at this point, so this call takes the path that clears the last row instead
    // of removing it.
    m_model.deleteGridRow(0);
    EXPECT_TRUE(complaints.list().isEmpty()) << complaints.list().join(QLatin1Char('\n')).toStdString();
}

TEST(StFileNameTest, ReplacesTheExtensionOfTheChosenFile)
{
    // Only a dot after the last slash or backslash starts an extension, and only the last such dot
    // counts: board.v2.txt becomes board.v2.st. A dot that opens the name is part of it, so
    // .hidden gains .st, and an empty name stays empty.
    const struct
    {
        const char *chosen, *stored;
    } cases[] = {
        { "D:\\x\\board.txt", "D:\\x\\board.st" },
        { "D:\\x\\board.st", "D:\\x\\board.st" },
        { "D:\\x\\board", "D:\\x\\board.st" },
        { "board", "board.st" },
        { "board.v2.txt", "board.v2.st" },
        { "D:\\x.y\\board", "D:\\x.y\\board.st" }, // a dot in a folder name is no extension
        { "/home/u/prj.old/board", "/home/u/prj.old/board.st" },
        { "/home/u/board.txt", "/home/u/board.st" },
        { "D:\\x\\.hidden", "D:\\x\\.hidden.st" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(BoardRowsModel::stFileName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stored)) << c.chosen;
}
