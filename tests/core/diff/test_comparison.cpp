/*
 * Checks the comparison of two signal tables and of two whole projects by turning the result into
 * short text lines and matching them with an expected list. The table cases build two equal DI8
 * tables in memory, edit the second and compare them. The project cases write tables into a
 * temporary folder, point the rows of two projects at them and let the comparison read them back
 * through a table source. Expected lists are compared whole, so the order of the changes is part
 * of what is checked.
 */
#include "../testfiles.h"
#include "common/qtprint.h"
#include "core/board/boardlibrary.h"
#include "core/diff/projectcomparison.h"
#include "core/diff/tablecomparison.h"
#include "core/diff/tablesource.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/project/project.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// DI8: X1 input (bit, bit, +24V fixed, bit); DO4: X2 output (bit, bit), X3 output (bit, bit).
BoardLibrary testLibrary()
{
    // The third pin of DI8 is fixed and carries no bit, so its bits 0, 1 and 2 lie at rows 0, 1
    // and 3. That is why the cases below use row 3, shown as X1/4, as the free pin.
    BoardLibrary library;
    QString error;
    const bool ok =
            BoardLibrary::parse({ "2", "DI8", "8;0", "0;0", "1", "4 X1", "input", "0~0;0~1;556~0;0~2;", "DO4", "0;0",
                                  "4;0", "2", "2 X2", "output", "0~0;0~1;", "2 X3", "output", "0~2;0~3;" },
                                "diff.pl", &library, &error);
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns a library.
    EXPECT_TRUE(ok) << error.toStdString();
    return library;
}

const BoardLibrary &library()
{
    // Parsed once, on the first call, and kept until the program ends, so a board found in it
    // stays valid for every test.
    static const BoardLibrary instance = testLibrary();
    return instance;
}

QString kindName(Change::Kind kind)
{
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // here when a kind is added. A value outside the list gives an empty name.
    switch (kind) {
    case Change::Kind::Added:
        return QStringLiteral("added");
    case Change::Kind::Removed:
        return QStringLiteral("removed");
    case Change::Kind::Changed:
        return QStringLiteral("changed");
    case Change::Kind::Moved:
        return QStringLiteral("moved");
    case Change::Kind::Renamed:
        return QStringLiteral("renamed");
    case Change::Kind::Unreadable:
        return QStringLiteral("unreadable");
    case Change::Kind::OtherBoardType:
        return QStringLiteral("other-type");
    }
    return QString();
}

QString subjectName(Change::Subject subject)
{
    // Indexed by the enum's number, so the names must stand in the order in which Change::Subject
    // declares its values; adding or moving a subject there needs the same step here.
    static const char *const names[] = { "machine",  "kind", "sensors",   "board",  "type", "file",   "address",
                                         "location", "base", "connector", "signal", "aux",  "comment" };
    return QString::fromLatin1(names[int(subject)]);
}

// One change as a short line: "changed signal DI8/X1/1: IN1 > IN7",
// "moved signal a.st/X1/1 -> b.st/X2/1: IN1".
QString describe(const Change &change)
{
    QString text = kindName(change.kind) + QLatin1Char(' ') + subjectName(change.subject);
    // A change of the project itself has no place, and its line goes without one: "changed
    // machine: M1 > M2".
    if (!change.place.path().isEmpty())
        text += QLatin1Char(' ') + change.place.path();
    // A move shows both places and the signal once. Texts edited on the way are changes of their
    // own, with their own lines.
    if (change.kind == Change::Kind::Moved)
        return text + QStringLiteral(" -> ") + change.to.path() + QStringLiteral(": ") + change.before;
    // The message is left out here; UnreadableTables checks it separately.
    if (change.kind == Change::Kind::Unreadable)
        return text;
    return text + QStringLiteral(": ") + change.before + QStringLiteral(" > ") + change.after;
}

QStringList describe(const QVector<Change> &changes)
{
    QStringList lines;
    for (const Change &change : changes)
        lines << describe(change);
    return lines;
}

// The board name must be one of the two in library(), DI8 or DO4.
std::unique_ptr<SignalTable> makeTable(const QString &board)
{
    auto table = std::make_unique<SignalTable>();
    table->buildFromBoard(library().findBoard(board));
    return table;
}

