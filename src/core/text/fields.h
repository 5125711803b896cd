#pragma once

#include <QString>
#include <QStringView>
#include <QStringList>

// Helpers for the positional line formats: fields are cut at the first
// occurrence of a separator, numbers are signed decimal integers.
namespace Fields {

// Parses a decimal integer; blanks around it are allowed.
bool toInt(QStringView text, int *value);

// Splits text at the first sep: *head gets the text before it, *tail the
// text after it. Returns false (and leaves both alone) when sep is missing.
bool splitAt(const QString &text, QChar sep, QString *head, QString *tail);

} // namespace Fields

// Walks the fields of one line from left to right without copying the
// rest of the line at every step: each take() cuts the text before the
// next separator and moves past it.
class FieldCursor
{
public:
    explicit FieldCursor(const QString &text) : m_text(text) {}

    // The text from the current position to the next sep; false (and no
    // move) when sep does not follow.
    bool take(QChar sep, QStringView *field)
    {
        const int at = m_text.indexOf(sep, m_pos);
        if (at < 0)
            return false;
        *field = QStringView(m_text).mid(m_pos, at - m_pos);
        m_pos = at + 1;
        return true;
    }
    QStringView rest() const { return QStringView(m_text).mid(m_pos); }

private:
    const QString &m_text;
    int m_pos = 0;
};

// Reads a list of lines by position and builds "FILE:LINE: message" errors.
// Line numbers in messages count from 1.
class LineSource
{
public:
    LineSource(const QStringList &lines, const QString &fileName)
        : m_lines(lines), m_fileName(fileName) {}

    int size() const { return m_lines.size(); }
    bool has(int index) const { return index >= 0 && index < m_lines.size(); }
    const QString &at(int index) const { return m_lines.at(index); }

    // The line at index, or false with an error saying what was expected.
    bool line(int index, const QString &expected, QString *text);
    // The line at index as an integer.
    bool number(int index, const QString &expected, int *value);
    // A number taken from a field of the line at index (for messages).
    bool fieldNumber(int index, QStringView field, const QString &expected, int *value);

    // Records an error at the line with the given index.
    bool fail(int index, const QString &message);
    QString error() const { return m_error; }

private:
    const QStringList &m_lines;
    QString m_fileName;
    QString m_error;
};
