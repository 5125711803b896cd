#pragma once

#include <QStringList>

// A most-recent-first list of file names with a fixed capacity. Adding a
// name that is listed already moves it to the top.
class RecentList
{
public:
    explicit RecentList(int capacity)
        : m_capacity(capacity)
    {
    }

    void add(const QString &name);
    void setItems(const QStringList &items);
    const QStringList &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    int capacity() const { return m_capacity; }

private:
    int m_capacity;
    QStringList m_items;
};