// DI8 at 300: X1/1 IN1 "a" "c1", X1/2 IN2, X1/4 free.
std::unique_ptr<SignalTable> di8Table()
{
    // Connectors and rows count from 0 here but pins count from 1 in the expected lines:
    // setSignal(0, 1, ...) is DI8/X1/2.
    auto table = makeTable(QStringLiteral("DI8"));
    // Hexadecimal, and shown that way without a prefix: a change to 0x340 reads "300 > 340".
    table->setBaseAddress(0x300);
    table->setSignal(0, 0, QStringLiteral("IN1"));
    table->setAuxText(0, 0, QStringLiteral("a"));
    table->setComment(0, 0, QStringLiteral("c1"));
    table->setSignal(0, 1, QStringLiteral("IN2"));
    return table;
}

// The edit is applied to the second of two equal tables; an empty expected list means the
// comparison must call them the same.
struct TableCase
{
    const char *name;
    std::function<void(SignalTable &)> edit;
    QStringList expected;
};

class TableChanges : public testing::TestWithParam<TableCase>
{ };

TEST_P(TableChanges, ListsEachChangeOnce)
{
    // Two separate builds, so that the edit of one cannot reach the other.
    const auto before = di8Table();
    const auto after = di8Table();
    GetParam().edit(*after);
    const Comparison result = TableComparison::compareTables(*before, *after);
    EXPECT_EQ(describe(result.changes), GetParam().expected);
    // isSame() must agree with the list: true exactly when no change is expected.
    EXPECT_EQ(result.isSame(), GetParam().expected.isEmpty());
}

