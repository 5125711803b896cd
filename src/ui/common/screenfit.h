#pragma once

#include <QList>
#include <QRect>

// Brings a window rectangle restored from the settings onto the screens as
// they are now: a placement saved at another scale or on a larger screen
// must not leave the window, or its status bar, out of reach.
namespace ScreenFit {

// rect shrunk to fit the available area it overlaps most (the first one
// when it overlaps none) and moved inside it; rect itself without areas.
QRect fit(const QRect &rect, const QList<QRect> &availableAreas);

// The same over the available geometries of the screens now attached.
QRect fitOnScreens(const QRect &rect);

} // namespace ScreenFit
