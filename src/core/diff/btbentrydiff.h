#pragma once

#include "core/diff/comparison.h"

#include <memory>

class BitEntryMatch;
class SignalTable;
struct BoardPlacement;

// The driver and bit entries that exports of two versions would write
// differently. Each version's boards are exported, in the order of its
// board walk, exactly as the export command writes them into an empty file
// (a repeated signal gets the next free name, as the command line's default
// answer has it), and the two are compared entry by entry. The few entries
// per board of the identification, driver type and driver sections are
// held whole; the bits, one per pin, are compared as they are written, so
// the two versions' boards are best added side by side. System and panel
// drivers do not depend on the project's files and are left out.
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
    std::unique_ptr<BitEntryMatch> m_bits;
    std::unique_ptr<Side> m_before;
    std::unique_ptr<Side> m_after;
};
