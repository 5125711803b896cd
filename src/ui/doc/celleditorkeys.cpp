/*
 * Decides from a single key event, without touching the editor, which neighbouring cell to go to;
 * an empty result means the key does not leave the cell.
 */
#include "ui/doc/celleditorkeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace CellEditorKeys {

std::optional<Side> sidewaysMove(const QLineEdit &editor, const QKeyEvent &event)
{
    // The keypad flag is masked out so that arrows and Enter on the numeric keypad count as plain
    // presses.
    if (event.type() != QEvent::KeyPress || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
        || editor.hasSelectedText())
        return std::nullopt;
    // In an empty text position 0 is also the end, so both arrows leave the cell.
    if (event.key() == Qt::Key_Left && editor.cursorPosition() == 0)
        return Side::Left;
    if (event.key() == Qt::Key_Right && editor.cursorPosition() == editor.text().size())
        return Side::Right;
    return std::nullopt;
}

std::optional<Side> enterMove(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter))
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier)
        return Side::Down;
    if (modifiers == Qt::ShiftModifier)
        return Side::Up;
    return std::nullopt;
}

} // namespace CellEditorKeys
