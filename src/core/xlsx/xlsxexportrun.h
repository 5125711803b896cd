#pragma once

#include "core/run/projectrun.h"

#include <QString>
#include <QStringList>

class DocumentSource;
class Project;
class SignalTable;
class UserPrompt;

// "Экспортировать в Excel...": the project as one workbook, a "Проект"
// sheet and then a sheet per board in the order of the board walk (see
// WorkbookSheets for the layout). A ProjectRun: the window asks for the
// target between start() and run(); the batch tool calls both in a row.
class XlsxExportRun : public ProjectRun
{
public:
    // All references must outlive the command. inputFiles are the files the
    // target must not be (checkOutputPath).
    XlsxExportRun(Project &project, DocumentSource &documents, UserPrompt &prompt, const QStringList &inputFiles = {});

    // Takes the board walk and opens every board's document. Returns false
    // when there is nothing to export: a row without file name (after the
    // walk's message and "Для экспорта неоходимы имена файлов для всех плат
    // в проекте!") or a document that cannot be had (its source has said
    // why).
    bool start() override;
    // One step per board, one for the project sheet and one for the file.
    int stepCount() const override { return int(m_files.size()) + 2; }

    // Writes the workbook to targetPath, atomically, after start(). Fails
    // with an error naming the file when targetPath is refused
    // (checkOutputPath against the input files) or cannot be written; the
    // target is then as it was, and after a cancel too.
    Result run(const QString &targetPath, ExportSteps &steps, MainThread &mainThread) override;
    // The same on the calling thread, against inputFiles.
    bool run(const QString &targetPath, const QStringList &inputFiles, QString *error);

    FileQuestion fileQuestion() const override;
    QString doneNote(const QString &targetPath) const override;

    // The workbook of one document alone: just its board sheet, named after
    // the board, with the file name (without folder) in D1. Same refusals
    // and failures as run().
    static bool exportDocument(const SignalTable &table, const QString &targetPath, const QStringList &inputFiles,
                               QString *error);

private:
    Project &m_project;
    DocumentSource &m_documents;
    UserPrompt &m_prompt;
    QStringList m_inputFiles;
    QStringList m_files;
    QStringList m_locations;
};
