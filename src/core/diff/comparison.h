#pragma once

#include "core/diff/change.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A connector sheet of the wiring bookation whose text differs between
// the two versions: the sheet to reprint.
struct SheetChange
{
    enum class Kind { Added, Removed, Changed };

    Kind kind = Kind::Changed;
    ChangePlace place; // board and connector
    // The page on which the sheet starts in the full export of its version
    // (the older one for a removed sheet), from 1; 0 when that export would
    // not run (a project without board walk).
    int page = 0;

    bool operator==(const SheetChange &other) const
    {
        return kind == other.kind && place == other.place && page == other.page;
    }
};

// An entry of the driver and bit table that an export of the newer version
// would write differently from one of the older version.
struct BtbEntryChange
{
    QString section;
    QString key;
    bool hadBefore = false; // false: the entry is new
    bool hasAfter = false;  // false: the entry is gone
    QString before;
    QString after;

    bool operator==(const BtbEntryChange &other) const
    {
        return section == other.section && key == other.key && hadBefore == other.hadBefore
                && hasAfter == other.hasAfter && before == other.before && after == other.after;
    }
};

// What changed between two versions of a signal table or of a project: the
// changes in the order of the boards, connectors and pins, then what they
// mean for the printed sheets and for the driver and bit table. A plain
// value: the window and the command line each format it their own way.
struct Comparison
{
    QVector<Change> changes;
    QVector<SheetChange> sheets;
    QVector<BtbEntryChange> btbEntries;
    // Why a consequence could not be worked out (for example a project
    // whose board walk is empty); the changes themselves stand.
    QStringList notes;
    // The page of the newer version's full export on which the sensor
    // tables start (after the last board's sheets); 0 when unknown.
    int sensorPage = 0;

    // No change at all: the only answer that means "the same". A table that
    // could not be read is a change of its own, so it never looks the same.
    bool isSame() const { return changes.isEmpty(); }
    bool hasUnreadable() const;
};
