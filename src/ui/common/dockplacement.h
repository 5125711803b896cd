#pragma once

#include <functional>

class QDockWidget;
class QMainWindow;

namespace DockPlacement {

// Docked beside another panel of the same area of host (find, say), a
// panel gets half the width, too little for its lines: the first time it
// is shown (*placed still false) and docked, it joins a shown panel of its
// area as a tab instead, in front, height() pixels high. *placed becomes
// true; a floating panel is left where it is and waits for a later showing.
void placeFirstTime(QMainWindow *host, QDockWidget *panel, bool *placed, const std::function<int()> &height);

} // namespace DockPlacement
