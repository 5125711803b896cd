#include "sheetdiff.h"

#include "diff/tablecomparison.h"

#include "doc/signaltable.h"
#include "word/connectortables.h"

namespace SheetDiff {

namespace {

// The printed text of one connector's sheet, in the order the export writes it.
QStringList sheetText(const BoardSnapshot &board, int index, const QString &machineName)
{
    const Connector &connector = board.connectors.at(index);
    QStringList text{ ConnectorTables::machineHeading(machineName),
                      ConnectorTables::connectorHeading(board, connector) };
    text.reserve(2 + 3 * connector.pinCount());
    for (const Pin &pin : connector.pins) {
        text << pin.pinLabel << pin.signal << pin.auxText;
        if (connector.isPaint)
            text << QString::number(pin.drawShape) << QString::number(pin.drawNumber);
    }
    return text;
}

SheetChange sheet(SheetChange::Kind kind, const ChangePlace &boardPlace, const SignalTable &table, int connector)
{
    return SheetChange{ kind, TableComparison::connectorPlace(boardPlace, table, connector) };
}

} // namespace

void compare(const SignalTable *before, const SignalTable *after, const QString &machineBefore,
             const QString &machineAfter, const ChangePlace &boardPlace, QVector<SheetChange> *sheets)
{
    const BoardSnapshot old = before ? before->TakeSnapshot() : BoardSnapshot();
    const BoardSnapshot now = after ? after->TakeSnapshot() : BoardSnapshot();
    const int count = std::max(old.connectors.size(), now.connectors.size());
    for (int c = 0; c < count; ++c) {
        if (c >= now.connectors.size())
            sheets->append(sheet(SheetChange::Kind::Removed, boardPlace, *before, c));
        else if (c >= old.connectors.size())
            sheets->append(sheet(SheetChange::Kind::Added, boardPlace, *after, c));
        else if (sheetText(old, c, machineBefore) != sheetText(now, c, machineAfter))
            sheets->append(sheet(SheetChange::Kind::Changed, boardPlace, *after, c));
    }
}

} // namespace SheetDiff
