#include "core/text/fields.h"

namespace Fields {

bool toIntInGeneral(QStringView text, int *value)
{
    // Most fields have no blanks around them; trimming is a call per field.
    const bool blanks = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    const QStringView number = blanks ? text.trimmed() : text;
    // Up to nine digits cannot overflow, signed or padded with blanks as
    // they may be: only longer numbers go to Qt's general conversion, which
    // costs a large share of a reader.
    const qsizetype digitsFrom = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = number.size() - digitsFrom;
    if (digits >= 1 && digits <= 9) {
        int parsed = 0;
        qsizetype i = digitsFrom;
        for (; i < number.size(); ++i) {
            const char16_t c = number.at(i).unicode();
            if (c < u'0' || c > u'9')
                break;
            parsed = parsed * 10 + (c - u'0');
        }
        if (i == number.size()) {
            *value = digitsFrom ? -parsed : parsed;
            return true;
        }
    }
    bool ok = false;
    const int parsed = number.toInt(&ok, 10);
    if (ok)
        *value = parsed;
    return ok;
}

bool splitAt(const QString &text, QChar sep, QString *head, QString *tail)
{
    const int at = text.indexOf(sep);
    if (at < 0)
        return false;
    *head = text.left(at);
    *tail = text.mid(at + 1);
    return true;
}

bool splitAt(QStringView text, QChar sep, QStringView *head, QStringView *tail)
{
    const qsizetype at = indexOf(text, sep);
    if (at < 0)
        return false;
    *head = text.left(at);
    *tail = text.mid(at + 1);
    return true;
}

} // namespace Fields

LineSource::LineSource(const QStringList &lines, const QString &fileName)
    : m_fileName(fileName)
{
    m_lines.reserve(lines.size());
    for (const QString &line : lines)
        m_lines.append(line);
}

bool LineSource::line(int index, const QString &expected, QStringView *text)
{
    if (!has(index))
        return fail(index, QStringLiteral("файл кончился, ожидалось: %1").arg(expected));
    *text = m_lines.at(index);
    return true;
}

bool LineSource::line(int index, const QString &expected, QString *text)
{
    QStringView view;
    if (!line(index, expected, &view))
        return false;
    *text = view.toString();
    return true;
}

bool LineSource::number(int index, const QString &expected, int *value)
{
    QStringView text;
    if (!line(index, expected, &text))
        return false;
    return fieldNumber(index, text, expected, value);
}

bool LineSource::failNumber(int index, QStringView field, const QString &expected)
{
    return fail(index, QStringLiteral("ожидалось число (%1), а стоит \"%2\"").arg(expected, field.toString()));
}

bool LineSource::fail(int index, const QString &message)
{
    // One arg() call: a file name or a message holding "%1" stays as it is.
    m_error = QStringLiteral("%1:%2: %3").arg(m_fileName, QString::number(index + 1), message);
    return false;
}
