// Operator panel and system signal files: the input is the panel file, a
// NUL byte, then the system signal file. Both are written into an empty
// driver and bit table, once answering every question with Yes and once
// with No (a file holding a byte the code page does not define must be
// refused instead). Every "name=value" line must end up as exactly one "Bits" entry
// with the value the rules give (Yes: the first value of the name in the
// last file that has it; No: the first value of all), or be reported as
// unwritable; the table written and read again holds the same entries.

#include "fuzzsupport.h"

#include "core/btb/btbsections.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/btb/systemdrivers.h"
#include "core/common/userprompt.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"

#include <QHash>

namespace {

class FixedAnswer : public UserPrompt
{
public:
    explicit FixedAnswer(bool yes)
        : m_yes(yes)
    {
    }
    bool askYesNo(const QString &) override { return m_yes; }
    void showMessage(const QString &) override { }

private:
    bool m_yes;
};

struct Expected
{
    QString name;  // as first written
    QString value; // as the table reads it back
};

QString trimmed(const QString &value)
{
    qsizetype begin = 0, end = value.size();
    const auto blank = [&value](qsizetype i) {
        return value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t');
    };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    return value.mid(begin, end - begin);
}

// Applies one file's lines to the expected entries; returns how many names
// must be reported as unwritable.
int expectFile(const QStringList &lines, bool yes, QHash<QString, Expected> *expected)
{
    int unwritable = 0;
    QHash<QString, QString> firstInFile;
    for (const QString &line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals);
        const QString key = IniFile::fold(name);
        if (key.isEmpty())
            continue;
        if (!BtbNames::isSafeBitName(name) || !BtbNames::isSafeValue(line.mid(equals + 1))) {
            ++unwritable;
            continue;
        }
        if (!firstInFile.contains(key))
            firstInFile.insert(key, trimmed(line.mid(equals + 1)));
        if (!expected->contains(key))
            expected->insert(key, Expected{ name, firstInFile.value(key) });
        else if (yes)
            (*expected)[key].value = firstInFile.value(key);
    }
    return unwritable;
}

void checkBits(const IniFile &ini, const QHash<QString, Expected> &expected)
{
    const QString bits = BtbSection::bits();
    FUZZ_CHECK(ini.keys(bits).size() == expected.size(),
               QStringLiteral("%1 entries, %2 expected").arg(ini.keys(bits).size()).arg(expected.size()));
    for (const Expected &entry : expected) {
        FUZZ_CHECK(ini.value(bits, entry.name) == entry.value,
                   QStringLiteral("%1 = \"%2\", expected \"%3\"")
                           .arg(entry.name, ini.value(bits, entry.name), entry.value));
    }
}

void writeBoth(const QStringList &panel, const QStringList &system, const AppSettings &settings, bool yes)
{
    IniFile ini;
    FixedAnswer prompt(yes);
    QStringList unwritable;
    QString error;
    SystemSignalFiles files;
    FUZZ_CHECK(readSystemSignalFiles(settings, PanelKind::Lathe, &files, &error), error);
    writeSystemDrivers(ini, prompt, files, &unwritable);

    QHash<QString, Expected> expected;
    const int unsafe = expectFile(panel, yes, &expected) + expectFile(system, yes, &expected);
    FUZZ_CHECK(unwritable.size() == unsafe, unwritable.join(QLatin1Char('\n')));
    checkBits(ini, expected);
    FUZZ_CHECK(ini.value(BtbSection::drivers(), QStringLiteral("PULT_in")) == QLatin1String("RS_PULT,0,4,320,4"),
               QString());

    QByteArray bytes;
    FUZZ_CHECK(ini.toBytes(&bytes, &error), error);
    IniFile again;
    again.parse(bytes);
    checkBits(again, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray panelBytes, systemBytes;
    FuzzSupport::splitAtNul(FuzzSupport::bytes(data, size), &panelBytes, &systemBytes);
    AppSettings settings;
    settings.lathePanelFileName = FuzzSupport::scratchPath(QStringLiteral("pult.txt"));
    settings.sysFileName = FuzzSupport::scratchPath(QStringLiteral("sys.txt"));
    FuzzSupport::writeFile(settings.lathePanelFileName, panelBytes);
    FuzzSupport::writeFile(settings.sysFileName, systemBytes);

    // A byte the code page does not define, or text that surely is UTF-8
    // with Cyrillic letters, refuses the file as a whole.
    const bool refused = panelBytes.contains('\x98') || systemBytes.contains('\x98')
            || LineFile::guessUtf8Cyrillic(panelBytes) == LineFile::Utf8Guess::Sure
            || LineFile::guessUtf8Cyrillic(systemBytes) == LineFile::Utf8Guess::Sure;
    if (refused) {
        SystemSignalFiles files;
        QString error;
        FUZZ_CHECK(!readSystemSignalFiles(settings, PanelKind::Lathe, &files, &error), QString());
        FUZZ_CHECK(error.contains(QLatin1String(":")), error);
        return 0;
    }
    const QStringList panel = FuzzSupport::lines(panelBytes);
    const QStringList system = FuzzSupport::lines(systemBytes);
    writeBoth(panel, system, settings, true);
    writeBoth(panel, system, settings, false);
    return 0;
}
