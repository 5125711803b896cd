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
    if (!cells.isNull() && cells.left() < ConnectorTableModel::SignalColumn)
        cells.setLeft(ConnectorTableModel::SignalColumn);
    return cells;
}

void copy(ConnectorTableModel &model, DocumentUndo &undo, const QRect &cells, TextBlock &buffer, bool cut)
{
    buffer = model.readBlock(cells.top(), cells.left(), cells.height(), cells.width());
    // Emptying is a block write of empty texts, which passes the rows of
    // fixed pins by.
    DocumentUndo::Step step(&undo, QStringLiteral("вырезание блока"));
    if (cut)
        model.writeBlock(cells.top(), cells.left(), TextBlock(cells.height(), cells.width()));
}

QString paste(ConnectorTableModel &model, DocumentUndo &undo, const QRect &cells, const TextBlock &buffer)
{
    QVector<ConnectorTableModel::RefusedCell> refused;
    {
        DocumentUndo::Step step(&undo, QStringLiteral("вставка блока"));
        refused = model.writeBlock(cells.top(), cells.left(), buffer);
    }
    if (refused.isEmpty())
        return QString();
    const Connector &connector = model.table()->connector(model.connectorIndex());
    QStringList lines;
    lines << QStringLiteral("Разъём %1: не всё вставлено, в этих ячейках оставлен прежний текст:").arg(connector.name);
    for (const ConnectorTableModel::RefusedCell &cell : refused) {
        lines << QStringLiteral("контакт %1, %2: \"%3\" - %4")
                         .arg(connector.pins.at(cell.row).pinLabel,
                              cell.column == ConnectorTableModel::SignalColumn ? QStringLiteral("сигнал")
                                                                               : QStringLiteral("текст"),
                              cell.text, cell.problem);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace BlockCommands