// An empty side leaves its place blank, hence the two spaces in "DI8/X1/2:  > b". A signal put on
// a free pin is "added" and one cleared is "removed", while an aux text that was empty before
// still counts as "changed".
const TableCase kTableCases[] = {
    { "same", [](SignalTable &) {}, {} },
    { "signal", [](SignalTable &t) { t.setSignal(0, 0, "IN7"); }, { "changed signal DI8/X1/1: IN1 > IN7" } },
    { "aux", [](SignalTable &t) { t.setAuxText(0, 1, "b"); }, { "changed aux DI8/X1/2:  > b" } },
    { "comment", [](SignalTable &t) { t.setComment(0, 0, "c2"); }, { "changed comment DI8/X1/1: c1 > c2" } },
    { "added", [](SignalTable &t) { t.setSignal(0, 3, "IN9"); }, { "added signal DI8/X1/4:  > IN9" } },
    { "removed", [](SignalTable &t) { t.setSignal(0, 1, ""); }, { "removed signal DI8/X1/2: IN2 > " } },
    { "moved with its texts",
      [](SignalTable &t) {
          for (auto field :
               { SignalTable::PinField::Signal, SignalTable::PinField::AuxText, SignalTable::PinField::Comment }) {
              // The text is copied before the next line clears it. All three fields travel
              // together, so the move is the single line expected.
              t.setPinText(0, 3, field, t.pinText(0, 0, field));
              t.setPinText(0, 0, field, QString());
          }
      },
      { "moved signal DI8/X1/1 -> DI8/X1/4: IN1" } },
    { "moved, comment edited on the way",
      [](SignalTable &t) {
          // Signal and aux text arrive unchanged, but the comment is "c9" at the new pin. It is
          // compared with the comment of the pin the signal came from, giving "c1 > c9" at X1/4.
          t.setSignal(0, 0, "");
          t.setAuxText(0, 0, "");
          t.setComment(0, 0, "");
          t.setSignal(0, 3, "IN1");
          t.setAuxText(0, 3, "a");
          t.setComment(0, 3, "c9");
      },
      { "moved signal DI8/X1/1 -> DI8/X1/4: IN1", "changed comment DI8/X1/4: c1 > c9" } },
    { "swapped",
      [](SignalTable &t) {
          // Only the signals trade places; "a" and "c1" stay at pin 1, and no line is expected for
          // them.
          t.setSignal(0, 0, "IN2");
          t.setSignal(0, 1, "IN1");
      },
      { "moved signal DI8/X1/1 -> DI8/X1/2: IN1", "moved signal DI8/X1/2 -> DI8/X1/1: IN2" } },
    { "moved away, another signal in its place",
      [](SignalTable &t) {
          // IN1 is already accounted for by its move, so IN5 is reported as added at pin 1 and not
          // as a change "IN1 > IN5".
          t.setSignal(0, 0, "IN5");
          t.setSignal(0, 3, "IN1");
      },
      // The texts stayed at pin 1 with the new signal: pin 4 never had them.
      { "moved signal DI8/X1/1 -> DI8/X1/4: IN1", "added signal DI8/X1/1:  > IN5" } },
    { "base address", [](SignalTable &t) { t.setBaseAddress(0x340); }, { "changed base DI8: 300 > 340" } },
    { "connector header",
      [](SignalTable &t) {
          // The connectors are copied, edited and set back as a whole. The change is listed under
          // the new name, X1A, and the pins, being equal, add no lines.
          QVector<Connector> connectors = t.connectors();
          connectors[0].name = QStringLiteral("X1A");
          t.setConnectors(connectors);
      },
      { "changed connector DI8/X1A: 4 X1 input > 4 X1A input" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, TableChanges, testing::ValuesIn(kTableCases),
                         [](const testing::TestParamInfo<TableCase> &info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so other characters become "_": "base address" runs as
                             // base_address. Names must still differ after that.
                             std::string name;
                             // The cast is needed because std::isalnum is undefined for a negative
                             // char.
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(TableComparison, OtherBoardTypeComparesNothingMore)
{
    // IN1 stands at the first pin of both tables, yet neither a pin nor a base address line is
    // expected: once the types differ, the type change is all that is listed.
    const auto before = di8Table();
    const auto after = makeTable(QStringLiteral("DO4"));
    after->setSignal(0, 0, QStringLiteral("IN1"));
    const Comparison result = TableComparison::compareTables(*before, *after);
    EXPECT_EQ(describe(result.changes), QStringList{ "other-type type DI8 / DO4: DI8 > DO4" });
}

TEST(TableComparison, SheetsFollowPrintedTextOnly)
{
    const auto before = di8Table();
    const auto comment = di8Table();
    // A comment is not printed, so this edit counts as a change without giving a sheet to print
    // again.
    comment->setComment(0, 1, QStringLiteral("printed nowhere"));
    EXPECT_TRUE(TableComparison::compareTables(*before, *comment).sheets.isEmpty());

    const auto signal = di8Table();
    signal->setSignal(0, 1, QStringLiteral("IN7"));
    const Comparison result = TableComparison::compareTables(*before, *signal);
    // ASSERT stops the test here, before sheets[0] is taken from an empty list.
    ASSERT_EQ(result.sheets.size(), 1);
    EXPECT_EQ(result.sheets[0].place.path(), QStringLiteral("DI8/X1"));
    EXPECT_EQ(result.sheets[0].kind, SheetChange::Kind::Changed);
    EXPECT_EQ(result.sheets[0].page, 1);
}

TEST(TableComparison, BtbEntriesOfARenamedSignal)
{
    const auto before = di8Table();
    const auto after = di8Table();
    // The signal's name is the key of its entry in Bits, so a rename shows as two entries: IN2 had
    // before and not after ("10"), IN7 the other way round ("01").
    after->setSignal(0, 1, QStringLiteral("IN7"));
    QStringList entries;
    for (const BtbEntryChange &entry : TableComparison::compareTables(*before, *after).btbEntries)
        entries << QStringLiteral("%1/%2 %3%4")
                           .arg(entry.section, entry.key)
                           .arg(int(entry.hadBefore))
                           .arg(int(entry.hasAfter));
    EXPECT_EQ(entries, (QStringList{ "Bits/IN2 10", "Bits/IN7 01" }));
}

// Two project versions with their tables in files: the rack rows
// DI8 a.st 300 and DO4 b.st 302.
class ProjectChanges : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp, also one inside writeTable, makes GoogleTest skip the test
        // body.
        ASSERT_TRUE(m_dir.isValid());
        writeTable(QStringLiteral("a.st"), *di8Table());
        auto b = makeTable(QStringLiteral("DO4"));
        b->setSignal(0, 0, QStringLiteral("OUT1"));
        writeTable(QStringLiteral("b.st"), *b);
        // Both versions start with the same fields and rows, so a test changes just m_after and
        // expects just that difference.
        for (Project *project : { &m_before, &m_after }) {
            project->setProjectKind(Project::RackOnly);
            project->setMachineName(QStringLiteral("M1"));
            project->setRows(Project::RackGrid, { row("DI8", "a.st", "300"), row("DO4", "b.st", "302") });
        }
        // These two files are never written. Their names serve the messages, such as "new.prk:4:
        // ...".
        m_before.setProjectFile(QStringLiteral("old.prk"));
        m_after.setProjectFile(QStringLiteral("new.prk"));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Gives the file its full path in the temporary folder, so an empty name would not stay empty
    // here.
    BoardRow row(const char *board, const char *file, const char *address) const
    {
        return BoardRow{ QString::fromUtf8(board), path(QString::fromUtf8(file)), QString::fromUtf8(address) };
    }

    // A failed ASSERT leaves this helper alone; the calling test runs on, though it is marked as
    // failed.
    void writeTable(const QString &name, SignalTable &table)
    {
        QString error;
        ASSERT_TRUE(SignalTableFile::write(path(name), table, &error)) << error.toStdString();
    }

    // a.st's table as written, edited and saved under name.
    void writeEdited(const QString &name, const std::function<void(SignalTable &)> &edit)
    {
        // Starts from the saved file and not from di8Table(), so the edited table has passed
        // through the same write and read as the one it is compared with.
        LibraryTableSource source(library());
        QString problem;
        auto table = source.read(path(QStringLiteral("a.st")), &problem);
        ASSERT_TRUE(table) << problem.toStdString();
        edit(*table);
        writeTable(name, *table);
    }

    Comparison compare()
    {
        // Both versions are read through one source, made anew for each call, so files written
        // just before compare() are the ones it sees.
        LibraryTableSource tables(library());
        return ProjectComparison::compare(m_before, m_after, tables, tables);
    }

    // Each test has a fixture of its own, so its files are not seen by another test and go when
    // the fixture does.
    QTemporaryDir m_dir;
    Project m_before;
    Project m_after;
};

TEST_F(ProjectChanges, SameProjectHasNoChange)
{
    const Comparison result = compare();
    EXPECT_TRUE(result.isSame());
    EXPECT_TRUE(result.sheets.isEmpty());
    EXPECT_TRUE(result.btbEntries.isEmpty());
    EXPECT_TRUE(result.notes.isEmpty());
}

// A project copied with its tables to another folder names the same files.
TEST_F(ProjectChanges, CopyInAnotherFolderIsTheSame)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("copy")));
    for (const char *name : { "a.st", "b.st" })
        ASSERT_TRUE(QFile::copy(path(name), path(QStringLiteral("copy/") + name)));
    // With full paths each project file lies beside its tables: a.st next to old.prk and copy/a.st
    // next to copy/new.prk. The row paths differ as text, yet no renamed file is expected.
    m_before.setProjectFile(path(QStringLiteral("old.prk")));
    m_after.setProjectFile(path(QStringLiteral("copy/new.prk")));
    m_after.setRows(Project::RackGrid, { row("DI8", "copy/a.st", "300"), row("DO4", "copy/b.st", "302") });
    EXPECT_EQ(describe(compare().changes), QStringList());
}

