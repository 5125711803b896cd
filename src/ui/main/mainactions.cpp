/*
 * Makes one QAction per row of the command table, as a child of this object; the object name that
 * make sets is what byName later searches.
 */
#include "ui/main/mainactions.h"

#include "ui/common/imagelist.h"
#include "ui/main/windowcommand.h"

#include <QAction>

MainActions::MainActions(const QVector<WindowCommand> &commands, const ImageList &images, QObject *parent)
    : QObject(parent)
{
    for (const WindowCommand &command : commands) {
        QAction *action = make(command, images);
        // The document formats have no member and carry nullptr here; their actions are reached
        // through byName alone.
        if (command.member)
            this->*command.member = action;
    }
}

QAction *MainActions::byName(const QString &name) const
{
    // findChild returns the first match, so each name must be unique in the table.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void MainActions::applyHint(QAction *action, const QString &hint)
{
    if (hint.isEmpty())
        return;
    // "Open|Open a file" has its bar at 4: the pop-up gets "Open", the status bar "Open a file".
    const int bar = hint.indexOf(QLatin1Char('|'));
    QString shortPart = bar < 0 ? hint : hint.left(bar);
    const QString longPart = bar < 0 ? hint : hint.mid(bar + 1);
    // A pop-up shows a line break as one; CR LF would leave a stray CR.
    shortPart.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    action->setToolTip(shortPart);
    action->setStatusTip(longPart);
}

QAction *MainActions::make(const WindowCommand &command, const ImageList &images)
{
    auto *action = new QAction(command.caption, this);
    action->setObjectName(command.name);
    applyHint(action, command.hint);
    if (command.image >= 0)
        action->setIcon(images.icon(command.image));
    if (!command.keys.isEmpty())
        action->setShortcuts(command.keys);
    action->setVisible(command.visible);
    return action;
}
