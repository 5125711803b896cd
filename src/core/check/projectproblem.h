#pragma once

#include "core/project/project.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Where a problem of the project check sits, detailed enough for the window
// to open the board's document at the cell. Fields that do not apply keep
// their defaults: row problems have no connector and pin, pin problems carry
// their row as well.
struct ProblemPlace
{
    Project::Grid grid = Project::RackGrid; // the grid of the project window
    int row = -1;                           // index into Project::rows(grid), from 0 (the window's row row + 1)
    QString fileName;                       // the board's signal table file, as the row names it
    QString boardName;  // the board type: the document's for pin and address problems, else the row's
    int connector = -1; // connector index in the document
    QString connectorName;
    int pin = -1; // pin row in the connector, from 0
    QString pinLabel;

    bool hasRow() const { return row >= 0; }
    bool hasPin() const { return connector >= 0 && pin >= 0; }
};

// One thing the project check found: an error makes the driver and bit
// table or the wiring bookation of the project wrong or impossible; a
// note is worth a look but normal on a real machine (spare pins).
struct ProjectProblem
{
    enum Severity { Error, Note };

    enum Kind {
        NoFile,            // a board row without a file name: the exports stop at it
        FileNotOpened,     // the row's file does not exist or is not a signal table file
        FileUnreadable,    // the row's file exists but could not be read
        BoardNotInLibrary, // the row's board type is not in the board library
        BoardNameMismatch, // the file belongs to another board type than its row says
        SameFileTwice,     // a file already named by an earlier row: exported twice
        SparePins,         // bit pins of one connector without a signal (a note): left out of the table
        UnwritableSignal,  // a signal the driver and bit table cannot carry
        DuplicateSignal,   // a signal name that an earlier bit pin has already
        AddressOverlap,    // two rack boards whose address ranges overlap
        BadAddress,        // a row's address is no hexadecimal address
        AddressMismatch,   // a row's address differs from its table's base address
    };

    Kind kind = NoFile;
    Severity severity = Error;
    // One line in Russian that names the board, connector and pin (or the
    // project row) itself, so that it can be shown or printed as it is.
    QString message;
    ProblemPlace place;
    // DuplicateSignal: the bit pin that has the name first; AddressOverlap:
    // the earlier board; SameFileTwice: the earlier row. Otherwise unset.
    ProblemPlace otherPlace;
    // SparePins: the labels of the connector's spare pins, in pin order;
    // place is the first of them.
    QStringList pinLabels;

    static Severity severityOf(Kind kind) { return kind == SparePins ? Note : Error; }
};

using ProjectProblems = QVector<ProjectProblem>;
