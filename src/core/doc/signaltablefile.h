#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct Board;
class SignalTable;

// The signal table file (.st): the texts of one board's pins, in code page
// 1251 with CR LF line ends. The structure of the table (pin codes, labels,
// sketch codes) always comes from the board type named on its first line.
namespace SignalTableFile {

// Finds a board type by name; nullptr when there is none. The window's
// resolver may ask the user when the name is empty.
using BoardResolver = std::function<const Board *(const QString &name)>;

enum class ReadStatus {
    Ok,
    BoardNotFound, // *message is "Не найдена плата с именем " + name
    Failed,        // *message is "FILE:LINE: what was expected"
};

// Reads a file into *table. Only a complete read changes the table; then it
// holds the file's texts and the path as its file name, and *message is empty or a
// warning ("FILE:LINE: what") about a file that might be UTF-8 but was read
// as code page 1251.
ReadStatus read(const QString &path, const BoardResolver &resolveBoard, SignalTable *table, QString *message);

// Why a text cannot stand in a pin's signal or auxiliary text, or empty
// text when it can: "@" separates the fields of a pin line, a line break
// would split it, and the file holds code page 1251 only.
QString pinTextProblem(const QString &text);
// The same for a pin's comment, the line's last field, which may hold "@".
QString commentProblem(const QString &text);

// The lines of the file for the table as it is now.
QStringList compose(const SignalTable &table);

// The bytes of the file for the table as it is now. False with *problem
// naming the line when a text is outside code page 1251, or when the bytes
// would read back as a UTF-8 file (LineFile::Utf8Guess::Sure: a text with
// three letter-and-sign pairs in a row like "Р№"), which read() refuses: a
// table this program writes always reads back.
bool encode(const SignalTable &table, QByteArray *bytes, QString *problem);

// Writes the table to path, or to its own file name when path is empty.
// The write is atomic and leaves the table as it was; what the file's new
// name means to an open document is for the document to decide. On failure
// the file is as it was and *error names it.
bool write(const QString &path, const SignalTable &table, QString *error);

} // namespace SignalTableFile
