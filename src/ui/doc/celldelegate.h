#pragma once

#include "ui/doc/cellmark.h"

#include <QStyledItemDelegate>

#include <functional>

// Edits signal and auxiliary texts in place with a frameless line edit.
// What is typed reaches the cell at once, as in a spreadsheet, so that a save
// or an export started while the editor is open sees it. A character that
// the signal table file cannot hold is refused as it is typed, with the
// reason in the status bar. Should such a text reach the editor otherwise,
// committing it gives the cell back the text it had before the edit and the
// refusal handler is told why. Escape also restores that text. Left at the
// start and Right at the end of the text move to the neighbouring cell,
// Enter to the cell below (Shift+Enter above); a right-click shows the
// table's menu, not the editor's. A cell with a mark is drawn on the mark's
// background and shows its tool tip.
class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using RefusalHandler = std::function<void(const QModelIndex &index, const QString &text, const QString &problem)>;

    explicit CellDelegate(QObject *parent = nullptr)
        : QStyledItemDelegate(parent)
    {
    }

    void setRefusalHandler(RefusalHandler handler) { m_onRefused = std::move(handler); }
    // The marks of this grid's cells; empty for none.
    using Marks = std::function<CellMark(const QModelIndex &index)>;
    void setMarks(Marks marks) { m_marks = std::move(marks); }

    // Gives an open editor its cell's mark as its background, so that the
    // current cell shows its mark while it is edited.
    void markEditor(QWidget *editor, const QModelIndex &index) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    CellMark markOf(const QModelIndex &index) const;

    RefusalHandler m_onRefused;
    Marks m_marks;
};
