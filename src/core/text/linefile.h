#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// Line-oriented text files in the Windows Cyrillic code page 1251, the
// encoding of every file the controller tools exchange. Inside the program
// all text is QString; the conversion happens only here.
namespace LineFile {

// Splits bytes into lines: CR, LF and CR LF each end a line. A final line
// without terminator counts; a terminator at the very end adds no empty line.
QStringList splitLines(const QString &text);

// The same lines as views into text, which must outlive them: for readers
// that copy only the fields they keep.
QList<QStringView> lineViews(QStringView text);

// Decodes code page 1251 bytes.
QString decode(const QByteArray &bytes);

// Encodes to code page 1251. Returns false when a character has no place in
// the code page and describes it in *problem (the character and its offset).
bool encode(const QString &text, QByteArray *bytes, QString *problem = nullptr);

// The same, appending to *bytes; on a failure *bytes keeps what was appended
// before the character.
bool appendEncoded(QStringView text, QByteArray *bytes, QString *problem = nullptr);

// What a reader does with a file that is valid UTF-8 and holds Cyrillic
// letters. Where the texts go into the controller's table such a file is in
// the wrong encoding: read as code page 1251 each of its letters would become
// two others, and "И" a byte the code page does not define.
enum class Utf8Cyrillic {
    Read,   // read it as code page 1251 like any other file
    Refuse, // refuse the whole file when it surely is UTF-8, saying so
};

// How a whole file looks as UTF-8 text with Cyrillic letters. Code page
// 1251 text may be valid UTF-8 by chance ("Р№" is the bytes of "й"), but
// only where each letter is followed by signs. A word of three Cyrillic
// letters would take three such letters in a row, and a byte the code page
// does not define is in no file this program writes: either is UTF-8.
enum class Utf8Guess {
    No,     // not valid UTF-8, or no Cyrillic letter in it
    Unsure, // valid UTF-8 with Cyrillic letters, but no word of them
    Sure,   // a Cyrillic word, or a byte that code page 1251 lacks
};

// Reads a whole file as lines. On failure returns false and sets *error to a
// message that names the file. *warning, when given, gets a note naming the
// file and line where a refusing reader read as code page 1251 a file that
// might be UTF-8 (Utf8Guess::Unsure), and is empty otherwise.
bool readLines(const QString &path, QStringList *lines, QString *error, Utf8Cyrillic utf8 = Utf8Cyrillic::Read,
               QString *warning = nullptr);

// Reads and decodes a whole file; failures and warnings as readLines. A read
// error (an I/O error, a folder, no regular file, a file beyond
// InputFile::kMaxSize) and a byte that code page 1251 does not define are
// failures, never a shorter or altered text.
bool readText(const QString &path, QString *text, QString *error, Utf8Cyrillic utf8 = Utf8Cyrillic::Read,
              QString *warning = nullptr);

// Decodes the bytes read from path; a byte that code page 1251 does not
// define fails with *error naming the file and line, a file that surely is
// UTF-8 with Cyrillic letters (when refused) with *error naming the file.
bool decodeFile(const QString &path, const QByteArray &bytes, QString *text, QString *error,
                Utf8Cyrillic utf8 = Utf8Cyrillic::Read, QString *warning = nullptr);
Utf8Guess guessUtf8Cyrillic(const QByteArray &bytes);
// The check of decodeFile alone.
bool checkDefinedBytes(const QString &path, const QByteArray &bytes, QString *error);

// Joins lines, each followed by CR LF, and encodes them. On a character that
// code page 1251 cannot hold, returns false with *error naming the character
// and its line (1-based).
bool encodeLines(const QStringList &lines, QByteArray *bytes, QString *error);

// Writes bytes atomically: either the whole new content replaces the file or
// the file on disk stays as it was. A name too long for the temporary file
// beside it is refused (FileNameLength::checkWritable), and so is a name
// that Windows reserves (ReservedFileName::checkWritable).
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error);

// encodeLines + writeBytes; error messages name the file.
bool writeLines(const QString &path, const QStringList &lines, QString *error);

} // namespace LineFile
