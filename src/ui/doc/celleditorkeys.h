#pragma once

#include <optional>

class QKeyEvent;
class QLineEdit;

// Left at the start of the text and Right at its end leave the cell editor
// for the neighbouring cell, as in a spreadsheet; anywhere else they move
// the caret. Only plain presses count: with Shift they extend the selection,
// and a selection is collapsed first.
namespace CellEditorKeys {

enum class Side { Left, Right };

std::optional<Side> sidewaysMove(const QLineEdit &editor, const QKeyEvent &event);

} // namespace CellEditorKeys