TEST_F(ProjectChanges, ProjectFieldsAndRowFields)
{
    m_after.setMachineName(QStringLiteral("M2"));
    // Just the first group differs from the old project, so one line is expected, with the group
    // before and after: "нет, 0 > оптика, 12".
    m_after.setSensors({ SensorGroup{ SensorKind::Optical, 12 }, SensorGroup{}, SensorGroup{} });
    // This is the address in the project's row. The table in b.st keeps its base address, so the
    // line is "changed address" and no "changed base" comes with it.
    m_after.setRow(Project::RackGrid, 1, row("DO4", "b.st", "304"));
    const Comparison result = compare();
    EXPECT_EQ(describe(result.changes),
              (QStringList{ "changed machine: M1 > M2", "changed sensors: нет, 0 > оптика, 12",
                            "changed address b.st: 302 > 304" }));
    // Every sheet carries the machine name; b.st's two short connectors share a page.
    QStringList sheets;
    // Pages count on through the project: a.st takes page 1, so b.st begins on page 2.
    for (const SheetChange &sheet : result.sheets)
        sheets << QStringLiteral("%1 p%2").arg(sheet.place.path()).arg(sheet.page);
    EXPECT_EQ(sheets, (QStringList{ "a.st/X1 p1", "b.st/X2 p2", "b.st/X3 p2" }));
}

TEST_F(ProjectChanges, SignalMovedToAnotherBoard)
{
    // The tables get new file names because m_before still reads a.st and b.st. As their content
    // differs too, the file lines say "changed" and not "renamed".
    writeEdited(QStringLiteral("a2.st"), [](SignalTable &t) { t.setSignal(0, 1, QString()); });
    auto b = makeTable(QStringLiteral("DO4"));
    b->setSignal(0, 0, QStringLiteral("OUT1"));
    // Connector 1, row 1 is X3/2, the place the move names. The move is listed with the board the
    // signal left, before the lines of b2.st.
    b->setSignal(1, 1, QStringLiteral("IN2"));
    writeTable(QStringLiteral("b2.st"), *b);
    m_after.setRows(Project::RackGrid, { row("DI8", "a2.st", "300"), row("DO4", "b2.st", "302") });
    const Comparison result = compare();
    EXPECT_EQ(describe(result.changes),
              (QStringList{ "changed file a2.st: " + path("a.st") + " > " + path("a2.st"),
                            "moved signal a2.st/X1/2 -> b2.st/X3/2: IN2",
                            "changed file b2.st: " + path("b.st") + " > " + path("b2.st") }));
}

