/*
 * Compares two versions of one board table. compare() reports the board's and connectors' own
 * changes at once but only collects pin differences, because telling a move from an addition and a
 * removal needs the pins of all boards; the caller passes them to resolvePinDiffs().
 * listWholeBoard() feeds the same list for a board present on one side only. compareTables() runs
 * the whole sequence for two single tables, without a project.
 */
#include "core/diff/tablecomparison.h"

#include "core/diff/btbentrydiff.h"
#include "core/diff/sheetdiff.h"

#include "core/book/connectortables.h"
#include "core/doc/signaltable.h"
#include "core/doc/signaltablefile.h"
#include "core/project/boardplacement.h"

#include <algorithm>

namespace TableComparison {

namespace {

PinTexts textsOf(const Pin &pin)
{
    return PinTexts{ pin.signal, pin.auxText, pin.comment };
}

// The connector's header as the file holds it: pin count, name, direction.
QString headerText(const Connector &connector)
{
    // A 32-pin input connector X1 marked as paint gives "32 X1 input Paint", so a change in any of
    // the four parts changes the text.
    return QStringLiteral("%1 %2 %3%4")
            .arg(QString::number(connector.pinCount()), connector.name,
                 connector.isInput ? QStringLiteral("input") : QStringLiteral("output"),
                 connector.isPaint ? QStringLiteral(" Paint") : QString());
}

Change boardChange(Change::Kind kind, Change::Subject subject, const ChangePlace &place, const QString &before,
                   const QString &after)
{
    Change change;
    change.kind = kind;
    change.subject = subject;
    change.place = place;
    change.before = before;
    change.after = after;
    return change;
}

void comparePins(const SignalTable &before, const SignalTable &after, int c, const ChangePlace &boardPlace, int section,
                 QVector<PinDiff> *pins)
{
    const Connector &old = before.connector(c);
    const Connector &now = after.connector(c);
    // A pin beyond the shorter side is compared with empty texts. From 3 pins to 5, the signals on
    // the last two show as new, while extra pins with no texts are skipped.
    const int count = std::max(old.pinCount(), now.pinCount());
    for (int p = 0; p < count; ++p) {
        const bool inOld = p < old.pinCount();
        const bool inNew = p < now.pinCount();
        PinDiff diff;
        diff.section = section;
        diff.before = inOld ? textsOf(old.pins.at(p)) : PinTexts();
        diff.after = inNew ? textsOf(now.pins.at(p)) : PinTexts();
        if (diff.before.signal == diff.after.signal && diff.before.auxText == diff.after.auxText
            && diff.before.comment == diff.after.comment)
            continue;
        // The place follows the new table where the pin still exists; a pin that is gone can only
        // be described from the old one.
        diff.place = pinPlace(boardPlace, inNew ? after : before, c, p);
        // Fixed on either side is enough to keep the pin out of the moves.
        diff.fixed = (inOld && old.pins.at(p).isFixed()) || (inNew && now.pins.at(p).isFixed());
        pins->append(diff);
    }
}

} // namespace

ChangePlace connectorPlace(const ChangePlace &boardPlace, const SignalTable &table, int connector)
{
    ChangePlace place = boardPlace;
    place.connector = connector;
    place.connectorName = table.connector(connector).name;
    return place;
}

ChangePlace pinPlace(const ChangePlace &boardPlace, const SignalTable &table, int connector, int pin)
{
    ChangePlace place = connectorPlace(boardPlace, table, connector);
    place.pin = pin;
    // Without a label the pin goes by its number from 1, so index 0 shows as "1".
    const QString label = table.pin(connector, pin).pinLabel.trimmed();
    place.pinLabel = label.isEmpty() ? QString::number(pin + 1) : label;
    return place;
}

bool compare(const SignalTable &before, const SignalTable &after, const ChangePlace &boardPlace, int section,
             QVector<Change> *changes, QVector<PinDiff> *pins)
{
    // Connectors of different board types do not correspond, so the comparison ends here with this
    // one change and adds no pins.
    if (before.boardName() != after.boardName()) {
        changes->append(boardChange(Change::Kind::OtherBoardType, Change::Subject::BoardType, boardPlace,
                                    before.boardName(), after.boardName()));
        return false;
    }
    if (before.baseAddress() != after.baseAddress())
        changes->append(boardChange(Change::Kind::Changed, Change::Subject::BaseAddress, boardPlace,
                                    ConnectorTables::hexAddress(before.baseAddress()),
                                    ConnectorTables::hexAddress(after.baseAddress())));
    // Connectors are matched by index, not by name: a renamed connector is a changed header, and
    // its pins are still compared.
    const int count = std::max(before.connectorCount(), after.connectorCount());
    for (int c = 0; c < count; ++c) {
        // A connector on one side only is reported as a whole. Its pins are not listed, so its
        // signals take no part in moves.
        if (c >= after.connectorCount()) {
            changes->append(boardChange(Change::Kind::Removed, Change::Subject::Connector,
                                        connectorPlace(boardPlace, before, c), headerText(before.connector(c)),
                                        QString()));
            continue;
        }
        if (c >= before.connectorCount()) {
            changes->append(boardChange(Change::Kind::Added, Change::Subject::Connector,
                                        connectorPlace(boardPlace, after, c), QString(),
                                        headerText(after.connector(c))));
            continue;
        }
        const QString oldHeader = headerText(before.connector(c));
        const QString newHeader = headerText(after.connector(c));
        if (oldHeader != newHeader)
            changes->append(boardChange(Change::Kind::Changed, Change::Subject::Connector,
                                        connectorPlace(boardPlace, after, c), oldHeader, newHeader));
        comparePins(before, after, c, boardPlace, section, pins);
    }
    return true;
}

void listWholeBoard(const SignalTable &table, bool isBefore, const ChangePlace &boardPlace, int section,
                    QVector<PinDiff> *pins)
{
    for (int c = 0; c < table.connectorCount(); ++c) {
        const Connector &connector = table.connector(c);
        for (int p = 0; p < connector.pinCount(); ++p) {
            const Pin &pin = connector.pins.at(p);
            // The list serves moves only, so a pin without a signal, or a fixed one, has nothing
            // to add.
            if (pin.signal.isEmpty() || pin.isFixed())
                continue;
            PinDiff diff;
            diff.section = section;
            diff.place = pinPlace(boardPlace, table, c, p);
            (isBefore ? diff.before : diff.after) = textsOf(pin);
            // Tells resolvePinDiffs() to report a move away from this pin but no signal or text
            // changes of its own.
            diff.wholeBoard = true;
            pins->append(diff);
        }
    }
}

bool sameContent(const SignalTable &before, const SignalTable &after)
{
    // Compares the two tables as they would be composed for the file, so a difference that does
    // not reach the file does not count.
    return SignalTableFile::compose(before) == SignalTableFile::compose(after);
}

Comparison compareTables(const SignalTable &before, const SignalTable &after)
{
    Comparison result;
    ChangePlace board;
    // With different types the label names both, as in "A / B".
    board.board = before.boardName() == after.boardName()
            ? after.boardName()
            : before.boardName() + QStringLiteral(" / ") + after.boardName();
    QVector<PinDiff> pins;
    // A single board needs one section. The moves and pin changes are appended to it after the
    // board and connector changes that compare() put there.
    QVector<QVector<Change>> sections(1);
    compare(before, after, board, 0, &sections[0], &pins);
    resolvePinDiffs(pins, &sections);
    result.changes = sections.at(0);

    int beforePage = 1, afterPage = 1;
    // Both sides get the same machine name, so it cannot make a sheet differ. Pages count from 1
    // on each side, as if the board were the whole book.
    SheetDiff::compare({ &before, QString(), SheetDiff::sheetPages(before, &beforePage) },
                       { &after, QString(), SheetDiff::sheetPages(after, &afterPage) }, board, &result.sheets);
    BtbEntryDiff btb;
    // One placement serves both tables, so the entries can differ only by what the tables hold.
    const BoardPlacement rack{ QString(), BoardPlacement::kRackCode, QStringLiteral("STOJK") };
    btb.addBefore(before, rack);
    btb.addAfter(after, rack);
    result.btbEntries = btb.differences();
    return result;
}

} // namespace TableComparison
