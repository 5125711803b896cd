#pragma once

#include "core/common/documentsource.h"
#include "core/doc/signaltablefile.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class BoardLibrary;
class SignalTable;
class UserPrompt;

// Documents read from their files with the board library, each kept by its
// exact name, so that two project rows naming one file give the same
// document, as open windows do. Only rows whose file is a table to read
// (TableFiles::isTableToRead) have a document.
class FileDocumentSource : public DocumentSource
{
public:
    enum class Keep {
        AllDocuments,
        // Only the document returned last: for a command that is done with
        // each board before it asks for the next, so that a large project
        // never has all its tables in memory at once.
        LastDocument,
    };

    // The library, or nullptr with *error saying why; asked when the first
    // file is read, so a project without tables never loads it.
    using LibraryGetter = std::function<const BoardLibrary *(QString *error)>;

    // library may be nullptr: then no file can be read. library must
    // outlive the source.
    explicit FileDocumentSource(const BoardLibrary *library, Keep keep = Keep::AllDocuments);
    explicit FileDocumentSource(LibraryGetter library, Keep keep = Keep::AllDocuments);
    ~FileDocumentSource() override;

    // With a prompt, each skipped row, each failed read and each warning of
    // a read is told to it (a script deserves a note where the window stays
    // silent); without one the source is silent and lastProblem() says why.
    void reportTo(UserPrompt *prompt) { m_prompt = prompt; }

    // The document of fileName, read now when it is a table to read;
    // nullptr when it is not, or when it cannot be read (see
    // lastReadFailed).
    SignalTable *documentForFile(const QString &fileName) override;
    bool lastReadFailed() const override { return m_failed; }
    // Why the last documentForFile gave nullptr, naming the file ("FILE:LINE:
    // message" for a read that failed); empty after a document.
    QString lastProblem() const { return m_problem; }
    // How the last read ended; Ok after a document or a row without one.
    SignalTableFile::ReadStatus lastReadStatus() const { return m_status; }

private:
    SignalTable *read(const QString &fileName);
    void report(const QString &problem);

    LibraryGetter m_library;
    Keep m_keep;
    UserPrompt *m_prompt = nullptr;
    std::map<QString, std::unique_ptr<SignalTable>> m_documents;
    bool m_failed = false;
    QString m_problem;
    SignalTableFile::ReadStatus m_status = SignalTableFile::ReadStatus::Ok;
};
