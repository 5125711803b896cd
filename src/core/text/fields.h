#pragma once

#include <QString>
#include <QStringList>

// Helpers for the positional line formats: fields are cut at the first
// occurrence of a separator, numbers are signed decimal integers.
namespace Fields {

// Parses a decimal integer; blanks around it are allowed.
bool toInt(const QString &text, int *value);

// Splits text at the first sep: *head gets the text before it, *tail the
// text after it. Returns false (and leaves both alone) when sep is missing.
bool splitAt(const QString &text, QChar sep, QString *head, QString *tail);

} // namespace Fields

// Reads a list of lines by position and builds "FILE:LINE: message" errors.
// Line numbers in messages count from 1.
class LineSource
{
public:
    LineSource(const QStringList &lines, const QString &fileName)
        : m_lines(lines), m_fileName(fileName) {}

    int size() const { return m_lines.size(); }
    bool has(int index) const { return index >= 0 && index < m_lines.size(); }

    // The line at index, or false with an error saying what was expected.
    bool line(int index, const QString &expected, QString *text);
    // The line at index as an integer.
    bool number(int index, const QString &expected, int *value);
    // A number taken from a field of the line at index (for messages).
    bool fieldNumber(int index, const QString &field, const QString &expected, int *value);

    // Records an error at the line with the given index.
    bool fail(int index, const QString &message);
    QString error() const { return m_error; }

private:
    const QStringList &m_lines;
    QString m_fileName;
    QString m_error;
};
