#pragma once

#include "core/diff/tablesource.h"
#include "core/project/project.h"
#include "core/run/projectrun.h"
#include "core/xlsx/xlsximport.h"

// The reading half of "Импортировать из Excel...": reads the workbook and
// compares each board sheet with its table, into a preview. A ProjectRun:
// the window reads on a worker with progress and cancel, then shows the
// preview and makes the changes itself; the batch tool describes it and
// writes the tables. The run changes nothing.
class XlsxImportRun : public ProjectRun
{
public:
    // Both must outlive the run. tables are asked on the main thread.
    XlsxImportRun(const Project &project, TableSource &tables);

    // Takes a copy of the project's rows; always true.
    bool start() override;
    // One for the reading and one per sheet, as many as the project has
    // board rows and one more (the "Проект" sheet); a workbook of other
    // sheets ends early or stops on the last step.
    int stepCount() const override { return m_stepCount; }
    // Reads the workbook at path; fails with an error naming the file when
    // it cannot be read as a workbook.
    Result run(const QString &path, ExportSteps &steps, MainThread &mainThread) override;

    FileQuestion fileQuestion() const override;
    // The import is not done by the run: nothing to note.
    QString doneNote(const QString &) const override { return QString(); }

    // After a run that is done.
    const XlsxImportPreview &preview() const { return m_preview; }

private:
    const Project &m_project;
    TableSource &m_tables;
    Project m_copy;
    int m_stepCount = 1;
    XlsxImportPreview m_preview;
};

// The tables of a run on a worker, each read (or copied from an open
// document) on the main thread.
class RunTables : public TableSource
{
public:
    // Both must outlive this source.
    RunTables(MainThread &mainThread, TableSource &tables)
        : m_mainThread(mainThread),
          m_tables(tables)
    {
    }

    std::unique_ptr<SignalTable> read(const QString &fileName, QString *problem) override;

private:
    MainThread &m_mainThread;
    TableSource &m_tables;
};
