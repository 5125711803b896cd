#include "ui/main/recentmenu.h"

#include "core/settings/recentlist.h"

RecentMenu::RecentMenu(const QString &title, const RecentList *list, QWidget *parent)
    : QMenu(title, parent),
      m_list(list)
{
    refresh();
}

void RecentMenu::refresh()
{
    clear();
    for (const QString &name : m_list->items()) {
        QString text = name;
        // A file name is shown as it is: "&" would otherwise become a mnemonic.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = addAction(text);
        item->setStatusTip(name);
        connect(item, &QAction::triggered, this, [this, name] { emit chosen(name); });
    }
    menuAction()->setEnabled(!m_list->isEmpty());
}
