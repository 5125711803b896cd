/*
 * Parses handwritten settings into one flat hash. read() loads the bytes and passes them to
 * parse(), which decodes them, splits them into lines and stores each value under the combined
 * name from entryKey(). Lookups build the same combined name, so storing and finding must both go
 * through that function to agree on letter case.
 */
#include "core/settings/plainini.h"

#include "core/text/inputfile.h"
#include "core/text/linefile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// UTF-8 when the bytes are valid UTF-8 (a byte order mark is dropped), else
// code page 1251, the encoding of every other file of the controller tools.
QString decodeSettings(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end of the data count as an error instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens on assignment to a QString, so hasError() means something only after
    // this line. One invalid byte sends the whole file to the other encoding.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return LineFile::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool isComment(const QString &line)
{
    return line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
}

bool isSectionHeader(const QString &line)
{
    // A lone "[" fails this test, so a header has at least two characters and the size minus 2
    // taken in parse() is never negative.
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

} // namespace

bool PlainIni::read(const QString &path, PlainIni *ini, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        *error = QStringLiteral("%1: файл настроек не найден").arg(path);
        return false;
    }
    QByteArray bytes;
    InputFile::Failure failure;
    if (!InputFile::read(path, &bytes, &failure)) {
        *error = QStringLiteral("%1: файл настроек не читается: %2").arg(path, failure.reason);
        return false;
    }
    return parse(bytes, path, ini, error);
}

bool PlainIni::parse(const QByteArray &bytes, const QString &path, PlainIni *ini, QString *error)
{
    // Collects into a local object, so that an error on a late line leaves *ini untouched.
    PlainIni read;
    QHash<QString, int> lineOfKey;
    QString section;
    const QStringList lines = LineFile::splitLines(decodeSettings(bytes));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming comes first, so indented comments and headers are recognized too.
        const QString line = lines.at(i).trimmed();
        const QString where = QStringLiteral("%1:%2: ").arg(path, QString::number(i + 1));
        if (line.isEmpty() || isComment(line))
            continue;
        if (isSectionHeader(line)) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c". A ";" or "#" after
        // it belongs to the value.
        const int equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        // Without "=", equals is -1 and left() returns the whole line, so the key alone would not
        // reveal the error.
        if (equals < 0 || key.isEmpty()) {
            *error = where + QStringLiteral("ожидалась строка \"ключ=значение\", \"[раздел]\" или комментарий");
            return false;
        }
        const QString entry = entryKey(section, key);
        // A section may appear again further down, but its keys still count together: "x=1" under
        // "[A]" and "X=2" under a later "[a]" clash.
        if (lineOfKey.contains(entry)) {
            *error = where
                    + QStringLiteral("ключ \"%1\" уже задан в строке %2")
                              .arg(key, QString::number(lineOfKey.value(entry)));
            return false;
        }
        lineOfKey.insert(entry, i + 1);
        read.m_values.insert(entry, line.mid(equals + 1).trimmed());
    }
    *ini = std::move(read);
    return true;
}

bool PlainIni::contains(const QString &section, const QString &key) const
{
    return m_values.contains(entryKey(section, key));
}

QString PlainIni::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    // The default stands in only for a missing key; "key=" with nothing after it yields an empty
    // string.
    return m_values.value(entryKey(section, key), defaultValue);
}

QString PlainIni::entryKey(const QString &section, const QString &key)
{
    // A line break cannot occur in either name, so it separates them safely.
    return section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded();
}
