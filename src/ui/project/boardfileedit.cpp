#include "ui/project/boardfileedit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>

BoardFileEdit::BoardFileEdit(QWidget *parent)
    : BrowseLineEdit(QStringLiteral("Имя файла платы"), 0, parent)
{
    // A click on the button must not take the focus from the line edit, or
    // the editor would count as left and hide before the dialog opens.
    browseButton()->setFocusPolicy(Qt::NoFocus);
    // It lies over a grid, whose cells must not show through.
    setAutoFillBackground(true);
    lineEdit()->installEventFilter(this);
}

bool BoardFileEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit exited();
    }
    return BrowseLineEdit::eventFilter(watched, event);
}
