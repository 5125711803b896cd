#include "core/text/linefile.h"

#include "core/text/cp1251.h"
#include "core/text/filenamelength.h"
#include "core/text/inputfile.h"
#include "core/text/reservedfilename.h"
#include "core/text/savecommit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace LineFile {

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const int size = text.size();
    int start = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QList<QStringView> lineViews(QStringView text)
{
    QList<QStringView> lines;
    const qsizetype size = text.size();
    const char16_t *chars = text.utf16();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Most characters are above CR: one comparison passes them.
        if (chars[i] > u'\r' || (chars[i] != u'\r' && chars[i] != u'\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (chars[i] == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString decode(const QByteArray &bytes)
{
    return Cp1251::decode(bytes);
}

static QString describeChar(QStringView text, qsizetype index)
{
    const char32_t code = text.at(index).isHighSurrogate() && index + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
            : text.at(index).unicode();
    const QStringView shown = text.mid(index, QChar::requiresSurrogates(code) ? 2 : 1);
    return QStringLiteral("\"%1\" (U+%2)").arg(shown).arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

static QString unmappable(QStringView text, qsizetype index)
{
    return QStringLiteral("символ %1 в позиции %2 не представим в кодировке Windows-1251")
            .arg(describeChar(text, index))
            .arg(index + 1);
}

bool encode(const QString &text, QByteArray *bytes, QString *problem)
{
    QByteArray encoded;
    if (!appendEncoded(text, &encoded, problem))
        return false;
    *bytes = encoded;
    return true;
}

bool appendEncoded(QStringView text, QByteArray *bytes, QString *problem)
{
    const int bad = Cp1251::appendEncoded(text, bytes);
    if (bad < 0)
        return true;
    if (problem)
        *problem = unmappable(text, bad);
    return false;
}

bool readLines(const QString &path, QStringList *lines, QString *error, Utf8Cyrillic utf8)
{
    QString text;
    if (!readText(path, &text, error, utf8))
        return false;
    *lines = splitLines(text);
    return true;
}

bool readText(const QString &path, QString *text, QString *error, Utf8Cyrillic utf8)
{
    QByteArray bytes;
    return InputFile::read(path, &bytes, error) && decodeFile(path, bytes, text, error, utf8);
}

bool checkDefinedBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    const qsizetype undefined = Cp1251::firstUndefinedByte(bytes);
    if (undefined < 0)
        return true;
    qsizetype line = 1;
    for (qsizetype i = 0; i < undefined; ++i) {
        if (bytes.at(i) == '\n' || (bytes.at(i) == '\r' && bytes.at(i + 1) != '\n'))
            ++line;
    }
    *error = QStringLiteral("%1:%2: байт 0x%3 не определён в кодировке Windows-1251")
                     .arg(path, QString::number(line), QString::number(uchar(bytes.at(undefined)), 16).toUpper());
    return false;
}

bool isUtf8Cyrillic(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    bool cyrillic = false;
    // Code page 1251 text fails within its first few letters: a letter is a
    // byte of 0xC0 and above, never the continuation a UTF-8 lead expects.
    for (qsizetype i = 0; i < size;) {
        const uchar lead = data[i];
        int continuations = 0;
        if (lead < 0x80)
            continuations = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            continuations = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            continuations = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            continuations = 3;
        else
            return false;
        if (size - i <= continuations)
            return false;
        for (int k = 1; k <= continuations; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
        }
        // U+0400..U+04FF: leads 0xD0 to 0xD3.
        cyrillic = cyrillic || (lead >= 0xD0 && lead <= 0xD3);
        i += 1 + continuations;
    }
    return cyrillic;
}

bool decodeFile(const QString &path, const QByteArray &bytes, QString *text, QString *error, Utf8Cyrillic utf8)
{
    if (utf8 == Utf8Cyrillic::Refuse && isUtf8Cyrillic(bytes)) {
        *error = QStringLiteral("%1: файл в кодировке UTF-8, а нужна Windows-1251").arg(path);
        return false;
    }
    if (!checkDefinedBytes(path, bytes, error))
        return false;
    *text = decode(bytes);
    return true;
}

bool encodeLines(const QStringList &lines, QByteArray *bytes, QString *error)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (int i = 0; i < lines.size(); ++i) {
        const int bad = Cp1251::appendEncoded(lines.at(i), &out);
        if (bad >= 0) {
            *error = QStringLiteral("строка %1: %2").arg(i + 1).arg(unmappable(lines.at(i), bad));
            return false;
        }
        out += "\r\n";
    }
    *bytes = out;
    return true;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!ReservedFileName::checkWritable(path, error) || !FileNameLength::checkWritable(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: не удаётся записать файл: %2").arg(path, file.errorString());
        return false;
    }
    return writeAllToSaveFile(file, bytes, error) && commitSaveFile(file, error);
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    QString problem;
    if (!encodeLines(lines, &bytes, &problem)) {
        *error = QStringLiteral("%1: %2").arg(path, problem);
        return false;
    }
    return writeBytes(path, bytes, error);
}

} // namespace LineFile
