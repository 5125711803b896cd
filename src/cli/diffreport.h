#pragma once

#include "core/diff/comparison.h"

#include <QTextStream>

// The comparison as the command line prints it.
namespace DiffReport {

// The comparison as one JSON object (the shape is described in the README);
// the text report is ChangeReport::writeText.
void writeJson(const Comparison &comparison, const QString &oldFile, const QString &newFile, QTextStream &out);

} // namespace DiffReport
