#pragma once

#include "core/diff/change.h"

#include <QVector>

// The three texts of a pin that a table stores.
struct PinTexts
{
    QString signal;
    QString auxText;
    QString comment;

    bool isEmpty() const { return signal.isEmpty() && auxText.isEmpty() && comment.isEmpty(); }
};

// A pin whose texts differ between the two versions, before the moves are
// known. The comparison gathers these over all boards first, because a
// signal may move to another board.
struct PinDiff
{
    int section = 0; // the board, as the index of its group of changes
    ChangePlace place;
    PinTexts before;
    PinTexts after;
    // A pin of a board added or removed as a whole: it counts for moves
    // only, the board's own change stands for the rest.
    bool wholeBoard = false;
    // A fixed pin: its text is the board's label and never a signal that moves.
    bool fixed = false;
};

// Turns the pin differences into changes: a signal name that left one pin
// and appeared on another becomes one move (recorded in the section of the
// pin it left); what remains becomes additions, removals and changes of
// signal, auxiliary text and comment. A moved signal that leaves its pin
// bare and fills a bare pin takes its texts along: they are compared with
// the pin it came from. Each change goes to
// (*sections)[diff.section], in the order of pins.
void resolvePinDiffs(const QVector<PinDiff> &pins, QVector<QVector<Change>> *sections);
