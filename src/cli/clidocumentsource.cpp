#include "clidocumentsource.h"

#include "common/userprompt.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

#include <QFileInfo>

CliDocumentSource::CliDocumentSource(const QString &libraryPath, UserPrompt &prompt, Keep keep)
    : m_libraryPath(libraryPath), m_prompt(prompt), m_keep(keep)
{
}

CliDocumentSource::~CliDocumentSource() = default;

SignalTable *CliDocumentSource::DocumentForFile(const QString &fileName)
{
    m_failed = false;
    const auto cached = m_documents.find(fileName);
    if (cached != m_documents.end())
        return cached->second.get();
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

const BoardLibrary *CliDocumentSource::library()
{
    if (m_libraryLoaded)
        return &m_library;
    QString error;
    if (m_libraryPath.isEmpty())
        error = QStringLiteral("не задан файл библиотеки плат (настройка \"PlataFileName\")");
    else if (!BoardLibrary::load(m_libraryPath, &m_library, &error))
        error = QStringLiteral("библиотека плат не загружена: ") + error;
    if (!error.isEmpty()) {
        m_prompt.showMessage(error);
        return nullptr;
    }
    m_libraryLoaded = true;
    return &m_library;
}

SignalTable *CliDocumentSource::read(const QString &fileName)
{
    const BoardLibrary *boards = library();
    if (!boards)
        return nullptr;
    auto table = std::make_unique<SignalTable>();
    QString message;
    const auto status = SignalTableFile::read(
            fileName, [boards](const QString &name) { return boards->FindBoard(name); }, table.get(), &message);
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
