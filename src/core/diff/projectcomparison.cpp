/*
 * Walks the board rows of two project versions in step and gathers one Comparison from them. run()
 * sets up both board walks, then compareRow() reads the two tables of a row, puts its changes in a
 * new section and adds its pin differences to m_pins. resolvePinDiffs() runs after the last row,
 * since a signal may have moved to a later board. Rows have to be visited in grid and row order,
 * because each WalkSide counts placements and pages as it goes. The sections are joined at the
 * end, so a move found late still stands with the board it left.
 */
#include "core/diff/projectcomparison.h"

#include "core/diff/btbentrydiff.h"
#include "core/diff/sheetdiff.h"
#include "core/diff/tablecomparison.h"
#include "core/diff/tablesource.h"

#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/project/project.h"
#include "core/project/projectkinds.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ProjectComparison {

namespace {

// Keeps the last message of a board walk: why there is no walk.
class NotePrompt : public UserPrompt
{
public:
    // A question raised while the walk is built is answered no, without reaching the user.
    bool askYesNo(const QString &) override { return false; }
    void showMessage(const QString &message) override { last = message; }

    QString last;
};

// One side's board row, as far as the comparison needs it.
struct RowSide
{
    const Project *project = nullptr;
    TableSource *tables = nullptr;
    int grid = 0;
    int row = 0;
    // False for a row past the grid's end, for a grid the project lacks, and for a row that equals
    // a default BoardRow.
    bool present = false;
    BoardRow data;

    // In a rack-and-CAN project the grid decides the location; in other kinds the project has one
    // location for all its rows. A changed project kind can therefore show up as a changed
    // location on each row.
    QString location() const
    {
        if (project->projectKind() == Project::RackAndCan)
            return grid == Project::RackGrid ? QStringLiteral("STOJK") : QStringLiteral("CAN");
        return project->locationName();
    }
};

QString sensorText(const SensorGroup &group)
{
    return QStringLiteral("%1, %2").arg(ProjectKinds::sensorKindText(group.kind), QString::number(group.count));
}

QString rowText(const BoardRow &row)
{
    // The texts go into one arg() call, which fills all places at once, so a "%1" inside a file
    // name is not replaced in turn.
    if (row.address.isEmpty())
        return QStringLiteral("%1 (%2)").arg(row.boardName, row.fileName);
    return QStringLiteral("%1 (%2, адрес %3)").arg(row.boardName, row.fileName, row.address);
}

QString boardLabel(const BoardRow &row)
{
    return row.fileName.isEmpty() ? row.boardName : QFileInfo(row.fileName).fileName();
}

// The same table file for both versions: the same name, or the same place
// relative to each project's own folder (a project copied with its tables
// to another folder names the same files).
bool sameFile(const RowSide &old, const RowSide &now)
{
    if (old.data.fileName == now.data.fileName)
        return true;
    // For example, /a/p with table /a/t/x and /b/p with table /b/t/x both give "t/x", so they
    // count as one file.
    const auto inProject = [](const RowSide &side) {
        const QDir folder = QFileInfo(side.project->projectFile()).absoluteDir();
        return folder.relativeFilePath(QFileInfo(side.data.fileName).absoluteFilePath());
    };
    return inProject(old) == inProject(now);
}

Change projectChange(Change::Subject subject, const QString &before, const QString &after)
{
    Change change;
    change.subject = subject;
    change.before = before;
    change.after = after;
    return change;
}

// A side of the walk for the driver and bit entries: its placements, taken
// as the exports take them, and how far the rows have come.
struct WalkSide
{
    BoardWalk walk;
    // Index in walk of the placement for the next present row.
    int next = 0;
    // Page in the full export where the next board's first sheet starts.
    int nextPage = 1;
};

// Serves a single run(): the result is moved out at the end, and the walks are used up by then.
class Comparer
{
public:
    Comparer(const Project &before, const Project &after, TableSource &beforeTables, TableSource &afterTables)
        : m_before(before),
          m_after(after),
          m_beforeTables(beforeTables),
          m_afterTables(afterTables)
    {
    }

    Comparison run()
    {
        // Section 0 has to exist before the project fields are compared; the rows append theirs
        // behind it.
        m_sections.resize(1);
        compareProjectFields();
        startWalks();
        for (int g = Project::RackGrid; g <= Project::CanGrid; ++g) {
            // The longer side sets the count, so with 3 old rows and 5 new ones the last two meet
            // an absent old row and come out as added.
            const int rows = std::max(gridRows(m_before, g), gridRows(m_after, g));
            for (int r = 0; r < rows; ++r)
                compareRow(side(m_before, m_beforeTables, g, r), side(m_after, m_afterTables, g, r));
        }
        // Every section named by a pin difference exists by now, and moves can be paired across
        // all boards.
        resolvePinDiffs(m_pins, &m_sections);
        // After the last board, nextPage is the first page behind the board sheets. Without a walk
        // no pages were counted, so sensorPage keeps its initial value.
        if (!m_afterWalk.walk.isEmpty())
            m_result.sensorPage = m_afterWalk.nextPage;
        for (const QVector<Change> &section : std::as_const(m_sections))
            m_result.changes += section;
        // Without every table the entries would differ by the boards left
        // out, not by what changed.
        if (m_btbWalked && m_result.hasUnreadable())
            m_result.notes.append(QStringLiteral("не все таблицы плат прочитаны, записи .btb не сравниваются"));
        else if (m_btbWalked)
            m_result.btbEntries = m_btb.differences();
        return std::move(m_result);
    }

private:
    static int gridRows(const Project &project, int grid)
    {
        // A grid the project does not use counts as having no rows, so its rows are not asked for.
        if (!project.grids().contains(Project::Grid(grid)))
            return 0;
        return project.rows(Project::Grid(grid)).size();
    }

