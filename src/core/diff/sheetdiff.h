#pragma once

#include "core/diff/comparison.h"

class SignalTable;

// The connector sheets of the wiring bookation that two versions of a
// board print differently. A sheet carries the machine name, the
// connector's heading (board type, connector, direction, base address) and
// per pin its label, signal and auxiliary text; comments are not printed,
// so a changed comment needs no new sheet.
namespace SheetDiff {

// The sheets of one version of a board: the table (nullptr for none), the
// machine name printed on them and the page of each connector's sheet
// (empty when unknown).
struct BoardSheets
{
    const SignalTable *table = nullptr;
    QString machineName;
    QVector<int> pages;
};

// Appends one sheet change per connector whose sheet differs; a missing
// table gives no sheets, so every sheet of the other side is added or
// removed.
void compare(const BoardSheets &before, const BoardSheets &after, const ChangePlace &boardPlace,
             QVector<SheetChange> *sheets);

// The page on which each connector's sheet of table starts in the full
// export, the board's first sheet on *nextPage, by the export's own page
// breaks (every board starts a page); *nextPage becomes the page after
// the board's last sheet.
QVector<int> sheetPages(const SignalTable &table, int *nextPage);

} // namespace SheetDiff
