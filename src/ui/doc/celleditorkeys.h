#pragma once

#include <optional>

class QKeyEvent;
class QLineEdit;

// The keys that leave the cell editor for a neighbouring cell, as in a
// spreadsheet. Left at the start of the text and Right at its end; anywhere
// else they move the caret. Only plain presses count: with Shift they extend
// the selection, and a selection is collapsed first. Enter commits and goes
// down the column, Shift+Enter up.
namespace CellEditorKeys {

enum class Side { Left, Right, Up, Down };

std::optional<Side> sidewaysMove(const QLineEdit &editor, const QKeyEvent &event);
std::optional<Side> enterMove(const QKeyEvent &event);

} // namespace CellEditorKeys
