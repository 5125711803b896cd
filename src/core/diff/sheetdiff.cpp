/*
 * Finds the sheets that print differently by building the text of each connector's sheet for both
 * sides and comparing the lists, index by index. sheetPages() is run beforehand to work out where
 * each sheet lands; compare() only looks its numbers up in BoardSheets. The running page lives
 * with the caller.
 */
#include "core/diff/sheetdiff.h"

#include "core/diff/tablecomparison.h"

#include "core/book/connectortables.h"
#include "core/doc/signaltable.h"

#include <algorithm>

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
        // On other connectors a changed shape or number leaves the sheet's text the same.
        if (connector.isPaint)
            text << QString::number(pin.drawShape) << QString::number(pin.drawNumber);
    }
    return text;
}

SheetChange sheet(SheetChange::Kind kind, const ChangePlace &boardPlace, const BoardSheets &side, int connector)
{
    // Page 0 stands for an unknown page.
    return SheetChange{ kind, TableComparison::connectorPlace(boardPlace, *side.table, connector),
                        connector < side.pages.size() ? side.pages.at(connector) : 0 };
}

} // namespace

void compare(const BoardSheets &before, const BoardSheets &after, const ChangePlace &boardPlace,
             QVector<SheetChange> *sheets)
{
    const BoardSnapshot old = before.table ? before.table->takeSnapshot() : BoardSnapshot();
    const BoardSnapshot now = after.table ? after.table->takeSnapshot() : BoardSnapshot();
    const int count = std::max(old.connectors.size(), now.connectors.size());
    for (int c = 0; c < count; ++c) {
        // A removed sheet takes its place and page from the old side; added and changed ones take
        // them from the new side.
        if (c >= now.connectors.size())
            sheets->append(sheet(SheetChange::Kind::Removed, boardPlace, before, c));
        else if (c >= old.connectors.size())
            sheets->append(sheet(SheetChange::Kind::Added, boardPlace, after, c));
        else if (sheetText(old, c, before.machineName) != sheetText(now, c, after.machineName))
            sheets->append(sheet(SheetChange::Kind::Changed, boardPlace, after, c));
    }
}

QVector<int> sheetPages(const SignalTable &table, int *nextPage)
{
    const BoardSnapshot board = table.takeSnapshot();
    QVector<int> pages;
    pages.reserve(board.connectors.size());
    int usedLines = 0;
    for (int c = 0; c < board.connectors.size(); ++c) {
        pages.append(*nextPage);
        // usedLines is what earlier connectors took on the current page. With *nextPage at 5 and
        // two 10-pin connectors with no break after the first, both get page 5 and the second is
        // asked about with 12 lines used.
        if (ConnectorTables::breaksAfter(board, c, usedLines)) {
            usedLines = 0;
            ++*nextPage;
        } else {
            usedLines += board.connectors.at(c).pinCount() + 2;
        }
    }
    return pages;
}

} // namespace SheetDiff