TEST_F(ProjectChanges, SignalMovedToAnAddedBoard)
{
    writeEdited(QStringLiteral("a2.st"), [](SignalTable &t) { t.setSignal(0, 0, QString()); });
    auto c = makeTable(QStringLiteral("DI8"));
    c->setSignal(0, 3, QStringLiteral("IN1"));
    // IN40 is new with the board, and the "added board" line stands for it. IN1 is still listed as
    // a move, since it came from another board.
    c->setSignal(0, 0, QStringLiteral("IN40"));
    writeTable(QStringLiteral("c.st"), *c);
    m_after.setRows(Project::RackGrid,
                    { row("DI8", "a2.st", "300"), row("DO4", "b.st", "302"), row("DI8", "c.st", "310") });
    const Comparison result = compare();
    EXPECT_EQ(describe(result.changes),
              (QStringList{ "changed file a2.st: " + path("a.st") + " > " + path("a2.st"),
                            "moved signal a2.st/X1/1 -> c.st/X1/4: IN1",
                            "added board c.st:  > DI8 (" + path("c.st") + ", адрес 310)" }));
}

TEST_F(ProjectChanges, RenameAndRemovedBoard)
{
    // An empty edit saves the same table under another name, which is what makes the file line say
    // "renamed".
    writeEdited(QStringLiteral("a-copy.st"), [](SignalTable &) {});
    m_after.setRows(Project::RackGrid, { row("DI8", "a-copy.st", "300") });
    const Comparison result = compare();
    EXPECT_EQ(describe(result.changes),
              (QStringList{ "renamed file a-copy.st: " + path("a.st") + " > " + path("a-copy.st"),
                            "removed board b.st: DO4 (" + path("b.st") + ", адрес 302) > " }));
    // Both sheets belong to the removed DO4, X2 and X3, and keep page 2, which they had in the old
    // project. The renamed board has no sheet here.
    ASSERT_EQ(result.sheets.size(), 2);
    EXPECT_EQ(result.sheets[0].kind, SheetChange::Kind::Removed);
    EXPECT_EQ(result.sheets[1].page, 2);
}

// A table that cannot be read is a line of its own naming the project's
// row; nothing of that board is compared, and the result is never "same".
TEST_F(ProjectChanges, UnreadableTables)
{
    TestFiles::writeLines(path(QStringLiteral("bad.st")), { "DI8", "x" });
    m_after.setRows(Project::RackGrid, { row("DI8", "gone.st", "300"), row("DO4", "bad.st", "302") });
    const Comparison result = compare();
    // Four changes in all, two of them unreadable tables; the loop below picks out their messages.
    ASSERT_EQ(result.changes.size(), 4) << describe(result.changes).join('\n').toStdString();
    EXPECT_TRUE(result.hasUnreadable());
    EXPECT_FALSE(result.isSame());
    QStringList messages;
    for (const Change &change : result.changes) {
        if (change.kind == Change::Kind::Unreadable)
            messages << change.message;
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "new.prk:4: " + path("gone.st") + ": файла нет");
    EXPECT_TRUE(messages[1].startsWith("new.prk:5: " + path("bad.st") + ":2: ")) << messages[1].toStdString();
    EXPECT_TRUE(result.sheets.isEmpty());
    // The entries would differ by the boards left out: not compared.
    EXPECT_TRUE(result.btbEntries.isEmpty());
    // One note is expected along with the empty list of entries.
    EXPECT_EQ(result.notes.size(), 1);
}

TEST_F(ProjectChanges, RowWithoutFileNameLeavesBtbUncompared)
{
    // Built directly and not with row(), which would put the folder's path in place of the empty
    // file name.
    m_after.setRows(Project::RackGrid, { row("DI8", "a.st", "300"), BoardRow{ "DO4", "", "302" } });
    const Comparison result = compare();
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_TRUE(result.notes[0].startsWith("new.prk: Нет имени файла для платы DO4")) << result.notes[0].toStdString();
}

TEST(RowLine, CountsTheRackBeforeTheCanGrid)
{
    Project project;
    project.setProjectKind(Project::RackAndCan);
    project.setRows(Project::RackGrid, { BoardRow{ "A", "a.st", "" }, BoardRow{ "B", "b.st", "" } });
    EXPECT_EQ(ProjectComparison::rowLine(project, Project::RackGrid, 1), 5);
    // line 6 holds the CAN grid's count
    EXPECT_EQ(ProjectComparison::rowLine(project, Project::CanGrid, 0), 7);
}

} // namespace
