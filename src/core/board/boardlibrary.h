#pragma once

#include "core/board/board.h"

#include <QStringList>

// The catalogue of board types, read from a .pl file. A library is loaded
// into a new object and replaces the old one only when the whole file was
// read, so a failed load changes nothing. Documents copy what they need and
// never keep pointers into a library, which may be reloaded at any time.
class BoardLibrary
{
public:
    // Reads a board library file. On failure returns false and sets *error
    // to "FILE:LINE: what was expected there"; *library is left untouched.
    static bool load(const QString &path, BoardLibrary *library, QString *error);

    // Parses the lines of a library file; fileName only labels messages.
    static bool parse(const QStringList &lines, const QString &fileName, BoardLibrary *library, QString *error);

    // The board whose name equals name exactly (case-sensitive), or nullptr.
    const Board *findBoard(const QString &name) const;

    const QVector<Board> &boards() const { return m_boards; }
    int boardCount() const { return m_boards.size(); }
    QStringList boardNames() const;
    QString fileName() const { return m_fileName; }

private:
    QVector<Board> m_boards;
    QString m_fileName;
};
