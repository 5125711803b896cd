#include "core/book/connectortables.h"

#include "core/book/bookbuilder.h"
#include "core/book/exportsteps.h"
#include "core/book/sketchmarks.h"

ConnectorTables::ConnectorTables(BookBuilder *document, const QString &machineName)
    : m_document(document),
      m_machineName(machineName)
{
}

QString ConnectorTables::machineHeading(const QString &machineName)
{
    return QStringLiteral("   Название станка:   ") + machineName;
}

QString ConnectorTables::connectorHeading(const BoardSnapshot &board, const Connector &connector)
{
    return board.boardName + QStringLiteral("  ") + connector.name
            + (connector.isInput ? QStringLiteral(" input ") : QStringLiteral(" output "))
            + QStringLiteral("  базовый адрес - ") + hexAddress(board.baseAddress) + QStringLiteral(" (HEX)");
}

QString ConnectorTables::hexAddress(int address)
{
    // A negative address shows as its 32-bit pattern, not with a sign.
    return QString::number(static_cast<uint>(address), 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

bool ConnectorTables::writeBoard(const BoardSnapshot &board, ExportSteps *steps)
{
    for (int s = 0; s < board.connectors.size(); ++s) {
        if (!writeBlock(board, s, steps))
            return false;
    }
    return true;
}

bool ConnectorTables::writeBlock(const BoardSnapshot &board, int index, ExportSteps *steps)
{
    const Connector &connector = board.connectors.at(index);
    if (!steps->step())
        return false;
    m_document->typeText(machineHeading(m_machineName));
    m_document->typeParagraph();
    m_document->typeText(connectorHeading(board, connector));
    m_document->typeParagraph();

    const int rows = connector.pinCount();
    // A table needs at least one row; a connector without pins keeps its
    // headings only.
    if (rows > 0) {
        const int sketch = connector.isPaint ? 1 : 0;
        BookTable &table = m_document->addTable(rows, sketch + 3);
        if (sketch) {
            table.setColumnWidth(0, Twips::fromPoints(kSketchWidth));
            table.setLeftBorder(CellBorder::None);
        }
        table.setColumnWidth(sketch, Twips::fromPoints(40));
        table.setColumnWidth(sketch + 1, Twips::fromPoints(300));
        table.setColumnWidth(sketch + 2, Twips::fromPoints(100));
        table.setRowHeight(Twips::fromPoints(kRowHeight));
        for (int j = 0; j < rows; ++j) {
            if (!steps->step())
                return false;
            const Pin &pin = connector.pins.at(j);
            if (sketch) {
                TableCell &cell = table.cell(j, 0);
                cell.top = CellBorder::None;
                cell.bottom = CellBorder::None;
                cell.noSideMargins = true;
            }
            table.cell(j, sketch).text = pin.pinLabel;
            table.cell(j, sketch + 1).text = pin.signal;
            table.cell(j, sketch + 2).text = pin.auxText;
            if (connector.isPaint)
                drawPaintMarks(table, connector, j);
        }
    }

    if (breaksAfter(board, index, m_usedLines)) {
        m_usedLines = 0;
        m_document->insertPageBreak();
    } else {
        m_usedLines += rows + 2;
    }
    return true;
}

// The next block, with its two heading lines, must fit on the page after
// this one with its own two; a Paint connector and a board's last
// connector always end their page.
bool ConnectorTables::breaksAfter(const BoardSnapshot &board, int index, int usedLines)
{
    const Connector &connector = board.connectors.at(index);
    if (connector.isPaint || index == board.connectors.size() - 1)
        return true;
    return board.connectors.at(index + 1).pinCount() + usedLines + connector.pinCount() + 4 > kPageLines;
}

void ConnectorTables::drawPaintMarks(BookTable &table, const Connector &connector, int row)
{
    table.cell(row, 0).lines = SketchMarks::rowLines(connector.pins, row, kSketchWidth, kRowHeight);
    const Pin &pin = connector.pins.at(row);
    if (pin.drawShape != 3)
        return;
    // A switch contact spans its row and the row above, labelled in the
    // middle. The first row has no row above, and a row already taken by
    // another contact is not joined again: such a contact keeps its label
    // in its own row.
    int labelRow = row;
    if (row > 0) {
        const TableCell &above = table.cell(row - 1, 0);
        if (above.merge == TableCell::Merge::None && above.text.isEmpty() && table.mergeWithAbove(row, 0))
            labelRow = row - 1;
    }
    TableCell &label = table.cell(labelRow, 0);
    label.text = SketchMarks::contactLabel(pin);
    label.centredVertically = true;
    label.textIndent = Twips::fromPoints(3);
}
