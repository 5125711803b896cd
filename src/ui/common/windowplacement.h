#pragma once

#include <QString>

class QSettings;
class QWidget;

// The placement of a window in the per-user store, in the group named after
// the window's class: "NormPos" (left,top,right,bottom of the normal
// geometry, "%d,%d,%d,%d"), "ShowCmd" (1 normal, 2 minimised, 3
// maximised), "MinMaxPos", "PixelsPerInch", "Flags", "Visible" and
// "FormVersion".
namespace WindowPlacement {

void save(QSettings &store, const QString &group, const QWidget *window, int formVersion);

// Applies a stored placement when the group's "FormVersion" is at least
// formVersion and the stored rectangle lies on a screen; the window is
// shrunk and moved to fit on that screen. A minimised window comes back
// normal. Returns whether anything was applied.
bool restore(QSettings &store, const QString &group, QWidget *window, int formVersion);

} // namespace WindowPlacement
