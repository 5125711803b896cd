#include "linefile.h"

#include "cp1251.h"
#include "savecommit.h"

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

bool readLines(const QString &path, QStringList *lines, QString *error)
{
    QString text;
    if (!readText(path, &text, error))
        return false;
    *lines = splitLines(text);
    return true;
}

bool readText(const QString &path, QString *text, QString *error)
{
    // A device or a pipe would be read without end or block the command.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1: не удаётся открыть файл: это не обычный файл").arg(path);
        return false;
    }
    QFile file(path);
    // Unbuffered: readAll() then reads straight into its result instead of
    // through a buffer of the device's own.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("%1: не удаётся открыть файл: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: не удаётся прочитать файл: %2").arg(path, file.errorString());
        return false;
    }
    return decodeFile(path, bytes, text, error);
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

bool decodeFile(const QString &path, const QByteArray &bytes, QString *text, QString *error)
{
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
