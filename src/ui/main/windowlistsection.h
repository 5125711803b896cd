#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

// The windows of the document area at the end of the "Окно" menu, listed
// afresh each time the menu opens: one numbered item per window with its
// title, the active one checked; choosing one brings that window to the
// front. With no window open the menu has only its commands.
class WindowListSection : public QObject
{
    Q_OBJECT

public:
    WindowListSection(QMenu *menu, QMdiArea *area);

private:
    void refill();

    QMenu *m_menu;
    QMdiArea *m_area;
    QList<QAction *> m_items;
};
