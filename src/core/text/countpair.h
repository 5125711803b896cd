#pragma once

#include <QString>

class LineSource;

// The "count;extra" line of the board library and of a signal table (the
// number of inputs or outputs and the number after ";"), read the same way
// in both. On failure the source's error tells what was expected:
// lineExpected when the line is missing, "ожидалось \"число;число\"" +
// pairNote when it has no ";", and "число " + what or "второе число " + what
// for a field that is no number. extra may be nullptr: the second number
// is then not read (not even checked).
bool readCountPair(LineSource &source, int index, const QString &lineExpected, const QString &pairNote,
                   const QString &what, int *count, int *extra);
