#pragma once

#include "diff/comparison.h"

class SignalTable;

// The connector sheets of the wiring documentation that two versions of a
// board print differently. A sheet carries the machine name, the
// connector's heading (board type, connector, direction, base address) and
// per pin its label, signal and auxiliary text; comments are not printed,
// so a changed comment needs no new sheet.
namespace SheetDiff {

// Appends one sheet change per connector whose sheet differs; a missing
// table (nullptr) gives no sheets, so every sheet of the other side is
// added or removed.
void compare(const SignalTable *before, const SignalTable *after, const QString &machineBefore,
             const QString &machineAfter, const ChangePlace &boardPlace, QVector<SheetChange> *sheets);

} // namespace SheetDiff
