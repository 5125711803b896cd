/*
 * Rebuilds the tail of a menu each time it is about to show, so titles, modified marks and the
 * checked item are read at that moment. refill() removes just the items it added itself, which it
 * remembers in m_items from one showing to the next.
 */
#include "ui/main/windowlistsection.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// The title as the window's frame shows it: "[*]" stands for the modified
// mark, "&" would be taken for a mnemonic.
QString shownTitle(const QMdiSubWindow *window)
{
    QString title = window->windowTitle();
    // Qt reads a doubled "[*]" as a literal one, so it is parked as \x01 while single marks are
    // replaced: for a modified window "a[*][*]b[*]" becomes "a[*]b*".
    title.replace(QLatin1String("[*][*]"), QStringLiteral("\x01"));
    title.replace(QLatin1String("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
    title.replace(QLatin1Char('\x01'), QLatin1String("[*]"));
    return title.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

WindowListSection::WindowListSection(QMenu *menu, QMdiArea *area)
    : QObject(menu),
      m_menu(menu),
      m_area(area)
{
    connect(menu, &QMenu::aboutToShow, this, &WindowListSection::refill);
}

void WindowListSection::refill()
{
    // Deleting an action also takes it out of the menu; the list must be cleared too, or the next
    // showing would delete the same pointers again.
    qDeleteAll(m_items);
    m_items.clear();
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : m_area->subWindowList()) {
        if (!window->isHidden())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    m_items.append(m_menu->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QPointer<QMdiSubWindow> window = windows.at(i);
        // Only 1 to 9 get a mnemonic, since it is a single character: "&10" would claim the key 1
        // again.
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        QAction *item = m_menu->addAction(number + shownTitle(window));
        item->setCheckable(true);
        item->setChecked(window == m_area->activeSubWindow());
        // The window may be destroyed before the item is triggered; the captured QPointer is then
        // null.
        connect(item, &QAction::triggered, m_area, [this, window] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            m_area->setActiveSubWindow(window);
        });
        m_items.append(item);
    }
}
