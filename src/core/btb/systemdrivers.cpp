/*
 * Fills a driver and bit table with the entries of the system driver and the operator panel. Work
 * runs in two phases: readSystemSignalFiles loads both signal files into a SystemSignalFiles, then
 * writeSystemDrivers changes the IniFile from those lines and touches no disk itself. The fixed
 * entries go first, then the panel lines, then the system lines, so a later file meets the entries
 * of an earlier one as existing keys and asks through the prompt before replacing them.
 */
#include "core/btb/systemdrivers.h"

#include "core/btb/btbsections.h"
#include "core/btb/exportboard.h"
#include "core/btb/inifile.h"
#include "core/common/userprompt.h"
#include "core/project/projectkinds.h"
#include "core/settings/appsettings.h"
#include "core/text/linefile.h"

#include <QHash>

namespace {

// The section is a run-time string, while the other texts point to literals and need no freeing.
struct FixedEntry
{
    QString section;
    const char *key;
    const char *value;
    const char *question; // UTF-8
};

QList<FixedEntry> fixedEntries()
{
    const QString type = BtbSection::typeDriver();
    const QString drivers = BtbSection::drivers();
    return {
        { type, "SYS", "0,1", "Тип драйвера SYS существует! Изменить параметры?" },
        { drivers, "SYS_in", "SYS,0,0,256,0", "Драйвер SYS_in существует! Изменить параметры?" },
        { drivers, "SYS_out", "SYS,1,0,592,0", "Драйвер SYS_out существует! Изменить параметры?" },
        { type, "RS_PULT", "4,0", "Тип драйвера RS_PULT существует! Изменить параметры?" },
        { drivers, "PULT_in", "RS_PULT,0,4,320,4", "Драйвер PULT_in существует! Изменить параметры?" },
        { drivers, "PULT_out", "RS_PULT,1,5,64,5", "Драйвер PULT_out существует! Изменить параметры?" },
    };
}

void writeFixedEntries(IniFile &ini, UserPrompt &prompt)
{
    for (const FixedEntry &entry : fixedEntries()) {
        const QString key = QString::fromLatin1(entry.key);
        // The prompt comes second in the condition, so a missing key is written without asking. No
        // skips this entry alone and the loop goes on.
        if (ini.hasKey(entry.section, key) && !prompt.askYesNo(QString::fromUtf8(entry.question)))
            continue;
        ini.setValue(entry.section, key, QString::fromLatin1(entry.value));
    }
}

// setting: the setting that names the file, described for messages (key
// and settings file), so that the user knows where to mend a wrong path.
bool readSignalFile(const QString &path, const QString &setting, QStringList *lines, QString *error,
                    QStringList *warnings)
{
    // "0" is what the settings hold before the user has chosen a file.
    if (path.isEmpty() || path == QLatin1String("0")) {
        *error = QStringLiteral("Не задан файл сигналов (%1)").arg(setting);
        return false;
    }
    QString warning;
    if (LineFile::readLines(path, lines, error, LineFile::Utf8Cyrillic::Refuse, &warning)) {
        if (!warning.isEmpty())
            warnings->append(warning);
        // A warning does not fail the read: the lines are used and the note is passed on.
        return true;
    }
    *error += QStringLiteral(" (%1)").arg(setting);
    return false;
}

// Lines are handled in file order, with firstValues local to the call, so duplicates are matched
// within one file and not between the two.
void writeSignalFile(IniFile &ini, UserPrompt &prompt, const QString &path, const QStringList &lines,
                     QStringList *unwritable)
{
    const QString section = BtbSection::bits();
    QHash<QString, QString> firstValues;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // The first "=" splits the line: "A=B=C" gives the name "A" and the value "B=C".
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue; // no entry at all, blank lines included
        const QString name = line.left(equals);
        if (IniFile::fold(name).isEmpty())
            continue;
        const bool safeName = BtbNames::isSafeBitName(name);
        // This test stands before firstValues is filled, so a rejected line never supplies the
        // value for later lines of the same name. A bad name is reported alone, a bad value with
        // its whole line.
        if (!safeName || !BtbNames::isSafeValue(line.mid(equals + 1))) {
            unwritable->append(QStringLiteral("%1:%2: \"%3\"")
                                       .arg(path, QString::number(i + 1), BtbNames::shown(safeName ? line : name)));
            continue;
        }
        const QString folded = IniFile::fold(name);
        auto first = firstValues.find(folded);
        // With "A=1" and then "a=2", both fold to one key: the second line finds "1" here, and Yes
        // to its question writes "1" again.
        if (first == firstValues.end())
            first = firstValues.insert(folded, line.mid(equals + 1));
        if (ini.hasKey(section, name)
            && !prompt.askYesNo(QStringLiteral("Выход ") + name + QStringLiteral(" существует! Изменить параметры?")))
            continue;
        ini.setValue(section, name, first.value());
    }
}

} // namespace

QString panelFileFor(PanelKind panelKind, const AppSettings &settings)
{
    return panelKind == PanelKind::Bosch ? settings.boschPanelFileName : settings.lathePanelFileName;
}

bool readSystemSignalFiles(const AppSettings &settings, PanelKind panelKind, SystemSignalFiles *files, QString *error)
{
    // This choice must match the one in panelFileFor, or an error would name a setting the path
    // did not come from.
    const QString panelSetting = settings.describeSetting(
            panelKind == PanelKind::Bosch ? QStringLiteral("PultBoshFileName") : QStringLiteral("PultTokarFileName"));
    files->panelPath = panelFileFor(panelKind, settings);
    files->systemPath = settings.sysFileName;
    files->warnings.clear();
    // The && stops at a panel file that fails, so *error keeps that failure and the system file is
    // not read.
    return readSignalFile(files->panelPath, panelSetting, &files->panelLines, error, &files->warnings)
            && readSignalFile(files->systemPath, settings.describeSetting(QStringLiteral("SysFileName")),
                              &files->systemLines, error, &files->warnings);
}

void writeSystemDrivers(IniFile &ini, UserPrompt &prompt, const SystemSignalFiles &files, QStringList *unwritable)
{
    writeFixedEntries(ini, prompt);
    writeSignalFile(ini, prompt, files.panelPath, files.panelLines, unwritable);
    writeSignalFile(ini, prompt, files.systemPath, files.systemLines, unwritable);
}
