#include "exportinputs.h"

#include "project/project.h"
#include "settings/appsettings.h"

QStringList exportInputFiles(const Project &project, const AppSettings &settings)
{
    QStringList files = settings.files();
    files.append(project.projectFile());
    for (const Project::Grid grid : project.grids()) {
        for (const BoardRow &row : project.rows(grid))
            files.append(row.fileName);
    }
    return files;
}
