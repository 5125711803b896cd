#pragma once

#include <QString>

// Where a change sits: a board, optionally one of its connectors and one
// pin of that connector.
struct ChangePlace
{
    // The board as the report names it: the file name of its table in a
    // project (the board type when the row has none), the board type when
    // two tables are compared. Empty for the project as a whole.
    QString board;
    // The board's row in the project: grid 0 the rack, 1 the CAN grid; -1
    // when two tables are compared or for the project as a whole.
    int grid = -1;
    int gridRow = -1;
    // Index of the connector in the table and of the pin in the connector;
    // -1 when the change is about the board or the connector as a whole.
    int connector = -1;
    int pin = -1;
    QString connectorName;
    QString pinLabel; // the pin's label, or its number from 1 when it has none

    // "board/connector/pin", as far as the place goes.
    QString path() const;
    // "connector/pin" (or the connector alone): the place within its board.
    QString pinPath() const;

    bool operator==(const ChangePlace &other) const;
};

// One difference between an older and a newer version.
struct Change
{
    enum class Kind {
        Added,
        Removed,
        Changed,
        Moved,          // a signal name left place and appeared at to
        Renamed,        // a board row's file name changed, its table did not
        Unreadable,     // a table of this board could not be read: nothing of it is compared
        OtherBoardType, // the two tables are of different board types: nothing more is compared
    };
    enum class Subject {
        MachineName,
        ProjectKind,
        SensorGroup, // place.pin is the group's index (0 to 2)
        Board,       // a board row as a whole, or its table
        BoardType,
        FileName,
        Address,     // the address typed in the project's row
        Location,    // "STOJK" or "CAN", as the exports place the board
        BaseAddress, // the base address stored in the table
        Connector,   // the connector's header: name, pin count, direction
        Signal,
        AuxText,
        Comment,
    };

    Kind kind = Kind::Changed;
    Subject subject = Subject::Signal;
    ChangePlace place; // for a move, where the signal was
    ChangePlace to;    // for a move, where it is now
    QString before;    // the old text (a move: the signal name); empty when added
    QString after;     // the new text; empty when removed
    QString message;   // Unreadable: "FILE:LINE: what was wrong" (or the file and why)

    bool operator==(const Change &other) const;
};
