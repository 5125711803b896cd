/*
 * Keeps the cursor, the selection and the in-place editor of a pin table in step with the cell
 * rule and the current mode. A replacement selection model sends each valid request for a new
 * current cell through the rule, whatever caused it. Key moves are first resolved without side
 * effects by resolveTarget, then carried out through that selection model. Opening an editor on
 * focus goes through one guarded helper, which the mode and retire flags can block, so those flags
 * must be set before an editor is closed.
 */
#include "ui/doc/pagegrid.h"

#include "core/doc/connectortablemodel.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace {

// Puts every change of the current cell through the grid's rule, so that
// mouse, keyboard and programmatic moves obey it alike.
class RuledSelectionModel : public QItemSelectionModel
{
public:
    RuledSelectionModel(PageGrid *grid, QAbstractItemModel *model)
        : QItemSelectionModel(model, grid),
          m_grid(grid)
    {
    }

    // An invalid index clears the current cell and bypasses the rule, as does a grid without a
    // rule. Otherwise the rule's answer replaces the requested cell with the same selection
    // command, and an invalid answer leaves both the current cell and the selection alone.
    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (!index.isValid() || !m_grid->cellRule()) {
            QItemSelectionModel::setCurrentIndex(index, command);
            return;
        }
        const QModelIndex target = m_grid->cellRule()(m_grid, index);
        if (target.isValid())
            QItemSelectionModel::setCurrentIndex(target, command);
    }

private:
    PageGrid *m_grid;
};

const QAbstractItemView::EditTriggers kEditModeTriggers = QAbstractItemView::CurrentChanged
        | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed;

} // namespace

PageGrid::PageGrid(ConnectorTableModel *model, int rowPitch, QWidget *parent)
    : QTableView(parent),
      m_model(model),
      m_rowPitch(rowPitch)
{
    setModel(model);
    QItemSelectionModel *defaultSelection = selectionModel();
    // The view does not delete a selection model it is replaced with, so the default one is
    // fetched beforehand and deleted by hand. The new one is a child of the grid.
    setSelectionModel(new RuledSelectionModel(this, model));
    delete defaultSelection;

    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Lowered before the row height is set, since a style's larger minimum would otherwise
    // override a small pitch and break the height that fullSize computes.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowPitch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setAutoScroll(false);
    setSelectMode(false);
}

QModelIndex PageGrid::resolveTarget(const QModelIndex &target) const
{
    if (!target.isValid())
        return QModelIndex();
    const QModelIndex current = currentIndex();
    // With no current cell the row counts as -1, so every target lies below it and fixed rows are
    // skipped downwards.
    const int currentRow = current.isValid() ? current.row() : -1;
    int row = target.row();
    int column = target.column();
    if (column == ConnectorTableModel::LabelColumn) {
        if (currentRow >= 0)
            row = currentRow;
        column = ConnectorTableModel::SignalColumn;
    }
    const int lastRow = m_model->rowCount() - 1;
    // Only the signal column is restricted; the auxiliary text of a fixed pin stays reachable.
    // Going from row 5 to row 4 with rows 4 and 3 fixed ends on row 2. If the run reaches the
    // first or last row, or the target is in the current row, there is no direction left to go and
    // the result is invalid.
    while (column == ConnectorTableModel::SignalColumn && m_model->isFixedRow(row)) {
        if (currentRow > row && row > 0)
            --row;
        else if (currentRow < row && row < lastRow)
            ++row;
        else
            return QModelIndex();
    }
    return m_model->index(row, column);
}

void PageGrid::setSelectMode(bool selectMode)
{
    // Set before commitEditor, because closing the editor can return the focus to the grid, and
    // focusInEvent would then open a new one.
    m_selectMode = selectMode;
    if (selectMode) {
        commitEditor();
        setEditTriggers(NoEditTriggers);
        setSelectionMode(ContiguousSelection);
        return;
    }
    setSelectionMode(SingleSelection);
    setEditTriggers(kEditModeTriggers);
    // Shrinks a block left from select mode to the current cell.
    if (selectionModel())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    if (hasFocus())
        openEditorOnCurrent();
}

