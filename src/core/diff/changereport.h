#pragma once

#include "core/diff/comparison.h"

#include <QTextStream>

// The comparison in Russian words, as the command line prints it and the
// window lists it.
namespace ChangeReport {

// "Плата FILE (стойка, строка N):", or "Плата NAME:" for a table alone.
QString boardHeading(const ChangePlace &place);
// One change: a project's own ("название станка: A → B") or one of a board
// ("X1/3: IN1 → IN7", "X1/3: добавлен IN1", "перенесён ...").
QString changeLine(const Change &change);
// "BOARD, разъём X1, стр. 4: изменён".
QString sheetLine(const SheetChange &sheet);
// "[SECTION] KEY: OLD → NEW".
QString btbLine(const BtbEntryChange &entry);

// The whole report, grouped by board: the project's own changes, then per
// board its rows' changes and its pins, then the sheets to reprint, the
// driver and bit entries that change and the notes.
void writeText(const Comparison &comparison, QTextStream &out);

} // namespace ChangeReport
