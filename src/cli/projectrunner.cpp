/*
 * Starts a run, carries it out on the calling thread and turns its result into messages and an
 * exit code.
 */
#include "cli/projectrunner.h"

#include "core/book/exportsteps.h"
#include "core/run/projectrun.h"

int runProject(CliContext &context, ProjectRun &run, const QString &target, const QString &startFailure)
{
    if (!run.start()) {
        if (!startFailure.isEmpty())
            context.err << startFailure << Qt::endl;
        return ExitFileError;
    }
    ExportSteps steps(nullptr, run.cancelFlag());
    DirectCalls calls;
    const ProjectRun::Result result = run.run(target, steps, calls);
    // Problems are printed after a successful run too; they do not change the exit code, which
    // follows the status alone.
    for (const QString &problem : result.problems)
        context.err << problem << Qt::endl;
    if (result.status == ProjectRun::Result::Status::Done)
        return ExitDone;
    if (!result.error.isEmpty())
        context.err << result.error << Qt::endl;
    return ExitFileError;
}
