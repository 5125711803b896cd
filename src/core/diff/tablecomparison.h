#pragma once

#include "core/diff/comparison.h"
#include "core/diff/pindiff.h"

class SignalTable;

namespace TableComparison {

// Compares two tables of one board: the base address and the connector
// headers go to *changes, the pins whose texts differ to *pins (section
// and board of boardPlace). Tables of different board types give one
// OtherBoardType change and nothing more; the function returns false then.
bool compare(const SignalTable &before, const SignalTable &after, const ChangePlace &boardPlace, int section,
             QVector<Change> *changes, QVector<PinDiff> *pins);

// Every pin of a table added or removed as a whole, as a pin difference
// that only a move can use.
void listWholeBoard(const SignalTable &table, bool isBefore, const ChangePlace &boardPlace, int section,
                    QVector<PinDiff> *pins);

// Whether the two tables would be written as the same file.
bool sameContent(const SignalTable &before, const SignalTable &after);

// The place of a connector, or of one of its pins, on a board.
ChangePlace connectorPlace(const ChangePlace &boardPlace, const SignalTable &table, int connector);
ChangePlace pinPlace(const ChangePlace &boardPlace, const SignalTable &table, int connector, int pin);

// The whole comparison of two table files: the changes, then the connector
// sheets and the driver and bit entries they change (the board placed in
// the rack, as a table alone is exported).
Comparison compareTables(const SignalTable &before, const SignalTable &after);

} // namespace TableComparison
