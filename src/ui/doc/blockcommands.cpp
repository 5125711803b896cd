/*
 * Moves rectangular blocks of text between a connector page and a TextBlock buffer. target() turns
 * the grid's selection into the cell rectangle that copy() and paste() take; both write through
 * the model inside an undo step. paste() then explains what was lost from two sources: leftOut()
 * works out the rows and columns that had no cell to go to, and the model's write returns the
 * single texts it refused.
 */
#include "ui/doc/blockcommands.h"

#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltable.h"
#include "core/doc/textblock.h"
#include "ui/doc/documentundo.h"
#include "ui/doc/pagegrid.h"

#include <QStringList>

namespace BlockCommands {

QRect target(const PageGrid &grid)
{
    QRect cells = grid.selectionRect();
    // Only the left edge moves, so columns 0 to 2 become 1 to 2. A selection of the label column
    // alone ends with no width, which QRect reports as isEmpty() but not as isNull().
    if (!cells.isNull() && cells.left() < ConnectorTableModel::SignalColumn)
        cells.setLeft(ConnectorTableModel::SignalColumn);
    return cells;
}

void copy(ConnectorTableModel &model, DocumentUndo &undo, const QRect &cells, TextBlock &buffer, bool cut)
{
    // The texts must be read before the cut below empties the same cells.
    buffer = model.readBlock(cells.top(), cells.left(), cells.height(), cells.width());
    // Emptying is a block write of empty texts, which passes the rows of
    // fixed pins by.
    DocumentUndo::Step step(&undo, QStringLiteral("вырезание блока"));
    if (cut)
        model.writeBlock(cells.top(), cells.left(), TextBlock(cells.height(), cells.width()));
}

namespace {

// What of a block did not go in, and why: the rows below the last pin, the
// rows of fixed pins and the columns right of the auxiliary text. Empty
// when every row and column of the block has a cell to go to.
QStringList leftOut(const ConnectorTableModel &model, const QRect &cells, const TextBlock &buffer)
{
    const Connector &connector = model.table()->connector(model.connectorIndex());
    const int top = cells.top();
    const int rows = buffer.rowCount();
    // For 4 rows pasted at row 8 of a page with 10, this is 8 + 4 - 10 = 2. The loop below stops
    // at the page's end, so no row is counted both here and as fixed.
    const int below = qMax(0, top + rows - model.rowCount());
    QStringList fixedLabels;
    for (int r = top; r < qMin(top + rows, model.rowCount()); ++r) {
        if (model.isFixedRow(r))
            fixedLabels << connector.pins.at(r).pinLabel;
    }
    // With three columns, a block two wide pasted at column 2 loses 2 + 2 - 3 = 1.
    const int right = qMax(0, cells.left() + buffer.columnCount() - int(ConnectorTableModel::ColumnCount));
    QStringList lines;
    if (below == 0 && fixedLabels.isEmpty() && right == 0)
        return lines;
    // Continuing with 4 rows, 2 of them below the page and 1 fixed, 1 row is reported as inserted.
    // A row counts even if one of its texts was refused; those cells are listed separately by
    // paste().
    const int pasted = rows - below - int(fixedLabels.size());
    lines << QStringLiteral("Разъём %1: вставлено строк: %2 из %3.").arg(connector.name).arg(pasted).arg(rows);
    if (below > 0) {
        const QString last = connector.pins.isEmpty() ? QString() : connector.pins.last().pinLabel;
        lines << QStringLiteral("Не вставлено строк: %1 - ниже последнего контакта разъёма (%2) контактов нет.")
                         .arg(below)
                         .arg(last);
    }
    if (!fixedLabels.isEmpty()) {
        lines << QStringLiteral("Не вставлено строк: %1 - на контактах с постоянной надписью (%2).")
                         .arg(fixedLabels.size())
                         .arg(fixedLabels.join(QStringLiteral(", ")));
    }
    if (right > 0) {
        lines << QStringLiteral("Не вставлено столбцов: %1 из %2 - правее второго текста столбцов нет.")
                         .arg(right)
                         .arg(buffer.columnCount());
    }
    return lines;
}

} // namespace

QString paste(ConnectorTableModel &model, DocumentUndo &undo, const QRect &cells, const TextBlock &buffer)
{
    QVector<ConnectorTableModel::RefusedCell> refused;
    {
        // The inner scope ends the undo step right after the write, before the message is put
        // together.
        DocumentUndo::Step step(&undo, QStringLiteral("вставка блока"));
        refused = model.writeBlock(cells.top(), cells.left(), buffer);
    }
    // Can be worked out after the write, as it depends on the block's size and the page's pins and
    // not on the cell texts.
    QStringList lines = leftOut(model, cells, buffer);
    if (refused.isEmpty())
        return lines.join(QLatin1Char('\n'));
    const Connector &connector = model.table()->connector(model.connectorIndex());
    // An empty line separates the two parts of the message.
    if (!lines.isEmpty())
        lines << QString();
    lines << QStringLiteral("Разъём %1: не всё вставлено, в этих ячейках оставлен прежний текст:").arg(connector.name);
    // cell.row is used as a pin index of the page, not as a row within the block.
    for (const ConnectorTableModel::RefusedCell &cell : refused) {
        // All four strings go into one arg() call, so a "%1" inside a cell's text is not taken for
        // a placeholder.
        lines << QStringLiteral("контакт %1, %2: \"%3\" - %4")
                         .arg(connector.pins.at(cell.row).pinLabel,
                              cell.column == ConnectorTableModel::SignalColumn ? QStringLiteral("сигнал")
                                                                               : QStringLiteral("текст"),
                              cell.text, cell.problem);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace BlockCommands
