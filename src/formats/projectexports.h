#pragma once

#include "core/run/projectrun.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class AppSettings;
class Project;

// One export of the whole project: the run that does it and the names the
// window and the batch tool know it by. Adding an export is one ProjectRun
// subclass and one row in projectExports().
struct ProjectExport
{
    // The window's action that runs it (its object name: saved toolbars and
    // the tests look it up).
    QString actionName;
    // The batch tool's command that runs it.
    QString command;
    // Each question also offers "Да для всех" and "Нет для всех" in the
    // window (the batch tool answers every question the same anyway).
    bool answersForAll = false;
    // The run over a project; the references outlive it.
    std::function<std::unique_ptr<ProjectRun>(Project &project, DocumentSource &documents, UserPrompt &prompt,
                                              const AppSettings &settings)>
            makeRun;
};

// Every export of the project, in the order of the window's project menu:
// the driver table (replaced, then added to), the workbook, then the wiring
// document in each of bookFormats().
const QVector<ProjectExport> &projectExports();

// The export that this window action runs, or nullptr.
const ProjectExport *findProjectExport(const QString &actionName);
