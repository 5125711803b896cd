/*
 * Answers a request from a map of tables already read, and otherwise checks the name, gets the
 * library and reads the file through TableFiles. A table enters the map only after a successful
 * read, so a file that failed is tried again at the next request. A file that is not a table to
 * read is reported but is no read failure: lastReadFailed() stays false for it.
 */
#include "core/common/filedocumentsource.h"

#include "core/common/userprompt.h"
#include "core/doc/signaltable.h"
#include "core/doc/tablefiles.h"
#include "core/text/filekind.h"

FileDocumentSource::FileDocumentSource(const BoardLibrary *library, Keep keep)
    : FileDocumentSource([library](QString *) { return library; }, keep)
{
}

FileDocumentSource::FileDocumentSource(LibraryGetter library, Keep keep)
    : m_library(std::move(library)),
      m_keep(keep)
{
}

FileDocumentSource::~FileDocumentSource() = default;

SignalTable *FileDocumentSource::documentForFile(const QString &fileName)
{
    // Reset before the map is searched, so that a document found there also clears the failure of
    // an earlier call.
    m_failed = false;
    m_problem.clear();
    m_status = SignalTableFile::ReadStatus::Ok;
    const auto cached = m_documents.find(fileName);
    if (cached != m_documents.end())
        return cached->second.get();
    // Comes after the search, so asking for the same file twice in a row reads it once. Table
    // pointers handed out earlier become invalid here.
    if (m_keep == Keep::LastDocument)
        m_documents.clear();
    if (!TableFiles::isTableToRead(fileName)) {
        report((FileKinds::is(fileName, FileKind::Table)
                        ? QStringLiteral("%1: файла нет, плата пропущена")
                        : QStringLiteral("%1: не файл сигналов (.st), плата пропущена"))
                       .arg(fileName));
        return nullptr;
    }
    SignalTable *table = read(fileName);
    m_failed = table == nullptr;
    return table;
}

SignalTable *FileDocumentSource::read(const QString &fileName)
{
    QString message;
    const BoardLibrary *library = m_library(&message);
    if (!library) {
        m_status = SignalTableFile::ReadStatus::Failed;
        report(message);
        return nullptr;
    }
    auto table = std::make_unique<SignalTable>();
    m_status = TableFiles::read(fileName, *library, table.get(), &message);
    if (m_status != SignalTableFile::ReadStatus::Ok) {
        report(message);
        return nullptr;
    }
    // A warning about how the file was read; the table is there.
    if (!message.isEmpty() && m_prompt)
        m_prompt->showMessage(message);
    return m_documents.emplace(fileName, std::move(table)).first->second.get();
}

void FileDocumentSource::report(const QString &problem)
{
    m_problem = problem;
    if (m_prompt)
        m_prompt->showMessage(problem);
}
