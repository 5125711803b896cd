#pragma once

#include "common/documentshost.h"
#include "ui/project/projectcontroller.h"

#include <QSettings>

#include <memory>

// The documents room with a project, for the window tests of a room that
// works on the project's boards: a DocumentsHost, the settings store of
// settingsFile and the ProjectController over both. settings must outlive
// the host.
class ProjectHost : public DocumentsHost
{
public:
    ProjectHost(const AppSettings &settings, const QString &settingsFile)
        : DocumentsHost(settings),
          store(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)),
          projects(new ProjectController(*documents, store.get()))
    {
    }

    // The window, and the controller with it, goes before the store.
    ~ProjectHost() { window.reset(); }

    Project &project() const { return *projects->project(); }

    std::unique_ptr<QSettings> store;
    ProjectController *projects; // owned by the window
};
