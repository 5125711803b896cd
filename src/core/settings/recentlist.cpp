/*
 * Keeps the list free of repeats and within its capacity, comparing names exactly, letter case
 * included.
 */
#include "core/settings/recentlist.h"

void RecentList::add(const QString &name)
{
    // With capacity 3, adding d to a, b, c gives d, a, b; adding c gives c, a, b.
    m_items.removeAll(name);
    m_items.prepend(name);
    while (m_items.size() > m_capacity)
        m_items.removeLast();
}

void RecentList::setItems(const QStringList &items)
{
    // Keeps the given order and the first of any repeats; empty names take up no place.
    m_items.clear();
    for (const QString &item : items) {
        if (!item.isEmpty() && !m_items.contains(item) && m_items.size() < m_capacity)
            m_items.append(item);
    }
}
