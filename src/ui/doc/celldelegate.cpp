#include "ui/doc/celldelegate.h"

#include "core/doc/connectortablemodel.h"
#include "core/doc/signaltablefile.h"
#include "ui/doc/celleditorkeys.h"
#include "ui/doc/celltextvalidator.h"
#include "ui/doc/pagegrid.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// The in-place editor: remembers its cell and the text the cell had when
// editing began, and passes every acceptable change on to the cell.
//
// It opens with its whole text selected, and stays so until the user works
// in it, as a spreadsheet's cell: a click on it keeps the text selected, so
// that typing replaces the text; F2 or a double-click edit it, with the caret
// at the end or where the double-click was.
class CellEditor : public QLineEdit
{
public:
    CellEditor(const QModelIndex &index, QWidget *parent)
        : QLineEdit(parent),
          m_cell(index),
          m_original(index.data(Qt::EditRole).toString())
    {
        setFrame(false);
        setValidator(new CellTextValidator(this));
        // A right-click goes on to the table, which offers the document's menu.
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(this, &QLineEdit::textChanged, this, &CellEditor::passOn);
    }

    // The text the cell returns to: the one it had when editing began or
    // at the last commit.
    QString original() const { return m_original; }
    void setOriginal(const QString &text) { m_original = text; }

    void restoreOriginal()
    {
        if (m_cell.isValid())
            const_cast<QAbstractItemModel *>(m_cell.model())->setData(m_cell, m_original, Qt::EditRole);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_untouched && event->button() == Qt::LeftButton) {
            selectAll();
            event->accept();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // No selection is dragged from a press that only selected all.
        if (m_untouched && (event->buttons() & Qt::LeftButton)) {
            event->accept();
            return;
        }
        QLineEdit::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_untouched && event->button() == Qt::LeftButton) {
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (m_untouched && event->button() == Qt::LeftButton) {
            m_untouched = false;
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            event->accept();
            return;
        }
        QLineEdit::mouseDoubleClickEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            // A modifier alone is no work in the editor yet.
            break;
        default:
            m_untouched = false;
            break;
        }
        if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
            end(false);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    void passOn(const QString &text)
    {
        if (m_cell.isValid() && SignalTableFile::pinTextProblem(text).isEmpty()
            && text != m_cell.data(Qt::EditRole).toString())
            const_cast<QAbstractItemModel *>(m_cell.model())->setData(m_cell, text, Qt::EditRole);
    }

    QPersistentModelIndex m_cell;
    QString m_original;
    bool m_untouched = true; // opened, and neither typed in nor edited yet
};

} // namespace

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new CellEditor(index, parent);
    markEditor(editor, index);
    return editor;
}

void CellDelegate::markEditor(QWidget *editor, const QModelIndex &index) const
{
    if (!editor || !editor->parentWidget())
        return;
    QPalette palette = editor->parentWidget()->palette();
    const CellMark mark = markOf(index);
    if (!mark.isNull())
        palette.setColor(QPalette::Base, mark.background);
    editor->setPalette(palette);
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Keep the caret where it is when the cell only echoes what was typed.
    if (lineEdit && lineEdit->text() != text)
        lineEdit->setText(text);
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *cellEditor = dynamic_cast<CellEditor *>(editor);
    if (!cellEditor) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = cellEditor->text();
    const QString problem = SignalTableFile::pinTextProblem(text);
    if (problem.isEmpty()) {
        model->setData(index, text, Qt::EditRole);
        cellEditor->setOriginal(text);
        return;
    }
    cellEditor->restoreOriginal();
    if (m_onRefused)
        m_onRefused(index, text, problem);
}

CellMark CellDelegate::markOf(const QModelIndex &index) const
{
    return m_marks && index.isValid() ? m_marks(index) : CellMark();
}

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const CellMark mark = markOf(index);
    if (mark.isNull())
        return;
    option->backgroundBrush = mark.background;
    // Selected (the current cell among them) the mark stays seen, darker.
    option->palette.setColor(QPalette::Highlight, mark.background.darker(135));
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
}

bool CellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    const CellMark mark = markOf(index);
    if (event->type() == QEvent::ToolTip && !mark.isNull() && !mark.toolTip.isEmpty()) {
        QToolTip::showText(event->globalPos(), mark.toolTip, view->viewport(), view->visualRect(index));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *grid = qobject_cast<PageGrid *>(parent());
    auto *cellEditor = dynamic_cast<CellEditor *>(object);
    if (grid && cellEditor && event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (const auto side = CellEditorKeys::enterMove(key)) {
            grid->commitAndMove(*side);
            return true;
        }
        const auto side = CellEditorKeys::sidewaysMove(*cellEditor, key);
        if (side && grid->leaveEditor(*side))
            return true;
    }
    if (cellEditor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        cellEditor->restoreOriginal();
    return QStyledItemDelegate::eventFilter(object, event);
}
