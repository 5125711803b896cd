/*
 * Each signal table is read on the first request for its file name; the map owns it, so returned
 * pointers stay valid as long as this object.
 */
#include "filedocuments.h"

#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

FileDocuments::~FileDocuments() = default;

SignalTable *FileDocuments::DocumentForFile(const QString &fileName)
{
    m_failed = false;
    const auto found = m_documents.find(fileName);
    if (found != m_documents.end())
        return found->second.get();
    auto table = std::make_unique<SignalTable>();
    const auto resolve = [this](const QString &name) { return m_library.FindBoard(name); };
    // A failed read is not stored, so the next request tries the file again.
    if (SignalTableFile::read(fileName, resolve, table.get(), &m_error) != SignalTableFile::ReadStatus::Ok) {
        m_failed = true;
        return nullptr;
    }
    return m_documents.emplace(fileName, std::move(table)).first->second.get();
}
