#pragma once

#include "ui/doc/celleditorkeys.h"

#include <QTableView>

#include <functional>

class ConnectorTableModel;
class QLineEdit;

// The pin table of one connector page (column 0 pin label, 1 signal,
// 2 auxiliary text). The cursor never rests on a pin label or on a fixed
// pin's label: every change of the current cell, whether from keys, clicks
// or code, passes the document's cell rule first.
//
// Edit mode: the in-place editor is open on the current cell whenever the
// grid has the focus, so typing edits at once. Select mode: no editing, one
// rectangle of cells can be selected.
class PageGrid : public QTableView
{
    Q_OBJECT

public:
    // Where the cursor goes when target is asked for: target itself, another
    // cell, or an invalid index when the cursor stays where it is.
    using CellRule = std::function<QModelIndex(PageGrid *grid, const QModelIndex &target)>;

    PageGrid(ConnectorTableModel *model, int rowPitch, QWidget *parent = nullptr);

    ConnectorTableModel *pageModel() const { return m_model; }
    void setCellRule(CellRule rule) { m_rule = std::move(rule); }
    const CellRule &cellRule() const { return m_rule; }

    // The cell-selection rule seen from the current cell, without side
    // effects: a pin label sends the cursor to column 1 of the current row;
    // a fixed pin's label is skipped, with the whole run of fixed pins, in
    // the direction of travel; at the first and last row the cursor stays
    // (invalid result).
    QModelIndex resolveTarget(const QModelIndex &target) const;

    void setSelectMode(bool selectMode);

    // The in-place editor while one is open, else nullptr.
    QLineEdit *inPlaceEditor() const;
    // Commits and closes the in-place editor, if one is open.
    void commitEditor();
    // Commits the editor and moves the cursor one cell the way the arrow
    // key would; the editor opens on the new cell, its caret on the side it
    // came from. False, with the editor left alone, when the cell rule
    // keeps the cursor where it is.
    bool leaveEditor(CellEditorKeys::Side side);
    // Enter in the editor: commits and moves up or down the column. Where
    // the cursor cannot move (first or last row) the editor stays open on
    // its cell with the text committed and unselected, so that the next key
    // adds to it instead of replacing it.
    void commitAndMove(CellEditorKeys::Side side);
    // Closes the editor and opens none again, before the page's model and
    // then the grid are destroyed: the document's structure has changed, so
    // its cells must not be read or written again.
    void retire();
    // The selected cells as a rectangle (x columns, y rows, inclusive);
    // the current cell when nothing is selected; null without a current cell.
    QRect selectionRect() const;

    int rowPitch() const { return m_rowPitch; }
    // Size that shows every row and column without scroll bars.
    QSize fullSize() const;

    // Typing in select mode does not jump to a matching cell: the grid is a
    // table to mark blocks in, not a list to search.
    void keyboardSearch(const QString &) override { }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void openEditorOnCurrent();

    ConnectorTableModel *m_model;
    CellRule m_rule;
    int m_rowPitch;
    bool m_selectMode = false;
    bool m_retired = false;
};