    static RowSide side(const Project &project, TableSource &tables, int grid, int row)
    {
        RowSide side;
        side.project = &project;
        side.tables = &tables;
        side.grid = grid;
        side.row = row;
        if (row < gridRows(project, grid)) {
            side.data = project.rows(Project::Grid(grid)).at(row);
            side.present = !(side.data == BoardRow());
        }
        return side;
    }

    void compareProjectFields()
    {
        QVector<Change> &changes = m_sections[0];
        if (m_before.machineName() != m_after.machineName())
            changes.append(projectChange(Change::Subject::MachineName, m_before.machineName(), m_after.machineName()));
        if (m_before.projectKind() != m_after.projectKind())
            changes.append(projectChange(Change::Subject::ProjectKind, QString::number(m_before.projectKind()),
                                         QString::number(m_after.projectKind())));
        for (int g = 0; g < int(m_before.sensors().size()); ++g) {
            const SensorGroup &old = m_before.sensors().at(g);
            const SensorGroup &now = m_after.sensors().at(g);
            if (old == now)
                continue;
            Change change = projectChange(Change::Subject::SensorGroup, sensorText(old), sensorText(now));
            // The place's pin carries the index of the sensor group here, not a connector pin.
            change.place.pin = g;
            changes.append(change);
        }
    }

    // The driver and bit entries need both walks: without one, neither
    // export would run.
    void startWalks()
    {
        // One prompt per side, so that each note gives the reason of its own project.
        NotePrompt beforeNote, afterNote;
        m_beforeWalk.walk = m_before.boardWalk(&beforeNote);
        m_afterWalk.walk = m_after.boardWalk(&afterNote);
        m_btbWalked = !m_beforeWalk.walk.isEmpty() && !m_afterWalk.walk.isEmpty();
        const QString why = QStringLiteral("%1: %2, записи .btb не сравниваются");
        if (m_beforeWalk.walk.isEmpty())
            m_result.notes.append(why.arg(m_before.projectFile(), beforeNote.last));
        if (m_afterWalk.walk.isEmpty())
            m_result.notes.append(why.arg(m_after.projectFile(), afterNote.last));
    }

    // The row's table, or nullptr: no file name, or a problem recorded as
    // an Unreadable change.
    std::unique_ptr<SignalTable> readTable(const RowSide &side, const ChangePlace &place, QVector<Change> &changes)
    {
        // A row without a file name gives no table and no change; only a failed read is recorded.
        if (!side.present || side.data.fileName.isEmpty())
            return nullptr;
        QString problem;
        std::unique_ptr<SignalTable> table = side.tables->read(side.data.fileName, &problem);
        if (!table) {
            Change change;
            change.kind = Change::Kind::Unreadable;
            change.subject = Change::Subject::Board;
            change.place = place;
            // Reads as "project file:line: problem", with the line counted by rowLine().
            change.message = QStringLiteral("%1:%2: %3")
                                     .arg(side.project->projectFile(),
                                          QString::number(rowLine(*side.project, side.grid, side.row)), problem);
            changes.append(change);
        }
        return table;
    }

    // Feeds a side's board to its export in walk order, and returns the
    // pages of its sheets in the full export; a board without a table is
    // skipped, as the exports skip a missing file.
    QVector<int> walkBoard(const RowSide &side, const SignalTable *table, WalkSide &walk, bool isBefore)
    {
        if (!side.present || walk.walk.isEmpty())
            return {};
        // The index advances even when the table is missing, because the placement belongs to the
        // row. With three present rows and the second unreadable, the third still takes index 2;
        // otherwise it would get the second one's placement. Absent rows returned above without
        // counting.
        const int index = walk.next++;
        if (!table || index >= walk.walk.size())
            return {};
        // Entries are fed only when both sides have a walk, but the pages below are counted for
        // whichever side has one.
        if (m_btbWalked && isBefore)
            m_btb.addBefore(*table, walk.walk.at(index));
        else if (m_btbWalked)
            m_btb.addAfter(*table, walk.walk.at(index));
        // Moves nextPage past this board, so calling this twice for one row would shift the pages
        // of all later boards.
        return SheetDiff::sheetPages(*table, &walk.nextPage);
    }

