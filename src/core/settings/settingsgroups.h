#pragma once

#include <QString>

// Names in the per-user settings that the window program and the settings
// of the exports share.
namespace SettingsGroups {

// The main window's group: its placement, the settings' file names and,
// with suffixes, the recent-file lists.
inline const QString kMainWindow = QStringLiteral("TMainForm");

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
