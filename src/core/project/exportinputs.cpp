/*
 * Joins the settings' files, the project file and the file names of the rows in the grids in use;
 * empty and repeated names stay in.
 */
#include "core/project/exportinputs.h"

#include "core/project/project.h"
#include "core/settings/appsettings.h"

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
