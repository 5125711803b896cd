#pragma once

#include "common/documentshost.h"
#include "core/settings/settingsstore.h"
#include "ui/project/projectcontroller.h"

#include <QSettings>

#include <memory>

// The documents room and the project room without the main window, for the
// window tests of a room that works on the project: a DocumentsHost and a
// ProjectController whose settings (and any room's) go to the settings file
// as the program's do. settings must outlive the host; the windows close
// before the store goes.
class ProjectHost
{
public:
    ProjectHost(const AppSettings &settings, const QString &settingsFile, QSize size = QSize(1000, 700))
        : store(SettingsStore::open(settingsFile)),
          documentsHost(std::make_unique<DocumentsHost>(settings, size)),
          window(documentsHost->window.get()),
          documents(documentsHost->documents),
          projectController(new ProjectController(*documents, store.get()))
    {
    }

    Project &project() const { return *projectController->project(); }

    std::unique_ptr<QSettings> store;
    std::unique_ptr<DocumentsHost> documentsHost;
    QMainWindow *window;
    DocumentManager *documents;           // owned by the window
    ProjectController *projectController; // owned by the window
};
