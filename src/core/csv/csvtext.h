#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Comma-separated values as spreadsheet programs exchange them (RFC 4180
// quoting, any one-character separator), and the two encodings they write.
namespace CsvText {

enum class Encoding {
    Cp1251,  // what a Russian spreadsheet program writes as "CSV"
    Utf8Bom, // UTF-8 with the byte order mark that tells spreadsheets so
};

// One record of a file: its fields and the line it starts on (from 1).
struct Record
{
    QStringList fields;
    int line = 0;
};

// The records as text: fields joined by separator, records ended by CR LF.
// A field is quoted when it holds the separator, a quote, a line break or a
// blank at either end (which some programs drop); quotes inside are doubled.
QString compose(const QVector<QStringList> &records, QChar separator);

// Encodes text. Cp1251 fails, with *problem naming the character and its
// place, for text the code page cannot hold.
bool encode(const QString &text, Encoding encoding, QByteArray *bytes, QString *problem);

// Decodes a file: UTF-8 when it starts with the UTF-8 byte order mark (which
// is dropped) or when it is valid UTF-8 with at least one non-ASCII byte;
// code page 1251 otherwise. *detected, when given, says which.
QString decode(const QByteArray &bytes, Encoding *detected = nullptr);

// The separator of a file, guessed from its first line: whichever of ";",
// "," and tab occurs most often outside quotes; ";" when none does or on a
// tie with ";".
QChar detectSeparator(const QString &text);

// Splits text into records. Quoted fields may hold separators, doubled
// quotes and line breaks; CR, LF and CR LF end records. A quote inside an
// unquoted field is taken as it is. Blank lines give no record. Fails only
// on a quote that is never closed: *error is "FILE:LINE: ..." with the line
// where the field began; fileName only labels the message.
bool parse(const QString &text, QChar separator, const QString &fileName, QVector<Record> *records, QString *error);

} // namespace CsvText
