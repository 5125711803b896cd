#pragma once

#include "core/doc/boardsnapshot.h"

#include <QString>

class BookBuilder;
class BookTable;
class ExportSteps;

// The board part of the wiring book: for every connector of every
// board two heading lines and a table with one row per pin (pin label,
// signal, auxiliary text), with the wiring sketch of Paint connectors in
// an extra column on the left, and the page breaks between them.
class ConnectorTables
{
public:
    static constexpr int kPageLines = 50;
    static constexpr int kRowHeight = 14;    // points
    static constexpr int kSketchWidth = 100; // points

    ConnectorTables(BookBuilder *document, const QString &machineName);

    // Writes the blocks of all connectors of one board, making one step
    // per connector and one per pin row. Returns false when the steps say
    // stop; the document then holds the board only in part.
    bool writeBoard(const BoardSnapshot &board, ExportSteps *steps);

    static QString machineHeading(const QString &machineName);
    static QString connectorHeading(const BoardSnapshot &board, const Connector &connector);
    // At least three upper-case hexadecimal digits: 32 gives 020.
    static QString hexAddress(int address);
    // Whether the page ends after connector index of board, with usedLines
    // lines of the page taken before that connector's block.
    static bool breaksAfter(const BoardSnapshot &board, int index, int usedLines);

private:
    bool writeBlock(const BoardSnapshot &board, int index, ExportSteps *steps);
    void drawPaintMarks(BookTable &table, const Connector &connector, int row);

    BookBuilder *m_document;
    QString m_machineName;
    int m_usedLines = 0;
};
