/*
 * Tabs a panel into its dock area in two steps: the flag is set during the call, the docking
 * itself runs on the next turn of the event loop.
 */
#include "ui/common/dockplacement.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTimer>

namespace DockPlacement {

void placeFirstTime(QMainWindow *host, QDockWidget *panel, bool *placed, const std::function<int()> &height)
{
    if (*placed || panel->isFloating())
        return;
    *placed = true;
    // Once the panel has its place in the area.
    QTimer::singleShot(0, panel, [host, panel, height] {
        for (QDockWidget *other : host->findChildren<QDockWidget *>()) {
            if (other != panel && other->isVisible() && !other->isFloating()
                && host->dockWidgetArea(other) == host->dockWidgetArea(panel)) {
                host->tabifyDockWidget(other, panel);
                break;
            }
        }
        panel->raise();
        // height() is called only now, so it can measure the panel as it is after docking, not as
        // it was when the call was made.
        host->resizeDocks({ panel }, { height() }, Qt::Vertical);
    });
}

} // namespace DockPlacement
