#pragma once

#include <QString>

class QSettings;

// Where the recovery copies of unsaved documents live: a folder
// "recovery" beside the settings, so that a settings file given on the
// command line keeps its copies beside it as well.
namespace RecoveryFolder {

// The folder of the store's own file plus "/recovery". A store that is not
// a file (the Windows registry, a macOS property list) uses the
// application's data folder instead.
QString besideSettings(const QSettings &store);

// Every session folder of a process has its lock file beside it, not in it:
// the lock is taken before the folder is made and dropped after the folder
// is gone, so whoever sees the folder sees it locked while its owner runs.
QString lockFileOf(const QString &sessionFolder);

} // namespace RecoveryFolder
