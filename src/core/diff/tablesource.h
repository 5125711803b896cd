#pragma once

#include <QString>

#include <memory>

class BoardLibrary;
class SignalTable;

// Where the comparison of two projects gets a board's table from. The
// command line reads files; the window may answer with an open document.
class TableSource
{
public:
    virtual ~TableSource() = default;

    // The table of fileName, owned by the caller, or nullptr with *problem
    // naming the file (and the line, when the file is there but wrong).
    // After a table, *problem is empty or a warning about how it was read.
    virtual std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) = 0;
};

// Reads table files through the signal table reader with a board library,
// as the exports of the command line do. The library must outlive it.
class LibraryTableSource : public TableSource
{
public:
    explicit LibraryTableSource(const BoardLibrary &library)
        : m_library(library)
    {
    }

    std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) override;

private:
    const BoardLibrary &m_library;
};
