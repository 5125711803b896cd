#pragma once

#include "diff/comparison.h"

#include <memory>

class SignalTable;
struct BoardPlacement;

// The driver and bit entries that exports of two versions would write
// differently. Each version's boards are exported, in the order of its
// board walk, into a table of its own held in memory, exactly as the
// export command writes them into an empty file (a repeated signal gets the
// next free name, as the command line's default answer has it); the two
// tables are then compared entry by entry. System and panel drivers do not
// depend on the project's files and are left out.
class BtbEntryDiff
{
public:
    BtbEntryDiff();
    ~BtbEntryDiff();

    // The next board of the older (newer) version's walk.
    void addBefore(const SignalTable &table, const BoardPlacement &placement);
    void addAfter(const SignalTable &table, const BoardPlacement &placement);

    // Entries of the older table first, in file order, then the new ones.
    QVector<BtbEntryChange> differences() const;

private:
    struct Side;
    std::unique_ptr<Side> m_before;
    std::unique_ptr<Side> m_after;
};
