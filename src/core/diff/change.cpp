/*
 * Builds the readable path of a place, such as board/X1/3, and compares places and changes field
 * by field.
 */
#include "core/diff/change.h"

QString ChangePlace::pinPath() const
{
    QString text = connectorName;
    if (pin >= 0)
        text += QLatin1Char('/') + pinLabel;
    return text;
}

QString ChangePlace::path() const
{
    // Without a connector the path stops at the board, even when pin is set, as it is for a sensor
    // group.
    if (connector < 0)
        return board;
    return board + QLatin1Char('/') + pinPath();
}

bool ChangePlace::operator==(const ChangePlace &other) const
{
    return board == other.board && grid == other.grid && gridRow == other.gridRow && connector == other.connector
            && pin == other.pin && connectorName == other.connectorName && pinLabel == other.pinLabel;
}

bool Change::operator==(const Change &other) const
{
    return kind == other.kind && subject == other.subject && place == other.place && to == other.to
            && before == other.before && after == other.after && message == other.message;
}
