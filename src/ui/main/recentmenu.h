#pragma once

#include <QMenu>

class RecentList;

// The sub-menu of a recent list ("Открыть последний", "Открыть старый"):
// one item per name, most recent first; the menu's own item is disabled
// while the list is empty. Choosing an item leaves the list as it is.
class RecentMenu : public QMenu
{
    Q_OBJECT

public:
    RecentMenu(const QString &title, const RecentList *list, QWidget *parent = nullptr);

    // Rebuilds the items from the list; call after every change of it.
    void refresh();

signals:
    void chosen(const QString &name);

private:
    const RecentList *m_list;
};