    void compareRowFields(const RowSide &old, const RowSide &now, const ChangePlace &place, bool renamed,
                          QVector<Change> &changes)
    {
        const auto field = [&](Change::Subject subject, const QString &before, const QString &after) {
            if (before == after)
                return;
            Change change = projectChange(subject, before, after);
            change.place = place;
            changes.append(change);
        };
        field(Change::Subject::BoardType, old.data.boardName, now.data.boardName);
        // A rename is told apart from a changed file name: it means another file with the same
        // content. If the files count as the same, neither change is reported, even when the full
        // paths differ.
        if (renamed) {
            Change change = projectChange(Change::Subject::FileName, old.data.fileName, now.data.fileName);
            change.kind = Change::Kind::Renamed;
            change.place = place;
            changes.append(change);
        } else if (!sameFile(old, now)) {
            field(Change::Subject::FileName, old.data.fileName, now.data.fileName);
        }
        field(Change::Subject::Address, old.data.address, now.data.address);
        field(Change::Subject::Location, old.location(), now.location());
    }

    void compareRow(const RowSide &old, const RowSide &now)
    {
        if (!old.present && !now.present)
            return;
        ChangePlace place;
        place.board = boardLabel(now.present ? now.data : old.data);
        place.grid = old.grid;
        place.gridRow = old.row;
        // Taken before the append, so it is the index of the new section. Pin differences carry it
        // to resolvePinDiffs().
        const int section = m_sections.size();
        // The reference taken next stays valid only as long as m_sections does not grow, so
        // nothing below may append a section.
        m_sections.append(QVector<Change>());
        QVector<Change> &changes = m_sections.last();

        // A row on one side only is a board added or removed. Its table is still read below, for
        // its sheets and for signals that moved to or from it.
        if (!old.present || !now.present) {
            Change change = projectChange(Change::Subject::Board, old.present ? rowText(old.data) : QString(),
                                          now.present ? rowText(now.data) : QString());
            change.kind = old.present ? Change::Kind::Removed : Change::Kind::Added;
            change.place = place;
            changes.append(change);
        }
        // These own the tables; the sheets below hold bare pointers to them, so both must live
        // until SheetDiff::compare() is done.
        const std::unique_ptr<SignalTable> before = readTable(old, place, changes);
        const std::unique_ptr<SignalTable> after = readTable(now, place, changes);
        // walkBoard() has to run for both sides before any early return, or the placements and
        // pages of later rows would be off.
        const SheetDiff::BoardSheets oldSheets{ before.get(), m_before.machineName(),
                                                walkBoard(old, before.get(), m_beforeWalk, true) };
        const SheetDiff::BoardSheets newSheets{ after.get(), m_after.machineName(),
                                                walkBoard(now, after.get(), m_afterWalk, false) };

        if (old.present && now.present) {
            // The content is compared only when the files differ and both tables were read, so an
            // unreadable table can give a changed file name but not a rename.
            const bool renamed =
                    !sameFile(old, now) && before && after && TableComparison::sameContent(*before, *after);
            compareRowFields(old, now, place, renamed, changes);
            // A board whose table could not be read is not compared at all:
            // its other side's sheets and signals would look added or removed.
            if (before && after) {
                // The result is not needed: when the board types differ, no pins are listed, but
                // the sheets are compared all the same.
                TableComparison::compare(*before, *after, place, section, &changes, &m_pins);
                SheetDiff::compare(oldSheets, newSheets, place, &m_result.sheets);
            }
            return;
        }
        // Only one side is present here, and readTable() gives nullptr for the absent one, so at
        // most one table is set.
        const SignalTable *table = before ? before.get() : after.get();
        if (!table)
            return;
        // With these pins in the list, a signal from a removed board that turns up on another one
        // is reported as a move.
        TableComparison::listWholeBoard(*table, old.present, place, section, &m_pins);
        SheetDiff::compare(oldSheets, newSheets, place, &m_result.sheets);
    }

    const Project &m_before;
    const Project &m_after;
    TableSource &m_beforeTables;
    TableSource &m_afterTables;
    Comparison m_result;
    // Section 0 holds the project's own changes, then one per board row.
    QVector<QVector<Change>> m_sections;
    // Filled by all rows and resolved once in run(); each entry names its section by index.
    QVector<PinDiff> m_pins;
    BtbEntryDiff m_btb;
    WalkSide m_beforeWalk;
    WalkSide m_afterWalk;
    // Set by startWalks() when both walks have placements; while false, no entries are gathered or
    // compared.
    bool m_btbWalked = false;
};

} // namespace

int rowLine(const Project &project, int grid, int row)
{
    if (grid == Project::RackGrid)
        return 4 + row;
    return 5 + project.rows(Project::RackGrid).size() + row;
}

Comparison compare(const Project &before, const Project &after, TableSource &beforeTables, TableSource &afterTables)
{
    return Comparer(before, after, beforeTables, afterTables).run();
}

} // namespace ProjectComparison
