#include "core/board/boardlibrary.h"
#include "core/btb/btbsections.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/common/userprompt.h"
#include "core/diff/btbentrydiff.h"
#include "core/doc/signaltable.h"
#include "core/project/boardplacement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// DI8: X1 input (bit, bit, +24V fixed, bit); DO4: X2 output (bit, bit), X3 output (bit, bit).
const BoardLibrary &library()
{
    static const BoardLibrary instance = [] {
        BoardLibrary parsed;
        QString error;
        const bool ok =
                BoardLibrary::parse({ "2", "DI8", "8;0", "0;0", "1", "4 X1", "input", "0~0;0~1;556~0;0~2;", "DO4",
                                      "0;0", "4;0", "2", "2 X2", "output", "0~0;0~1;", "2 X3", "output", "0~2;0~3;" },
                                    "btb.pl", &parsed, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return parsed;
    }();
    return instance;
}

const BoardPlacement kRack{ QString(), BoardPlacement::kRackCode, QStringLiteral("STOJK") };
const BoardPlacement kCan{ QString(), BoardPlacement::kCanCode, QStringLiteral("CAN") };

struct Board
{
    std::shared_ptr<SignalTable> table;
    BoardPlacement placement;
};
using Walk = std::vector<Board>;

// A board of type name with the names of its bit pins in order (empty for none).
Board board(const QString &name, const QStringList &names, const BoardPlacement &placement = kRack)
{
    auto table = std::make_shared<SignalTable>();
    table->buildFromBoard(library().findBoard(name));
    int given = 0;
    for (int c = 0; c < table->connectors().size(); ++c) {
        for (int row = 0; row < table->connectors()[c].pinCount() && given < names.size(); ++row) {
            if (table->connectors()[c].pins[row].carriesBit())
                table->setSignal(c, row, names[given++]);
        }
    }
    return Board{ table, placement };
}

class NoPrompt : public UserPrompt
{
public:
    bool askYesNo(const QString &) override { return false; }
    void showMessage(const QString &) override { }
};

// What the comparison stands for: each version exported whole into a table
// of its own, as the export command writes an empty file, and the two
// tables compared entry by entry, section by section.
QVector<BtbEntryChange> wholeTables(const Walk &before, const Walk &after)
{
    const auto exportWalk = [](const Walk &walk, IniFile &ini) {
        NoPrompt prompt;
        QStringList unwritable;
        int can = 0;
        for (size_t i = 0; i < walk.size(); ++i) {
            const int number = walk[i].placement.isOnCanBus() ? ++can : 0;
            exportBoardToBtb(*walk[i].table, walk[i].placement, number, i == 0, ini, prompt, &unwritable);
        }
    };
    IniFile old, now;
    exportWalk(before, old);
    exportWalk(after, now);
    QVector<BtbEntryChange> changes;
    for (const QString &section :
         { BtbSection::tavrimore(), BtbSection::typeDriver(), BtbSection::drivers(), BtbSection::bits() }) {
        for (const QString &key : old.keys(section)) {
            const bool kept = now.hasKey(section, key);
            const QString after = kept ? now.value(section, key) : QString();
            if (!kept || old.value(section, key) != after)
                changes.append({ section, key, true, kept, old.value(section, key), after });
        }
        for (const QString &key : now.keys(section)) {
            if (!old.hasKey(section, key))
                changes.append({ section, key, false, true, QString(), now.value(section, key) });
        }
    }
    return changes;
}

// The boards added row by row, both versions side by side, as the
// comparison of two projects adds them; or one version after the other.
QVector<BtbEntryChange> streamed(const Walk &before, const Walk &after, bool sideBySide)
{
    BtbEntryDiff diff;
    if (sideBySide) {
        for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
            if (i < before.size())
                diff.addBefore(*before[i].table, before[i].placement);
            if (i < after.size())
                diff.addAfter(*after[i].table, after[i].placement);
        }
    } else {
        for (const Board &b : before)
            diff.addBefore(*b.table, b.placement);
        for (const Board &b : after)
            diff.addAfter(*b.table, b.placement);
    }
    return diff.differences();
}

// "Bits/IN2 10 = 0,IN_DI8,0, > ": section/key, had before and has after, values.
QStringList describe(const QVector<BtbEntryChange> &changes)
{
    QStringList lines;
    for (const BtbEntryChange &c : changes)
        lines << QStringLiteral("%1/%2 %3%4 %5 > %6")
                         .arg(c.section, c.key)
                         .arg(int(c.hadBefore))
                         .arg(int(c.hasAfter))
                         .arg(c.before, c.after);
    return lines;
}

