/*
 * Chooses one screen area by shared pixels, then limits the rectangle's size before its position,
 * since only a rectangle no larger than the area can be moved wholly inside it.
 */
#include "ui/common/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    // Widened before multiplying, so the product cannot overflow an int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

namespace ScreenFit {

QRect fit(const QRect &rect, const QList<QRect> &availableAreas)
{
    if (availableAreas.isEmpty())
        return rect;
    QRect area = availableAreas.first();
    for (const QRect &candidate : availableAreas) {
        // Strictly greater: on a tie the earlier area stays.
        if (overlap(rect, candidate) > overlap(rect, area))
            area = candidate;
    }
    QRect result(rect.topLeft(), rect.size().boundedTo(area.size()));
    // In an area 1920 wide from 0, a rectangle at 1800 of width 400 ends at 2199; moving its right
    // edge to 1919 puts its left at 1520.
    if (result.right() > area.right())
        result.moveRight(area.right());
    if (result.bottom() > area.bottom())
        result.moveBottom(area.bottom());
    if (result.left() < area.left())
        result.moveLeft(area.left());
    if (result.top() < area.top())
        result.moveTop(area.top());
    return result;
}

QRect fitOnScreens(const QRect &rect)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return fit(rect, areas);
}

} // namespace ScreenFit
