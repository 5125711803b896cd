#include "ui/doc/projectdocumentsource.h"

#include "core/board/boardlibrary.h"
#include "core/doc/tablefiles.h"
#include "core/text/fileidentity.h"
#include "ui/common/dialogs.h"
#include "ui/doc/documentmanager.h"
#include "ui/doc/tabledocument.h"

ProjectDocumentSource::ProjectDocumentSource(DocumentManager &documents, Failures failures)
    : m_documents(documents),
      m_failures(failures),
      m_files([this](QString *) -> const BoardLibrary * {
          // Loaded on the first file to read, where a broken library is
          // reported once; without one every board type is unknown, as the
          // window would find.
          static const BoardLibrary noLibrary;
          if (m_failures == Failures::Reported)
              m_documents.ensureBoardLibrary();
          return m_documents.boardLibrary() ? m_documents.boardLibrary() : &noLibrary;
      })
{
}

ProjectDocumentSource::~ProjectDocumentSource() = default;

SignalTable *ProjectDocumentSource::documentForFile(const QString &fileName)
{
    m_failed = false;
    if (TableDocument *open = m_documents.documentOf(fileName))
        return open->table();
    if (!TableFiles::isTableToRead(fileName))
        return nullptr;
    SignalTable *table = readFile(fileName);
    m_failed = table == nullptr;
    return table;
}

SignalTable *ProjectDocumentSource::readFile(const QString &fileName)
{
    const bool report = m_failures == Failures::Reported;
    // A device or a pipe is never read.
    if (const QString problem = FileIdentity::notRegularFileProblem(fileName); !problem.isEmpty()) {
        if (report)
            Dialogs::error(m_documents.dialogParent(), problem);
        return nullptr;
    }
    SignalTable *table = m_files.documentForFile(fileName);
    if (table || !report)
        return table;
    // As a command that opens the file names the place it stops at.
    if (m_files.lastReadStatus() == SignalTableFile::ReadStatus::BoardNotFound)
        Dialogs::message(m_documents.dialogParent(), m_files.lastProblem());
    else
        Dialogs::error(m_documents.dialogParent(), m_files.lastProblem());
    return nullptr;
}
