/*
 * Opens the settings store: the given INI file if there is a path, otherwise the user's native
 * store. The caller owns the result.
 */
#include "core/settings/settingsstore.h"

namespace SettingsStore {

std::unique_ptr<QSettings> open(const QString &iniPathOrEmpty)
{
    if (!iniPathOrEmpty.isEmpty())
        return std::make_unique<QSettings>(iniPathOrEmpty, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ezh-signals"),
                                       QStringLiteral("ezh-signals"));
}

} // namespace SettingsStore
