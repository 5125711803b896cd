#pragma once

#include <QString>

// The groups of the per-user settings: one per window whose placement is
// kept. Their names are stored and never change.
namespace SettingsGroups {

// The main window's group: its placement, the settings' file names and,
// with suffixes, the recent-file lists. The settings of the exports read it
// too.
inline const QString kMainWindow = QStringLiteral("TMainForm");
// The project window's placement and the last file names of its two
// file-name fields.
inline const QString kProjectWindow = QStringLiteral("TProject");
// The placement of the project kind dialog.
inline const QString kProjectKindDialog = QStringLiteral("TProjType");
// The placement of the settings dialog.
inline const QString kSettingsDialog = QStringLiteral("TAboutBox");

// The key of a window's group that says which placement layout it holds.
inline const QString kFormVersionKey = QStringLiteral("FormVersion");

// The main window's group also holds the settings' file names, so it exists
// before any placement was saved: only a group with "FormVersion" 1 (written
// with the placement) holds a placement and the file names; a group
// without it (read as 0) keeps the defaults. Other windows have groups of
// their own with nothing else in them, so any version (0) applies there.
constexpr int kMainWindowFormVersion = 1;
constexpr int kOtherWindowFormVersion = 0;

} // namespace SettingsGroups
