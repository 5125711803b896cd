#include "core/diff/pindiff.h"

#include <QHash>

#include <algorithm>

namespace {

struct MoveLinks
{
    QVector<int> to;   // per pin: the pin its old signal moved to, or -1
    QVector<int> from; // per pin: the pin its new signal came from, or -1
};

// Pairs, name by name and in pin order, the pins a signal left with the
// pins it appeared on.
MoveLinks findMoves(const QVector<PinDiff> &pins)
{
    QHash<QString, QVector<int>> left;
    QHash<QString, QVector<int>> arrived;
    for (int i = 0; i < pins.size(); ++i) {
        const PinDiff &pin = pins.at(i);
        if (pin.fixed || pin.before.signal == pin.after.signal)
            continue;
        if (!pin.before.signal.isEmpty())
            left[pin.before.signal].append(i);
        if (!pin.after.signal.isEmpty())
            arrived[pin.after.signal].append(i);
    }
    MoveLinks links{ QVector<int>(pins.size(), -1), QVector<int>(pins.size(), -1) };
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        const QVector<int> targets = arrived.value(it.key());
        const int pairs = std::min(it.value().size(), targets.size());
        for (int k = 0; k < pairs; ++k) {
            links.to[it.value().at(k)] = targets.at(k);
            links.from[targets.at(k)] = it.value().at(k);
        }
    }
    return links;
}

Change pinChange(Change::Kind kind, Change::Subject subject, const PinDiff &pin, const QString &before,
                 const QString &after)
{
    Change change;
    change.kind = kind;
    change.subject = subject;
    change.place = pin.place;
    change.before = before;
    change.after = after;
    return change;
}

// The signal's own change at a pin, with what moves already tell taken out.
void addSignalChange(const PinDiff &pin, bool movedAway, bool movedHere, QVector<Change> *changes)
{
    const QString &was = pin.before.signal;
    const QString &is = pin.after.signal;
    if (was == is)
        return;
    const bool wasLeft = !was.isEmpty() && !movedAway;
    const bool isNew = !is.isEmpty() && !movedHere;
    if (wasLeft && isNew)
        changes->append(pinChange(Change::Kind::Changed, Change::Subject::Signal, pin, was, is));
    else if (isNew)
        changes->append(pinChange(Change::Kind::Added, Change::Subject::Signal, pin, QString(), is));
    else if (wasLeft)
        changes->append(pinChange(Change::Kind::Removed, Change::Subject::Signal, pin, was, QString()));
}

void addTextChange(Change::Subject subject, const PinDiff &pin, const QString &before, const QString &after,
                   QVector<Change> *changes)
{
    if (before != after)
        changes->append(pinChange(Change::Kind::Changed, subject, pin, before, after));
}

} // namespace

void resolvePinDiffs(const QVector<PinDiff> &pins, QVector<QVector<Change>> *sections)
{
    const MoveLinks links = findMoves(pins);
    for (int i = 0; i < pins.size(); ++i) {
        const PinDiff &pin = pins.at(i);
        QVector<Change> &changes = (*sections)[pin.section];
        const int to = links.to.at(i);
        const int from = links.from.at(i);
        if (to >= 0) {
            Change move =
                    pinChange(Change::Kind::Moved, Change::Subject::Signal, pin, pin.before.signal, pin.before.signal);
            move.to = pins.at(to).place;
            changes.append(move);
        }
        if (pin.wholeBoard)
            continue;
        addSignalChange(pin, to >= 0, from >= 0, &changes);
        // Texts travel with a moved signal only where the move leaves a pin
        // bare and fills a bare one: the vacated pin has nothing left to
        // report, the filled one is compared with the pin the signal came
        // from. Anywhere else a pin's texts stayed where they were, and each
        // pin is compared with itself: a bare pin that only received a
        // signal never had the texts that stayed behind.
        if (to >= 0 && pin.after.isEmpty() && pins.at(to).before.isEmpty())
            continue;
        const bool filledBare = from >= 0 && pin.before.isEmpty() && pins.at(from).after.isEmpty();
        const PinTexts &before = filledBare ? pins.at(from).before : pin.before;
        addTextChange(Change::Subject::AuxText, pin, before.auxText, pin.after.auxText, &changes);
        addTextChange(Change::Subject::Comment, pin, before.comment, pin.after.comment, &changes);
    }
}
