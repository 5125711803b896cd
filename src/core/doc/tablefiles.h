#pragma once

#include "core/doc/signaltablefile.h"

#include <QString>

class BoardLibrary;
class SignalTable;

// Reading the signal table files that documents and project rows name: the
// rule for which files are tables, and a read whose every failure names the
// file and the line.
namespace TableFiles {

// Whether a board row's file is a signal table to read: its name ends in
// ".st", in any case (FileKinds), and the file exists. Other rows have no
// document.
bool isTableToRead(const QString &fileName);

// Reads path into *table as SignalTableFile::read does, but *message is
// "FILE:LINE: what" for every failure, an unknown board type included; after
// a read that succeeds it is empty or the reader's warning.
// reason, when given, gets the failure without its place, for a caller that
// names the file in its own way.
SignalTableFile::ReadStatus read(const QString &path, const SignalTableFile::BoardResolver &resolveBoard,
                                 SignalTable *table, QString *message, QString *reason = nullptr);
// The same with the board types of library.
SignalTableFile::ReadStatus read(const QString &path, const BoardLibrary &library, SignalTable *table,
                                 QString *message);

} // namespace TableFiles
