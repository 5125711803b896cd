#pragma once

#include "cli/clicontext.h"

class ProjectRun;

// The batch tool's side of every project run (the exports, the import):
// start() and run() in a row on this thread. startFailure is the line said
// on standard error when start() finds nothing to do (none when empty);
// after the run its problems and then, when it failed, its error. Returns
// ExitDone or ExitFileError.
int runProject(CliContext &context, ProjectRun &run, const QString &target, const QString &startFailure);
