/*
 * Moves the application's settings between memory and two kinds of storage. load() and save() work
 * on a QSettings store, where the board library path is scrambled and the recent lists have groups
 * of their own. loadPlainFile() reads a handwritten file through PlainIni, with that path in
 * clear, and leaves the recent lists alone. The key names are shared by both routes, so renaming
 * one affects stored settings and handwritten files alike.
 */
#include "core/settings/appsettings.h"

#include "core/settings/plainini.h"
#include "core/settings/settingsgroups.h"
#include "core/text/linefile.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char kScrambleKey[] = "Ej5kQ";
const int kScrambleKeyLength = 5;

const QString &kGroup = SettingsGroups::kMainWindow;
const QString &kFormVersion = SettingsGroups::kFormVersionKey;
const QString kBoardLibraryKey = QStringLiteral("PlataFileName");
const QString kLathePanelKey = QStringLiteral("PultTokarFileName");
const QString kBoschPanelKey = QStringLiteral("PultBoshFileName");
const QString kSys = QStringLiteral("SysFileName");
const QString kOptionsGroup = QStringLiteral("Options");
const QString kKeepBackupsKey = QStringLiteral("KeepBackups");
// Built from the two constants above, which must stay defined before it: objects in one file are
// initialized in order of definition.
const QString kKeepBackups = kOptionsGroup + QLatin1Char('/') + kKeepBackupsKey;

// Reads Item_0, Item_1 and so on up to capacity, stopping at the first gap: with Item_0, Item_1
// and Item_3 stored, only two are returned.
QStringList readList(QSettings &store, const QString &group, int capacity)
{
    QStringList items;
    store.beginGroup(group);
    for (int i = 0; i < capacity; ++i) {
        const QString key = QStringLiteral("Item_%1").arg(i);
        if (!store.contains(key))
            break;
        items.append(store.value(key).toString());
    }
    store.endGroup();
    return items;
}

void writeList(QSettings &store, const QString &group, const QStringList &items)
{
    // Clears the old entries first; otherwise a list that shrank from five items to three would
    // leave Item_3 and Item_4 to be read back. The dot in the group name is no separator, so the
    // main window's own group is not touched.
    store.remove(group);
    store.beginGroup(group);
    for (int i = 0; i < items.size(); ++i)
        store.setValue(QStringLiteral("Item_%1").arg(i), items.at(i));
    store.endGroup();
}

} // namespace

QStringList AppSettings::files() const
{
    // Entries may be empty, and sysFileName is "0" unless set, so not every entry is a usable
    // path.
    return { boardLibraryFileName, lathePanelFileName, boschPanelFileName, sysFileName, settingsFile };
}

void AppSettings::load(QSettings &store)
{
    keepBackups = store.value(kKeepBackups, true).toBool();
    // In the registry there is no file to protect.
    if (QFileInfo(store.fileName()).isFile())
        settingsFile = store.fileName();
    // Everything above this check is read even on a first start. A missing version reads as 0,
    // which is below 1, and the paths and recent lists keep their defaults.
    if (store.value(kGroup + QLatin1Char('/') + kFormVersion, 0).toInt() < SettingsGroups::kMainWindowFormVersion)
        return;
    store.beginGroup(kGroup);
    boardLibraryFileName = unscramble(store.value(kBoardLibraryKey).toString());
    lathePanelFileName = store.value(kLathePanelKey).toString();
    boschPanelFileName = store.value(kBoschPanelKey).toString();
    sysFileName = store.value(kSys, QStringLiteral("0")).toString();
    store.endGroup();
    recentDocuments.setItems(readList(store, kGroup + QStringLiteral(".MRU"), kRecentDocuments));
    recentProjects.setItems(readList(store, kGroup + QStringLiteral(".MRUprj"), kRecentProjects));
}

void AppSettings::save(QSettings &store) const
{
    store.beginGroup(kGroup);
    // Without this value load() would skip the paths and lists written here.
    store.setValue(kFormVersion, 1);
    store.setValue(kBoardLibraryKey, scramble(boardLibraryFileName));
    store.setValue(kLathePanelKey, lathePanelFileName);
    store.setValue(kBoschPanelKey, boschPanelFileName);
    store.setValue(kSys, sysFileName);
    store.endGroup();
    store.setValue(kKeepBackups, keepBackups);
    writeList(store, kGroup + QStringLiteral(".MRU"), recentDocuments.items());
    writeList(store, kGroup + QStringLiteral(".MRUprj"), recentProjects.items());
}

bool AppSettings::loadPlainFile(const QString &path, AppSettings *settings, QString *error)
{
    PlainIni file;
    if (!PlainIni::read(path, &file, error))
        return false;
    // A key missing from the file replaces the old value with an empty string, except for
    // sysFileName, which becomes "0". FormVersion is not checked here.
    settings->boardLibraryFileName = file.value(kGroup, kBoardLibraryKey);
    settings->lathePanelFileName = file.value(kGroup, kLathePanelKey);
    settings->boschPanelFileName = file.value(kGroup, kBoschPanelKey);
    settings->sysFileName = file.value(kGroup, kSys, QStringLiteral("0"));
    settings->settingsFile = path;
    // Written by hand: "false", "0" and "no" turn the backups off.
    const QString keep = file.value(kOptionsGroup, kKeepBackupsKey).trimmed().toLower();
    // A missing or empty value, or any other word such as "off", leaves the backups on.
    settings->keepBackups = keep != QLatin1String("false") && keep != QLatin1String("0") && keep != QLatin1String("no");
    return true;
}

QString AppSettings::describeSetting(const QString &key) const
{
    if (settingsFile.isEmpty())
        return QStringLiteral("настройка \"%1\"").arg(key);
    // One arg() call fills both places, so a "%2" inside the key is not taken for a placeholder.
    return QStringLiteral("настройка \"%1\" в файле %2").arg(key, settingsFile);
}

QString AppSettings::scramble(const QString &text)
{
    QByteArray bytes;
    if (!LineFile::encode(text, &bytes))
        bytes = text.toUtf8(); // cannot happen for paths typed in the dialog; never lose the value
    QString hex;
    hex.reserve(bytes.size() * 2);
    for (int i = 0; i < bytes.size(); ++i) {
        // The key repeats every five bytes. For "C:" the bytes 43 and 3a, xor-ed with 45 and 6a,
        // give 06 and 50, so the result is "0650".
        const uchar value = uchar(bytes.at(i)) ^ uchar(kScrambleKey[i % kScrambleKeyLength]);
        // Padding to two digits keeps the pairs aligned: 6 must be written as "06" for
        // unscramble() to split the text correctly.
        hex += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
    }
    return hex;
}

// Reverses scramble() by applying the same xor again. One pair that is not hexadecimal makes the
// whole result empty, and an odd last digit is ignored.
QString AppSettings::unscramble(const QString &hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        bool ok = false;
        const uint value = hex.mid(i, 2).toUInt(&ok, 16);
        if (!ok)
            return QString();
        // i counts digits, so i / 2 is the byte's index: digit 10 starts byte 5, which uses key
        // character 0 again.
        bytes.append(char(value ^ uchar(kScrambleKey[(i / 2) % kScrambleKeyLength])));
    }
    return LineFile::decode(bytes);
}
