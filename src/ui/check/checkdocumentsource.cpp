#include "checkdocumentsource.h"

#include "board/boardlibrary.h"
#include "doc/documentwindow.h"
#include "doc/signaltable.h"
#include "doc/signaltablefile.h"

#include <QFileInfo>

CheckDocumentSource::CheckDocumentSource(const QList<DocumentWindow *> &openDocuments, const BoardLibrary *library)
    : m_library(library)
{
    for (DocumentWindow *document : openDocuments)
        m_openDocuments.append(document);
}

CheckDocumentSource::~CheckDocumentSource() = default;

SignalTable *CheckDocumentSource::DocumentForFile(const QString &fileName)
{
    m_failed = false;
    if (SignalTable *open = openDocument(fileName))
        return open;
    const auto read = m_read.find(fileName);
    if (read != m_read.end())
        return read->second.get();
    if (!fileName.contains(QLatin1String(".st")) || !QFileInfo::exists(fileName))
        return nullptr;
    SignalTable *table = readFile(fileName);
    m_failed = table == nullptr;
    return table;
}

SignalTable *CheckDocumentSource::openDocument(const QString &fileName) const
{
    // As the window finds a file's document: the last one opened wins.
    for (auto it = m_openDocuments.crbegin(); it != m_openDocuments.crend(); ++it) {
        if (*it && (*it)->fileName() == fileName)
            return (*it)->document();
    }
    return nullptr;
}

SignalTable *CheckDocumentSource::readFile(const QString &fileName)
{
    if (!m_library)
        return nullptr;
    auto table = std::make_unique<SignalTable>();
    QString message;
    const BoardLibrary *library = m_library;
    const auto status = SignalTableFile::read(
            fileName, [library](const QString &name) { return library->FindBoard(name); }, table.get(), &message);
    if (status != SignalTableFile::ReadStatus::Ok)
        return nullptr;
    return (m_read[fileName] = std::move(table)).get();
}
