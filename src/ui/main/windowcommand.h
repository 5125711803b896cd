#pragma once

#include "ui/main/mainactions.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

// The menus and toolbars of the main window.
enum class Place { MenuBar, ProjectMenu, FileMenu, EditMenu, WindowMenu, BoardToolbar, ProjectToolbar };

// Where an item of a menu or toolbar stands. The items of a place go in the
// order of their positions; a separator stands between two neighbours whose
// positions differ in the tens.
struct Spot
{
    Place place;
    int position;
};

// When a command can be used; the main window enables it accordingly.
enum class EnableRule {
    Always,
    ActiveDocument, // a document window is active
    AnyWindow,      // any sub-window is active
    ExportIdle,     // no export is running
    ByItsRoom,      // the room that carries it out keeps it enabled
};

// One command of the main window, described once: the action, where it
// stands, when it is enabled and what it runs.
struct WindowCommand
{
    // The member of MainActions that holds the action; null for a command
    // reached by its name only.
    QAction *MainActions::*member = nullptr;
    // The action's object name: saved toolbars and the tests look it up.
    QString name;
    QString caption;
    // "short|long": the pop-up and the status bar text (MainActions::applyHint).
    QString hint;
    QList<QKeySequence> keys;
    int image = -1; // ImageList number; -1 for none
    QVector<Spot> spots;
    EnableRule enable = EnableRule::Always;
    // Empty when the room that carries it out connects it itself.
    std::function<void()> run;
    bool visible = true;
};