// 300 DI8 boards, each with its names Sa, Sb, Sc; moved: S0a goes from the
// first board to the last, in place of S299c.
Walk manyBoards(bool moved)
{
    Walk walk;
    for (int i = 0; i < 300; ++i) {
        const QString prefix = QStringLiteral("S%1").arg(i);
        QStringList names{ prefix + "a", prefix + "b", prefix + "c" };
        if (moved && i == 0)
            names[0].clear();
        if (moved && i == 299)
            names[2] = QStringLiteral("S0a");
        walk.push_back(board("DI8", names));
    }
    return walk;
}

struct BtbCase
{
    const char *name;
    std::function<Walk()> before;
    std::function<Walk()> after;
    QStringList expected;
};

class BtbEntries : public testing::TestWithParam<BtbCase>
{ };

TEST_P(BtbEntries, StreamedAsTheWholeTablesCompare)
{
    const Walk before = GetParam().before();
    const Walk after = GetParam().after();
    const QStringList whole = describe(wholeTables(before, after));
    EXPECT_EQ(whole, GetParam().expected);
    EXPECT_EQ(describe(streamed(before, after, true)), whole);
    EXPECT_EQ(describe(streamed(before, after, false)), whole);
}

const BtbCase kBtbCases[] = {
    { "same",
      [] {
          return Walk{ board("DI8", { "A", "B" }), board("DO4", { "C" }) };
      },
      [] {
          return Walk{ board("DI8", { "A", "B" }), board("DO4", { "C" }) };
      },
      {} },
    // Only the new version has bits, and the board at the end is new.
    { "boardAddedAtTheEnd",
      [] { return Walk{ board("DI8", {}) }; },
      [] {
          return Walk{ board("DI8", {}), board("DO4", { "C", "", "D" }, kCan) };
      },
      { "Type driver/CAN1 01  > 7,0", "Drivers/Out_DO4 01  > CAN1,1,1,4,0", "Bits/C 01  > Out_DO4,0,",
        "Bits/D 01  > Out_DO4,2," } },
    // A repeated name takes the next free one: when the first goes, the
    // second takes its name, and the suffixed entry is gone.
    { "repeatedNameShiftsItsSuffix",
      [] {
          return Walk{ board("DI8", { "A", "B" }), board("DI8", { "A" }) };
      },
      [] {
          return Walk{ board("DI8", { "", "B" }), board("DI8", { "A" }) };
      },
      { "Bits/A 11 In_DI8,0, > In_DI8_1,0,", "Bits/A_1 10 In_DI8_1,0, > " } },
    // Keys compare without regard to letter case.
    { "letterCase",
      [] {
          return Walk{ board("DI8", { "Lamp", "B", "Лампа" }) };
      },
      [] {
          return Walk{ board("DI8", { "LAMP", "b", "ЛАМПА" }) };
      },
      {} },
    // From the first board to the last: the entry waits the whole walk.
    { "movedFromFirstToLastBoard",
      [] {
          return Walk{ board("DO4", { "M" }, kCan), board("DO4", {}, kCan), board("DO4", { "X" }, kCan) };
      },
      [] {
          return Walk{ board("DO4", {}, kCan), board("DO4", {}, kCan), board("DO4", { "X", "M" }, kCan) };
      },
      { "Bits/M 11 Out_DO4,0, > Out_DO4_2,1," } },
    // Enough names for the key set to grow while entries wait.
    { "manyBoards",
      [] { return manyBoards(false); },
      [] { return manyBoards(true); },
      { "Bits/S0a 11 In_DI8,0, > In_DI8_299,2,", "Bits/S299c 10 In_DI8_299,2, > " } },
    { "noBitsLeft",
      [] {
          return Walk{ board("DI8", { "A", "B" }) };
      },
      [] { return Walk{ board("DI8", {}) }; },
      { "Bits/A 10 In_DI8,0, > ", "Bits/B 10 In_DI8,1, > " } },
    { "rackBoardMovedToCan",
      [] { return Walk{ board("DI8", { "A" }) }; },
      [] { return Walk{ board("DI8", { "A" }, kCan) }; },
      { "Type driver/STOJK 10 1,0 > ", "Type driver/CAN1 01  > 7,0",
        "Drivers/In_DI8 11 STOJK,0,0,8,0 > CAN1,0,1,8,0" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, BtbEntries, testing::ValuesIn(kBtbCases),
                         [](const testing::TestParamInfo<BtbCase> &info) { return std::string(info.param.name); });

} // namespace