QLineEdit *PageGrid::inPlaceEditor() const
{
    if (state() != EditingState)
        return nullptr;
    return qobject_cast<QLineEdit *>(indexWidget(currentIndex()));
}

void PageGrid::commitEditor()
{
    QWidget *editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool PageGrid::leaveEditor(CellEditorKeys::Side side)
{
    using Side = CellEditorKeys::Side;
    const CursorAction action = side == Side::Right ? MoveRight
            : side == Side::Left                    ? MoveLeft
            : side == Side::Up                      ? MoveUp
                                                    : MoveDown;
    // The target is worked out before anything is committed, so a refused move leaves the editor
    // untouched. moveCursor reports a refusal by returning the current cell, hence the comparison.
    const QModelIndex target = moveCursor(action, Qt::NoModifier);
    if (!target.isValid() || target == currentIndex())
        return false;
    commitEditor();
    setCurrentIndex(target);
    openEditorOnCurrent();
    if (QLineEdit *editor = inPlaceEditor(); editor && side == Side::Right)
        editor->setCursorPosition(0);
    return true;
}

void PageGrid::commitAndMove(CellEditorKeys::Side side)
{
    if (leaveEditor(side))
        return;
    QLineEdit *editor = inPlaceEditor();
    if (!editor)
        return;
    commitData(editor);
    editor->deselect();
}

void PageGrid::retire()
{
    // Set first for the same reason as the mode flag: focus coming back from the closing editor
    // must not open another. The text is dropped, not committed.
    m_retired = true;
    if (QWidget *editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QRect PageGrid::selectionRect() const
{
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty()) {
        const QModelIndex current = currentIndex();
        return current.isValid() ? QRect(current.column(), current.row(), 1, 1) : QRect();
    }
    // Grows to the bounding rectangle of the selected cells: column 1, row 2 and column 2, row 4
    // give x 1, y 2, width 2, height 3.
    QRect rect(cells.first().column(), cells.first().row(), 1, 1);
    for (const QModelIndex &cell : cells)
        rect |= QRect(cell.column(), cell.row(), 1, 1);
    return rect;
}

QSize PageGrid::fullSize() const
{
    int width = 0;
    for (int column = 0; column < m_model->columnCount(); ++column)
        width += columnWidth(column);
    const int frame = 2 * frameWidth();
    return QSize(width + frame, m_model->rowCount() * m_rowPitch + frame);
}

QModelIndex PageGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    const QModelIndex current = currentIndex();
    // Tab and Backtab travel through the editable columns row by row
    // instead of bouncing off the pin label.
    if (target.isValid() && target.column() == ConnectorTableModel::LabelColumn && current.isValid()) {
        // Tab from the auxiliary text of row 3 arrives at the label of row 4 and is sent on to its
        // signal; Backtab from that signal goes back to the auxiliary text of row 3.
        if (cursorAction == MoveNext)
            target = m_model->index(target.row(), ConnectorTableModel::SignalColumn);
        else if (cursorAction == MovePrevious && current.row() > 0)
            target = m_model->index(current.row() - 1, ConnectorTableModel::AuxTextColumn);
    }
    if (!target.isValid() || !m_rule)
        return target;
    // Uses resolveTarget rather than the rule itself, since an accepted cell in the rule marks the
    // document modified and this is only a question. The rule runs when the move is made.
    const QModelIndex resolved = resolveTarget(target);
    return resolved.isValid() ? resolved : current;
}

void PageGrid::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // In edit mode the selection is the cursor; a click that the rule
    // redirected must not highlight the cell that was clicked.
    if (!m_selectMode) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
        return;
    }
    QTableView::setSelection(rect, command);
}

void PageGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    openEditorOnCurrent();
}

void PageGrid::openEditorOnCurrent()
{
    const QModelIndex current = currentIndex();
    // An editor that is already open is kept, so calling this after a move that opened one by
    // itself does no harm.
    if (m_retired || m_selectMode || state() == EditingState || !isVisible() || !current.isValid()
        || !(current.flags() & Qt::ItemIsEditable))
        return;
    edit(current);
}
