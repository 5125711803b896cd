#pragma once

#include <QSettings>

#include <memory>

// Where the per-user settings live: the registry on Windows, an INI file on
// other systems, under the program's own name. A path given on the command
// line replaces the per-user store with that INI file (the bundled samples
// and the tests use this so that a person's own settings stay untouched).
namespace SettingsStore {

std::unique_ptr<QSettings> open(const QString &iniPathOrEmpty);

} // namespace SettingsStore
