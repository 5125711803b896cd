/*
 * Collects actions, menus and widgets by place and position, then fills menu bars, menus and
 * toolbars from them. The add() overloads all go through insert(), which keeps each place sorted,
 * and the fill() overloads read a place through itemsOf(), which marks the borders between groups.
 * A bar is filled with what has been added by then, so add() has to come before fill().
 */
#include "ui/main/commandlayout.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

void CommandLayout::add(const Spot &spot, QAction *action)
{
    insert(spot, { spot.position, action, nullptr, nullptr });
}

void CommandLayout::add(const Spot &spot, QMenu *menu, std::optional<Place> contents)
{
    insert(spot, { spot.position, nullptr, menu, nullptr, contents });
}

void CommandLayout::add(const Spot &spot, QWidget *widget)
{
    insert(spot, { spot.position, nullptr, nullptr, widget });
}

void CommandLayout::insert(const Spot &spot, const Item &item)
{
    QVector<Item> &items = m_items[spot.place];
    // Equal positions keep the order they were added in: a second 20 put into 10, 20, 30 lands
    // just before the 30.
    const auto after = std::upper_bound(items.begin(), items.end(), item.position,
                                        [](int position, const Item &other) { return position < other.position; });
    items.insert(after, item);
}

QVector<CommandLayout::Item> CommandLayout::itemsOf(Place place) const
{
    QVector<Item> result;
    for (const Item &item : m_items.value(place)) {
        // Positions with the same tens form a group: 12 and 18 stand together, while 21 after 18
        // gets an item without content before it, which menus and toolbars show as a separator.
        if (!result.isEmpty() && result.last().position / 10 != item.position / 10)
            result.append(Item{ item.position, nullptr, nullptr, nullptr });
        result.append(item);
    }
    return result;
}

void CommandLayout::fill(Place place, QMenuBar *bar) const
{
    for (const Item &item : itemsOf(place)) {
        if (item.menu) {
            bar->addMenu(item.menu);
            // The submenu is filled from its own place by recursion, so the places must not lead
            // back to one another.
            if (item.contents)
                fill(*item.contents, item.menu);
        } else if (item.action) {
            bar->addAction(item.action);
        }
    }
}

void CommandLayout::fill(Place place, QMenu *menu) const
{
    for (const Item &item : itemsOf(place)) {
        if (item.menu) {
            menu->addMenu(item.menu);
            if (item.contents)
                fill(*item.contents, item.menu);
        } else if (item.action) {
            menu->addAction(item.action);
        } else {
            menu->addSeparator();
        }
    }
}

void CommandLayout::fill(Place place, QToolBar *toolbar) const
{
    for (const Item &item : itemsOf(place)) {
        if (item.widget)
            toolbar->addWidget(item.widget);
        else if (item.action)
            toolbar->addAction(item.action);
        else
            toolbar->addSeparator();
    }
}
