#pragma once

#include "core/diff/change.h"

#include <QColor>
#include <QIcon>
#include <QString>

// The backgrounds of changed cells: one per kind of change, each a step
// lighter or darker than the next, so that the four stay apart in grey
// and on a monochrome printout, and light enough for black text.
namespace ChangeTints {

// The kinds that tint a cell, lightest first.
inline constexpr Change::Kind kTinted[] = { Change::Kind::Added, Change::Kind::Changed, Change::Kind::Moved,
                                            Change::Kind::Removed };

// The tint of a kind; an invalid colour for the kinds no cell shows.
QColor color(Change::Kind kind);
// "добавлено", "изменено", "перенесено", "удалено"; the other kinds by name.
QString name(Change::Kind kind);
// A small square of the tint with a dark frame, for lists and the legend.
QIcon swatch(Change::Kind kind, int size);

} // namespace ChangeTints
