/*
 * Reads signal tables on request and owns them, handing out plain pointers that live as long as
 * the table stays in m_documents. A request passes the cache, then the checks of name and
 * existence, then read(), which needs the board library before it can parse. A skipped board and a
 * failed read both give nullptr; m_failed tells them apart until the next request.
 */
#include "clidocumentsource.h"
#include "cliboardlibrary.h"

#include "common/userprompt.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

#include <QFileInfo>

CliDocumentSource::CliDocumentSource(CliBoardLibrary &library, UserPrompt &prompt, Keep keep)
    : m_library(library),
      m_prompt(prompt),
      m_keep(keep)
{
}

// Defined here because destroying the map's unique_ptrs needs the complete SignalTable, which the
// header only declares.
CliDocumentSource::~CliDocumentSource() = default;

SignalTable *CliDocumentSource::DocumentForFile(const QString &fileName)
{
    m_failed = false;
    const auto cached = m_documents.find(fileName);
    if (cached != m_documents.end())
        return cached->second.get();
    // Done after the lookup, so asking again for the kept document does not reread it. Pointers
    // handed out earlier are invalid from here on, even if the new file is then skipped.
    if (m_keep == Keep::LastDocument)
        m_documents.clear();
    // The window skips such a board silently; a script deserves a note.
    if (!fileName.contains(QLatin1String(".st"))) {
        m_prompt.showMessage(QStringLiteral("%1: не файл сигналов (.st), плата пропущена").arg(fileName));
        return nullptr;
    }
    if (!QFileInfo::exists(fileName)) {
        m_prompt.showMessage(QStringLiteral("%1: файла нет, плата пропущена").arg(fileName));
        return nullptr;
    }
    SignalTable *table = read(fileName);
    m_failed = table == nullptr;
    return table;
}

SignalTable *CliDocumentSource::read(const QString &fileName)
{
    QString message;
    const BoardLibrary *boards = m_library.get(&message);
    if (!boards) {
        m_prompt.showMessage(message);
        return nullptr;
    }
    auto table = std::make_unique<SignalTable>();
    const auto status = SignalTableFile::read(
            fileName, [boards](const QString &name) { return boards->FindBoard(name); }, table.get(), &message);
    // For this status the position is added here: message M for a.st becomes "a.st:1: M".
    if (status == SignalTableFile::ReadStatus::BoardNotFound)
        message = QStringLiteral("%1:1: %2").arg(fileName, message);
    if (status != SignalTableFile::ReadStatus::Ok) {
        m_prompt.showMessage(message);
        return nullptr;
    }
    SignalTable *raw = table.get();
    m_documents.emplace(fileName, std::move(table));
    return raw;
}
