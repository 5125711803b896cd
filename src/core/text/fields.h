#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

// Helpers for the positional line formats: fields are cut at the first
// occurrence of a separator, numbers are signed decimal integers.
namespace Fields {

// Parses a decimal integer in any form toInt() accepts.
bool toIntInGeneral(QStringView text, int *value);

// Parses a decimal integer; blanks around it are allowed.
inline bool toInt(QStringView text, int *value)
{
    // The common case, one to nine plain digits, cannot overflow and is read
    // here, inline: the readers parse a few numbers per pin.
    const qsizetype size = text.size();
    if (size < 1 || size > 9)
        return toIntInGeneral(text, value);
    int parsed = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return toIntInGeneral(text, value);
        parsed = parsed * 10 + (c - u'0');
    }
    *value = parsed;
    return true;
}

// Splits text at the first sep: *head gets the text before it, *tail the
// text after it. Returns false (and leaves both alone) when sep is missing.
bool splitAt(const QString &text, QChar sep, QString *head, QString *tail);
// The same as views into text.
bool splitAt(QStringView text, QChar sep, QStringView *head, QStringView *tail);

// The index of the first sep in text at or after from, or -1. Fields are a
// few characters long: a plain loop beats a general search there.
inline qsizetype indexOf(QStringView text, QChar sep, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == sep)
            return i;
    }
    return -1;
}

} // namespace Fields

// Walks the fields of one line from left to right without copying the
// rest of the line at every step: each take() cuts the text before the
// next separator and moves past it. The text must outlive the cursor.
class FieldCursor
{
public:
    explicit FieldCursor(QStringView text)
        : m_text(text)
    {
    }

    // The text from the current position to the next sep; false (and no
    // move) when sep does not follow.
    bool take(QChar sep, QStringView *field)
    {
        const qsizetype at = Fields::indexOf(m_text, sep, m_pos);
        if (at < 0)
            return false;
        *field = m_text.mid(m_pos, at - m_pos);
        m_pos = at + 1;
        return true;
    }
    QStringView rest() const { return m_text.mid(m_pos); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Reads a list of lines by position and builds "FILE:LINE: message" errors.
// Line numbers in messages count from 1. The lines are views: what they
// point into must outlive the source.
class LineSource
{
public:
    LineSource(QList<QStringView> lines, const QString &fileName)
        : m_lines(std::move(lines)),
          m_fileName(fileName)
    {
    }
    // Views of the strings of lines, which must outlive the source.
    LineSource(const QStringList &lines, const QString &fileName);

    int size() const { return int(m_lines.size()); }
    bool has(int index) const { return index >= 0 && index < m_lines.size(); }
    QStringView at(int index) const { return m_lines.at(index); }

    // The line at index, or false with an error saying what was expected.
    bool line(int index, const QString &expected, QStringView *text);
    // The same, copied.
    bool line(int index, const QString &expected, QString *text);
    // The line at index as an integer.
    bool number(int index, const QString &expected, int *value);
    // A number taken from a field of the line at index (for messages).
    bool fieldNumber(int index, QStringView field, const QString &expected, int *value)
    {
        return Fields::toInt(field, value) || failNumber(index, field, expected);
    }

    // Records an error at the line with the given index.
    bool fail(int index, const QString &message);
    QString error() const { return m_error; }

private:
    bool failNumber(int index, QStringView field, const QString &expected);

    QList<QStringView> m_lines;
    QString m_fileName;
    QString m_error;
};
