/*
 * Reads and writes text files in Windows-1251. Reading goes from readLines() through readText() to
 * decodeFile(), which turns away a file that is surely UTF-8 or holds a byte the code page does
 * not define; splitLines() follows. Writing goes from writeLines() through encodeLines() to
 * writeBytes(), so everything is encoded before the file is touched. Nothing is kept between
 * calls, and results are stored only on success, except that appendEncoded() works on the caller's
 * buffer directly.
 */
#include "core/text/linefile.h"

#include "core/text/cp1251.h"
#include "core/text/filenamelength.h"
#include "core/text/inputfile.h"
#include "core/text/reservedfilename.h"
#include "core/text/savecommit.h"

#include <QFile>
#include <QFileInfo>

namespace LineFile {

// CR, LF and CR LF each end a line, and one at the very end of the text adds no empty line after
// it. So "a\r\n\nb" gives a, an empty line and b, "a\n" gives a alone, and an empty text gives no
// lines.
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

// Gives the same lines as splitLines() without copying, so a change to the rules belongs in both.
// The views point into text, whose characters must outlive the list.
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
    // A high surrogate is joined with the unit after it, so a character beyond U+FFFF is shown
    // whole and with its full code, such as U+1F600.
    const char32_t code = text.at(index).isHighSurrogate() && index + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
            : text.at(index).unicode();
    const QStringView shown = text.mid(index, QChar::requiresSurrogates(code) ? 2 : 1);
    return QStringLiteral("\"%1\" (U+%2)").arg(shown).arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// The position counts from 1 in UTF-16 units: index 4 is told as 5, and a character beyond U+FFFF
// takes two positions.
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

bool readLines(const QString &path, QStringList *lines, QString *error, Utf8Cyrillic utf8, QString *warning)
{
    QString text;
    if (!readText(path, &text, error, utf8, warning))
        return false;
    *lines = splitLines(text);
    return true;
}

bool readText(const QString &path, QString *text, QString *error, Utf8Cyrillic utf8, QString *warning)
{
    // Cleared here too, because a failed read never reaches decodeFile() and would leave an
    // earlier warning standing.
    if (warning)
        warning->clear();
    QByteArray bytes;
    return InputFile::read(path, &bytes, error) && decodeFile(path, bytes, text, error, utf8, warning);
}

namespace {

bool isCyrillicLetter(char32_t code)
{
    // The script alone is not enough: it also has signs that are no letters, such as the thousands
    // sign U+0482.
    return QChar::script(code) == QChar::Script_Cyrillic && QChar::isLetter(code);
}

// A word long enough that code page 1251 text never makes it by chance:
// there it would be a capital letter and a sign, three times in a row.
constexpr int kSureWordLetters = 3;

// guessUtf8Cyrillic, and the bytes of the first Cyrillic letter
// (*firstCyrillic, an offset and a length; -1 when there is none).
Utf8Guess guess(const QByteArray &bytes, qsizetype *firstCyrillic, int *firstLength)
{
    // Decodes the bytes as UTF-8 by hand and gives No at the first that breaks its pattern. The
    // bytes D0 9F give 0x10, then 0x10 << 6 | 0x1F = 0x41F, the letter П; in Windows-1251 the same
    // two read Рџ.
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    *firstCyrillic = -1;
    *firstLength = 0;
    int run = 0;
    bool word = false;
    // Runs to the end even after a sure word, since one malformed byte later on still makes the
    // answer No.
    for (qsizetype i = 0; i < size;) {
        const uchar lead = data[i];
        int continuations = 0;
        char32_t code = lead;
        if (lead < 0x80) {
            continuations = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            code = lead & 0x07;
        } else {
            return Utf8Guess::No;
        }
        if (size - i <= continuations)
            return Utf8Guess::No;
        for (int k = 1; k <= continuations; ++k) {
            // Russian text in Windows-1251 soon fails here: Пр is CF F0 there, and F0 is no
            // continuation byte.
            if ((data[i + k] & 0xC0) != 0x80)
                return Utf8Guess::No;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (isCyrillicLetter(code)) {
            if (*firstCyrillic < 0) {
                *firstCyrillic = i;
                *firstLength = 1 + continuations;
            }
            word = word || ++run >= kSureWordLetters;
        } else {
            // A run must be unbroken: "да, да" reaches 2 twice and makes no sure word.
            run = 0;
        }
        i += 1 + continuations;
    }
    if (*firstCyrillic < 0)
        return Utf8Guess::No;
    // Nothing this program writes holds a byte the code page lacks.
    return word || Cp1251::firstUndefinedByte(bytes) >= 0 ? Utf8Guess::Sure : Utf8Guess::Unsure;
}

qsizetype lineAt(const QByteArray &bytes, qsizetype offset)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes.at(i) == '\n' || (bytes.at(i) == '\r' && bytes.at(i + 1) != '\n'))
            ++line;
    }
    return line;
}

} // namespace

bool checkDefinedBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    const qsizetype undefined = Cp1251::firstUndefinedByte(bytes);
    if (undefined < 0)
        return true;
    *error = QStringLiteral("%1:%2: байт 0x%3 не определён в кодировке Windows-1251")
                     .arg(path, QString::number(lineAt(bytes, undefined)),
                          QString::number(uchar(bytes.at(undefined)), 16).toUpper());
    return false;
}

Utf8Guess guessUtf8Cyrillic(const QByteArray &bytes)
{
    qsizetype first = -1;
    int length = 0;
    return guess(bytes, &first, &length);
}

bool decodeFile(const QString &path, const QByteArray &bytes, QString *text, QString *error, Utf8Cyrillic utf8,
                QString *warning)
{
    if (warning)
        warning->clear();
    qsizetype first = -1;
    int length = 0;
    // Asked before the check for undefined bytes, which UTF-8 text may hold too: the user then
    // reads of the wrong encoding rather than of one odd byte.
    const Utf8Guess utf8Guess = utf8 == Utf8Cyrillic::Refuse ? guess(bytes, &first, &length) : Utf8Guess::No;
    if (utf8Guess == Utf8Guess::Sure) {
        *error = QStringLiteral("%1: файл в кодировке UTF-8, а нужна Windows-1251").arg(path);
        return false;
    }
    if (!checkDefinedBytes(path, bytes, error))
        return false;
    *text = decode(bytes);
    if (utf8Guess == Utf8Guess::Unsure && warning) {
        const QByteArray letter = bytes.mid(first, length);
        *warning = QStringLiteral("%1:%2: \"%3\" может быть буквой \"%4\" в кодировке UTF-8; файл прочитан в "
                                  "кодировке Windows-1251")
                           .arg(path, QString::number(lineAt(bytes, first)), decode(letter), QString::fromUtf8(letter));
    }
    return true;
}

bool encodeLines(const QStringList &lines, QByteArray *bytes, QString *error)
{
    // One byte for each character and two for CR LF: the lines ab and c take 4 + 3 = 7 bytes. The
    // last line gets its CR LF as well, and an empty list gives no bytes.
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
    return saveBytes(path, bytes, error);
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    QString problem;
    // The problem names only the line and the character, so the path is put in front here; errors
    // of writeBytes() are passed on as they are.
    if (!encodeLines(lines, &bytes, &problem)) {
        *error = QStringLiteral("%1: %2").arg(path, problem);
        return false;
    }
    return writeBytes(path, bytes, error);
}

} // namespace LineFile
