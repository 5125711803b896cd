#pragma once

#include "core/common/documentsource.h"
#include "core/doc/signaltable.h"

#include <QSet>
#include <QStringList>

#include <map>
#include <memory>

// Signal tables held in memory by file name, as open windows would hold
// them. A file can be made unreadable, as a file that is there but does not
// read; every file asked for is recorded in order.
class MemoryDocuments : public DocumentSource
{
public:
    // Keeps the table under file, named after it as an opened file is.
    SignalTable *add(const QString &file, std::unique_ptr<SignalTable> table)
    {
        table->setFileName(file);
        SignalTable *held = table.get();
        m_tables[file] = std::move(table);
        return held;
    }
    void remove(const QString &file) { m_tables.erase(file); }
    void makeUnreadable(const QString &file) { m_unreadable.insert(file); }

    SignalTable *documentForFile(const QString &fileName) override
    {
        requested.append(fileName);
        m_failed = m_unreadable.contains(fileName);
        const auto found = m_tables.find(fileName);
        return m_failed || found == m_tables.end() ? nullptr : found->second.get();
    }
    bool lastReadFailed() const override { return m_failed; }

    QStringList requested;

private:
    std::map<QString, std::unique_ptr<SignalTable>> m_tables;
    QSet<QString> m_unreadable;
    bool m_failed = false;
};
