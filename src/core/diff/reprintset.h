#pragma once

#include "core/diff/comparison.h"

#include <QSet>
#include <QStringList>

// The pages of the full wiring book to print again after a change of
// the project, and the first page that lists the changes.
namespace ReprintSet {

// The pages of the sheets that changed or are new (a sheet no longer
// needed has nothing to print).
QSet<int> pages(const Comparison &comparison);
// The page from which every page is printed again: the sensor tables when
// the sensor groups or the machine name changed, else 0.
int keepFrom(const Comparison &comparison);
// Nothing to print again.
bool isEmpty(const Comparison &comparison);

// "Лист изменений": the date, both project files and the changes as the
// report words them, one line each.
QStringList firstPage(const Comparison &comparison, const QString &oldFile, const QString &newFile);

} // namespace ReprintSet
