/*
 * Stores a window's geometry and state in one settings group and applies them again. restore()
 * reads its values and closes the group first, then makes its checks before touching the window,
 * so a refused placement leaves the window as it was. Of the values save() writes, it uses only
 * the version, NormPos and ShowCmd.
 */
#include "ui/common/windowplacement.h"

#include "core/settings/settingsgroups.h"
#include "ui/common/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

enum ShowCmd { ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3 };

// Right and bottom are written one past the last pixel, unlike QRect::right() and bottom():
// 800x600 at 100,50 becomes "100,50,900,650".
QString rectText(const QRect &rect)
{
    return QString::asprintf("%d,%d,%d,%d", rect.left(), rect.top(), rect.left() + rect.width(),
                             rect.top() + rect.height());
}

// Reverses rectText(): "100,50,900,650" gives last pixels 899 and 649, so 800x600 again. An empty
// or inverted rectangle returns false, though *rect has been written by then.
bool parseRect(const QString &text, QRect *rect)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    *rect = QRect(QPoint(values[0], values[1]), QPoint(values[2] - 1, values[3] - 1));
    return rect->width() > 0 && rect->height() > 0;
}

bool onSomeScreen(const QRect &rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(rect))
            return true;
    }
    return false;
}

} // namespace

namespace WindowPlacement {

void save(QSettings &store, const QString &group, const QWidget *window, int formVersion)
{
    int showCmd = ShowNormal;
    // Tested first because a window minimised from the maximised state carries both flags; it is
    // stored as maximised.
    if (window->isMaximized())
        showCmd = ShowMaximized;
    else if (window->isMinimized())
        showCmd = ShowMinimized;
    store.beginGroup(group);
    store.setValue(SettingsGroups::kFormVersionKey, formVersion);
    store.setValue(QStringLiteral("Flags"), 0);
    store.setValue(QStringLiteral("ShowCmd"), showCmd);
    store.setValue(QStringLiteral("PixelsPerInch"), window->logicalDpiY());
    store.setValue(QStringLiteral("MinMaxPos"), QStringLiteral("-1,-1,-1,-1"));
    store.setValue(QStringLiteral("NormPos"), rectText(window->normalGeometry()));
    store.setValue(QStringLiteral("Visible"), window->isVisible() ? 1 : 0);
    store.endGroup();
}

bool restore(QSettings &store, const QString &group, QWidget *window, int formVersion)
{
    store.beginGroup(group);
    const bool known = store.contains(SettingsGroups::kFormVersionKey);
    const int version = store.value(SettingsGroups::kFormVersionKey, 0).toInt();
    const QString normPos = store.value(QStringLiteral("NormPos")).toString();
    const int showCmd = store.value(QStringLiteral("ShowCmd"), ShowNormal).toInt();
    store.endGroup();

    QRect rect;
    // The key must exist, since the default version 0 would pass for a formVersion of 0. With
    // formVersion 2, a stored 1 is refused and a 3 accepted.
    if (!known || version < formVersion || !parseRect(normPos, &rect) || !onSomeScreen(rect))
        return false;
    window->setGeometry(ScreenFit::fitOnScreens(rect));
    // Maximised only after the geometry is set, so that the fitted rectangle is what the window
    // returns to.
    if (showCmd == ShowMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace WindowPlacement
