#pragma once

#include "diff/comparison.h"

#include <QTextStream>

// The comparison as the command line prints it.
namespace DiffReport {

// In Russian, grouped by board: the project's own changes, then per board
// its rows' changes and its pins ("X1/3: IN1 → IN7"), then the sheets to
// reprint, the driver and bit entries that change and the notes.
void writeText(const Comparison &comparison, QTextStream &out);

// The same as one JSON object (the shape is described in the README).
void writeJson(const Comparison &comparison, const QString &oldFile, const QString &newFile, QTextStream &out);

} // namespace DiffReport
