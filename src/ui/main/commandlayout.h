#pragma once

#include "ui/main/windowcommand.h"

#include <QMap>
#include <QVector>

#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Puts actions, submenus and widgets into the menus and toolbars of the
// main window by their spots (see Spot): collect everything, then fill.
class CommandLayout
{
public:
    void add(const Spot &spot, QAction *action);
    // A submenu; with contents, it is filled with the items of that place.
    void add(const Spot &spot, QMenu *menu, std::optional<Place> contents = std::nullopt);
    void add(const Spot &spot, QWidget *widget);

    void fill(Place place, QMenuBar *bar) const;
    void fill(Place place, QMenu *menu) const;
    void fill(Place place, QToolBar *toolbar) const;

private:
    struct Item
    {
        int position = 0;
        QAction *action = nullptr;
        QMenu *menu = nullptr;
        QWidget *widget = nullptr;
        std::optional<Place> contents;
    };

    // The items of a place by position, with a null item where a separator
    // goes.
    QVector<Item> itemsOf(Place place) const;
    void insert(const Spot &spot, const Item &item);

    QMap<Place, QVector<Item>> m_items;
};
