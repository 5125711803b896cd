#include "cli/cliboardlibrary.h"

#include "core/settings/appsettings.h"

const BoardLibrary *CliBoardLibrary::get(QString *error)
{
    if (!m_tried) {
        m_tried = true;
        const QString setting = m_settings.describeSetting(QStringLiteral("PlataFileName"));
        QString message;
        // An empty name is caught here: opening it would only draw a warning
        // from Qt's file engine and say nothing about the setting.
        if (m_settings.boardLibraryFileName.isEmpty())
            m_error = QStringLiteral("не задан файл библиотеки плат (%1)").arg(setting);
        else if (!BoardLibrary::load(m_settings.boardLibraryFileName, &m_library, &message))
            m_error = QStringLiteral("библиотека плат не загружена (%1): %2").arg(setting, message);
        else
            m_loaded = true;
    }
    if (!m_loaded)
        *error = m_error;
    return m_loaded ? &m_library : nullptr;
}
