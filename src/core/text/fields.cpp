#include "fields.h"

namespace Fields {

bool toInt(QStringView text, int *value)
{
    // Most fields have no blanks around them; trimming is a call per field.
    const bool blanks = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    const QStringView number = blanks ? text.trimmed() : text;
    // The common case, up to nine plain digits, cannot overflow and is read
    // here: Qt's general conversion costs a large share of every reader.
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

} // namespace Fields

bool LineSource::line(int index, const QString &expected, QString *text)
{
    if (!has(index))
        return fail(index, QStringLiteral("файл кончился, ожидалось: %1").arg(expected));
    *text = m_lines.at(index);
    return true;
}

bool LineSource::number(int index, const QString &expected, int *value)
{
    QString text;
    if (!line(index, expected, &text))
        return false;
    return fieldNumber(index, text, expected, value);
}

bool LineSource::fieldNumber(int index, QStringView field, const QString &expected, int *value)
{
    if (Fields::toInt(field, value))
        return true;
    return fail(index, QStringLiteral("ожидалось число (%1), а стоит \"%2\"").arg(expected, field.toString()));
}

bool LineSource::fail(int index, const QString &message)
{
    // One arg() call: a file name or a message holding "%1" stays as it is.
    m_error = QStringLiteral("%1:%2: %3").arg(m_fileName, QString::number(index + 1), message);
    return false;
}
