#pragma once

#include "core/settings/recentlist.h"

#include <QString>

class QSettings;

// The four file paths of the application and its two recent lists, held in
// memory while the program runs and kept in the per-user store under the
// main window's group "TMainForm".
class AppSettings
{
public:
    static constexpr int kRecentDocuments = 7;
    static constexpr int kRecentProjects = 10;

    QString boardLibraryFileName;              // board library (.pl)
    QString lathePanelFileName;                // panel file for every panel kind but Bosch
    QString boschPanelFileName;                // panel file for the Bosch panel
    QString sysFileName = QStringLiteral("0"); // system signals file
    RecentList recentDocuments{ kRecentDocuments };
    RecentList recentProjects{ kRecentProjects };
    // Keep the previous content of a .st, .prk or .btb as FILE.bak when a
    // command replaces it; "KeepBackups" in the group "Options".
    bool keepBackups = true;
    // The file these settings were read from, when they live in a file: a
    // command must never write its result over it, and a message about a
    // setting says where to mend it.
    QString settingsFile;

    // Every file the settings name, the settings file itself included.
    QStringList files() const;

    // Reads the main window's group. Nothing is read (the defaults stay)
    // unless the stored "FormVersion" is at least 1, as on a first start.
    // The options group is read in any case.
    void load(QSettings &store);
    // Writes the main window's group, "FormVersion" included, and the
    // options group.
    void save(QSettings &store) const;

    // The batch tool's settings file, a plain INI written by hand (see
    // PlainIni): the same group and value names, with "PlataFileName" in
    // clear, and the same options group. Sets settingsFile to path. Returns
    // false with *error naming the file (and the line), leaving *settings as
    // it was.
    static bool loadPlainFile(const QString &path, AppSettings *settings, QString *error);

    // For messages: the setting key (a value name such as "PlataFileName")
    // and, when known, the file it is kept in.
    QString describeSetting(const QString &key) const;

    // "PlataFileName" is kept scrambled in the per-user store: each code page
    // 1251 byte is xor-ed with a five-character key and written as two
    // lower-case hexadecimal digits.
    static QString scramble(const QString &text);
    static QString unscramble(const QString &hex);
};
