#pragma once

#include <QRect>
#include <QString>

class ConnectorTableModel;
class DocumentUndo;
class PageGrid;
class TextBlock;

// The table copy, cut and paste of select mode on one page: blocks of
// signal and auxiliary text cells. Each changing command is one undo step.
namespace BlockCommands {

// The selection of grid without the pin label column, which is never part
// of a block; null when nothing is selected.
QRect target(const PageGrid &grid);

// The texts of cells become buffer; with cut the copied cells of pins that
// are not fixed are emptied.
void copy(ConnectorTableModel &model, DocumentUndo &undo, const QRect &cells, TextBlock &buffer, bool cut);

// Writes buffer, at its own size, from the top-left corner of cells. Rows of
// fixed pins keep their texts; what falls off the page is left out; texts
// the file cannot hold are left out too and described in the returned
// message (empty when everything went in).
QString paste(ConnectorTableModel &model, DocumentUndo &undo, const QRect &cells, const TextBlock &buffer);

} // namespace BlockCommands
