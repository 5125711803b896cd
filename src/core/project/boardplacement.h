#pragma once

#include <QString>
#include <QVector>

// One board of a project as the exports walk it: its signal table file and
// where it sits, in the rack (1, "STOJK") or on the CAN bus (7, "CAN").
struct BoardPlacement
{
    static constexpr int kRackCode = 1;
    static constexpr int kCanCode = 7;

    QString fileName;
    int locationCode = kRackCode;
    QString locationName;

    bool isOnCanBus() const { return locationCode == kCanCode; }
    bool operator==(const BoardPlacement &other) const
    {
        return fileName == other.fileName && locationCode == other.locationCode && locationName == other.locationName;
    }
};

using BoardWalk = QVector<BoardPlacement>;
