// INI layer: the input is an INI file, then, after a NUL byte, edits
// separated by NUL bytes: "s|section|key|value" (setValue), "e|section"
// (eraseSection) and "f|section|base|t" (firstFreeKey, with tryBase when
// the last field is not empty, then the key written as the exports do).
//
// A file read and written unchanged gives its own bytes. Every accepted
// edit reads back at once; after all edits the file is written, read again
// and must give the same sections, keys and values, and the same bytes.

#include "fuzzsupport.h"

#include "core/btb/inifile.h"
#include "core/text/linefile.h"

#include <QSet>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The profile functions' view of a value: blanks and tabs around it do not
// count, and a line break cannot be part of it.
QString storedValue(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qsizetype begin = 0, end = value.size();
    while (begin < end && isBlank(value.at(begin)))
        ++begin;
    while (end > begin && isBlank(value.at(end - 1)))
        --end;
    return value.mid(begin, end - begin);
}

bool isWritableSection(const QString &section)
{
    const QString name = storedValue(section);
    return !name.isEmpty() && !name.contains(QLatin1Char(']')) && !section.contains(QLatin1Char('\r'))
            && !section.contains(QLatin1Char('\n'));
}

QString describe(const QString &section, const QString &key)
{
    return QStringLiteral("[%1] %2").arg(section, key);
}

void checkWritten(const IniFile &ini, const QString &section, const QString &key, const QString &value)
{
    FUZZ_CHECK(ini.hasSection(section) && ini.hasKey(section, key), describe(section, key));
    FUZZ_CHECK(ini.value(section, key) == storedValue(value),
               describe(section, key)
                       + QStringLiteral(" = \"%1\", expected \"%2\"").arg(ini.value(section, key), storedValue(value)));
}

void setValue(IniFile &ini, const QString &section, const QString &key, const QString &value)
{
    const bool expected = isWritableSection(section) && IniFile::isWritableKey(key);
    FUZZ_CHECK(ini.setValue(section, key, value) == expected, describe(section, key));
    if (expected)
        checkWritten(ini, section, key, value);
}

void writeFreeKey(IniFile &ini, const QString &section, const QString &base, bool tryBase)
{
    if (!isWritableSection(section) || !IniFile::isWritableKey(base))
        return;
    const bool baseTaken = ini.hasKey(section, base);
    const QString key = ini.firstFreeKey(section, base, tryBase);
    FUZZ_CHECK(!ini.hasKey(section, key), describe(section, key));
    if (tryBase && !baseTaken) {
        FUZZ_CHECK(key == base, describe(section, key));
    } else {
        const QString prefix = base + QLatin1Char('_');
        bool ok = false;
        const int k = key.startsWith(prefix) ? key.mid(prefix.size()).toInt(&ok) : 0;
        FUZZ_CHECK(ok && k >= 1, describe(section, key));
        for (int j = 1; j < k && j <= 200; ++j)
            FUZZ_CHECK(ini.hasKey(section, prefix + QString::number(j)),
                       describe(section, key) + QStringLiteral(": %1 is free").arg(j));
    }
    setValue(ini, section, key, QStringLiteral("x"));
}

// The section names the original file and the edits speak of.
void collectSections(const QStringList &lines, QSet<QString> *sections)
{
    for (const QString &line : lines) {
        const QString trimmed = storedValue(line);
        if (!trimmed.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        sections->insert(close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1));
    }
}

void compareContent(const IniFile &a, const IniFile &b, const QSet<QString> &sections)
{
    for (const QString &section : sections) {
        FUZZ_CHECK(a.hasSection(section) == b.hasSection(section), section);
        const QStringList keys = a.keys(section);
        FUZZ_CHECK(keys == b.keys(section),
                   section + QStringLiteral(": ") + keys.join(QLatin1Char(',')) + QStringLiteral(" != ")
                           + b.keys(section).join(QLatin1Char(',')));
        for (const QString &key : keys)
            FUZZ_CHECK(a.value(section, key) == b.value(section, key), describe(section, key));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A byte the code page does not define survives only in lines that are
    // never written: the edits below would not read back.
    if (FuzzSupport::hasUndefinedByte(data, size))
        return 0;
    QByteArray fileBytes, editBytes;
    FuzzSupport::splitAtNul(FuzzSupport::bytes(data, size), &fileBytes, &editBytes);

    IniFile ini;
    ini.parse(fileBytes);
    QByteArray out;
    QString error;
    FUZZ_CHECK(ini.toBytes(&out, &error), error);
    FUZZ_CHECK(out == fileBytes, QStringLiteral("an unchanged file is written differently"));

    QSet<QString> sections;
    collectSections(FuzzSupport::lines(fileBytes), &sections);
    for (const QByteArray &edit : editBytes.split('\0')) {
        const QStringList fields = LineFile::decode(edit).split(QLatin1Char('|'));
        const QString op = fields.value(0);
        const QString section = fields.value(1);
        sections.insert(section);
        if (op == QLatin1String("s") && fields.size() >= 3) {
            setValue(ini, section, fields.at(2), fields.mid(3).join(QLatin1Char('|')));
        } else if (op == QLatin1String("e")) {
            ini.eraseSection(section);
            FUZZ_CHECK(!ini.hasSection(section), section);
        } else if (op == QLatin1String("f") && fields.size() >= 3) {
            writeFreeKey(ini, section, fields.at(2), !fields.value(3).isEmpty());
        }
    }

    FUZZ_CHECK(ini.toBytes(&out, &error), error);
    IniFile again;
    again.parse(out);
    compareContent(ini, again, sections);
    QByteArray outAgain;
    FUZZ_CHECK(again.toBytes(&outAgain, &error) && outAgain == out, error);
    return 0;
}
