/*
 * Reads a project for a command, first finishing an import that was cut short, and reports
 * problems on standard error.
 */
#include "cli/clicontext.h"

#include "core/project/project.h"
#include "core/project/projectfile.h"
#include "core/xlsx/xlsximportfiles.h"

bool recoverProjectImport(CliContext &context, const QString &path)
{
    bool failed = false;
    const QString message = XlsxImport::recoverInterrupted(path, &failed);
    // A message alone is no failure: recovery may have worked and say what it did. Only the flag
    // decides the result.
    if (!message.isEmpty())
        context.err << message << Qt::endl;
    return !failed;
}

bool readProjectFile(CliContext &context, const QString &path, Project *project)
{
    // Must come before the read, which could otherwise see the project between two states.
    if (!recoverProjectImport(context, path))
        return false;
    QString message;
    switch (ProjectFile::read(path, project, &message)) {
    case ProjectFile::ReadStatus::Ok:
        return true;
    case ProjectFile::ReadStatus::Missing:
        context.err << path << ": файл проекта не найден" << Qt::endl;
        return false;
    case ProjectFile::ReadStatus::Failed:
        context.err << message << Qt::endl;
        return false;
    }
    return false;
}
