/*
 * Converts between lists of fields and CSV text, and between that text and bytes. Writing goes
 * through compose and then encode; reading goes through decode, then detectSeparator, whose answer
 * parse needs. Parser walks the text once with a position, a line counter and a flag that tells
 * whether a field has begun, so a quote opens a quoted field only as its first character. compose
 * doubles the quotes and parse undoes it, so fields with separators, quotes or line breaks come
 * back unchanged.
 */
#include "core/csv/csvtext.h"

#include "core/text/linefile.h"

#include <QStringDecoder>

#include <algorithm>

namespace CsvText {

namespace {

const QChar kQuote = QLatin1Char('"');

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool needsQuotes(const QString &field, QChar separator)
{
    if (field.isEmpty())
        return false;
    // The parser here keeps bare blanks, but programs that trim unquoted fields would lose them.
    if (isBlank(field.front()) || isBlank(field.back()))
        return true;
    for (const QChar c : field) {
        if (c == separator || c == kQuote || isLineBreak(c))
            return true;
    }
    return false;
}

QString quoted(const QString &field, QChar separator)
{
    if (!needsQuotes(field, separator))
        return field;
    QString text = field;
    // A field a"b is written as "a""b".
    text.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + text + kQuote;
}

// Moves past a line break at *i (CR LF counts as one) and counts it.
void skipLineBreak(const QString &text, int *i, int *line)
{
    // The size test keeps a CR at the very end of the text from being looked past; it counts as a
    // break by itself.
    if (text.at(*i) == QLatin1Char('\r') && *i + 1 < text.size() && text.at(*i + 1) == QLatin1Char('\n'))
        ++*i;
    ++*i;
    ++*line;
}

// Splits text into records; the state of one pass over it.
class Parser
{
public:
    // Keeps a reference to the text, and its state is not reset, so a parser serves for one run
    // while the text lives.
    Parser(const QString &text, QChar separator)
        : m_text(text),
          m_separator(separator)
    {
    }

    // Returns false with *openLine set when a quoted field is never closed.
    bool run(QVector<Record> *records, int *openLine)
    {
        m_record.line = m_line;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (m_atFieldStart && c == kQuote) {
                if (!readQuoted()) {
                    *openLine = m_quoteLine;
                    return false;
                }
            } else if (c == m_separator) {
                endField();
                ++m_pos;
            } else if (isLineBreak(c)) {
                // The break is passed before the record ends, because endRecord stamps the next
                // record with the current line.
                skipLineBreak(m_text, &m_pos, &m_line);
                endRecord();
            } else {
                // A quote inside a field that has already begun lands here and is kept as an
                // ordinary character.
                m_field += c;
                m_atFieldStart = false;
                ++m_pos;
            }
        }
        // Ends a last line that has no line break. For "a;" the field list is not empty, so the
        // empty second field is added too; after a final line break nothing is pending.
        if (!m_record.fields.isEmpty() || !m_atFieldStart)
            endRecord();
        *records = m_records;
        return true;
    }

private:
    bool readQuoted()
    {
        // Remembered for the error message, since an unclosed quote is noticed only at the end of
        // the text, perhaps many lines later.
        m_quoteLine = m_line;
        m_atFieldStart = false;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == kQuote) {
                // Looks one character ahead: a doubled quote stands for one quote in the field, a
                // single one closes it.
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == kQuote) {
                    m_field += kQuote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return true; // anything up to the next separator is taken as it stands
            }
            if (isLineBreak(c)) {
                const int start = m_pos;
                skipLineBreak(m_text, &m_pos, &m_line);
                // The break is copied as it stands, CR LF or a single character, so the field
                // keeps its exact text.
                m_field += m_text.mid(start, m_pos - start);
                continue;
            }
            m_field += c;
            ++m_pos;
        }
        return false;
    }

    void endField()
    {
        m_record.fields.append(m_field);
        m_field.clear();
        m_atFieldStart = true;
    }

    void endRecord()
    {
        endField();
        // An empty line gives one empty field and is dropped. A line ";;" gives three and is kept,
        // which leaves it to the caller to skip.
        if (m_record.fields.size() > 1 || !m_record.fields.first().isEmpty())
            m_records.append(m_record);
        m_record = Record();
        m_record.line = m_line;
    }

    const QString &m_text;
    QChar m_separator;
    int m_pos = 0;
    int m_line = 1;
    int m_quoteLine = 0;
    // False from the first character or opening quote on; this also tells a started but still
    // empty quoted field from no field.
    bool m_atFieldStart = true;
    QString m_field;
    Record m_record;
    QVector<Record> m_records;
};

} // namespace

QString compose(const QVector<QStringList> &records, QChar separator)
{
    QString text;
    for (const QStringList &fields : records) {
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += separator;
            text += quoted(fields.at(i), separator);
        }
        // The last record gets a line break too, so texts composed row by row can simply be
        // joined.
        text += QLatin1String("\r\n");
    }
    return text;
}

bool encode(const QString &text, Encoding encoding, QByteArray *bytes, QString *problem)
{
    if (encoding == Encoding::Utf8Bom) {
        *bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        return true;
    }
    return LineFile::encode(text, bytes, problem);
}

QString decode(const QByteArray &bytes, Encoding *detected)
{
    Encoding encoding = Encoding::Cp1251;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        // Code page 1251 text with Cyrillic letters is practically never
        // valid UTF-8, so a strict UTF-8 decode tells the two apart.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Stateless makes a sequence cut off at the end count as an error. The code page 1251
        // bytes CA EE ("Ко") fail because CA must be followed by a byte from 80 to BF.
        const QString asUtf8 = utf8.decode(bytes);
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
        // ASCII.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        // Plain ASCII reads the same either way and is reported as code page 1251. UTF-8 without a
        // mark is reported as Utf8Bom, the only UTF-8 value used here.
        if (!utf8.hasError() && !ascii) {
            encoding = Encoding::Utf8Bom;
            text = asUtf8;
        } else {
            text = LineFile::decode(bytes);
        }
    }
    if (detected)
        *detected = encoding;
    return text;
}

QChar detectSeparator(const QString &text)
{
    const QChar candidates[] = { QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t') };
    // Counts in the first record only, outside quotes: "A,B;C;D" gives two semicolons and one
    // comma, so the semicolon is chosen.
    int counts[3] = { 0, 0, 0 };
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == kQuote)
            inQuotes = !inQuotes; // a doubled quote toggles twice
        else if (!inQuotes && isLineBreak(c))
            break;
        else if (!inQuotes) {
            for (int i = 0; i < 3; ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
        }
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        // Strictly greater, so a tie goes to the earlier candidate; a text with no separator at
        // all gives the semicolon.
        if (counts[i] > counts[best])
            best = i;
    }
    return candidates[best];
}

bool parse(const QString &text, QChar separator, const QString &fileName, QVector<Record> *records, QString *error)
{
    int openLine = 0;
    // The records are handed over only when the whole text was split; on an unclosed quote the
    // caller's list stays as it was.
    if (Parser(text, separator).run(records, &openLine))
        return true;
    *error = QStringLiteral("%1:%2: кавычка, открывающая поле, не закрыта до конца файла")
                     .arg(fileName, QString::number(openLine));
    return false;
}

} // namespace CsvText
