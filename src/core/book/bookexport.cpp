/*
 * Drives one export from the path check to the commit, and predicts how many progress steps it
 * takes. Boards are pulled one at a time from a callback and written through a builder into the
 * output, followed by the sensor tables. Every early return skips the commit, which is what keeps
 * the target unchanged.
 */
#include "core/book/bookexport.h"

#include "core/book/bookbuilder.h"
#include "core/book/booksink.h"
#include "core/book/connectortables.h"
#include "core/book/exportsteps.h"
#include "core/book/sensortables.h"
#include "core/book/sensortemplates.h"
#include "core/text/outputpath.h"

namespace BookExport {

namespace {

Result failed(const QString &error)
{
    Result result;
    result.status = Result::Status::Failed;
    result.error = error;
    return result;
}

Result cancelled()
{
    Result result;
    result.status = Result::Status::Cancelled;
    return result;
}

} // namespace

Result run(const Job &job, const SnapshotCallback &nextBoard, ExportSteps *steps, BookOutput *output)
{
    QString refusal;
    if (!checkOutputPath(job.targetPath, job.inputFiles, &refusal))
        return failed(refusal);
    if (!steps->step())
        return cancelled();
    QString error;
    if (!output->open(&error))
        return failed(error);
    BookBuilder document(output);
    ConnectorTables boards(&document, job.machineName);
    // A failed write ends the walk; commit() says what went wrong.
    while (output->healthy()) {
        BoardSnapshot snapshot;
        const NextBoard next = nextBoard(&snapshot, &error);
        if (next == NextBoard::Failed)
            return failed(error);
        if (next == NextBoard::End)
            break;
        if (!boards.writeBoard(snapshot, steps))
            return cancelled();
    }
    Result result;
    SensorTables sensors(&document);
    if (!sensors.write(job.sensors, steps, &result.problems) || !steps->step())
        return cancelled();
    document.finish();
    if (!output->commit(&error))
        return failed(error);
    // The file is already committed, so the answer is ignored: a cancel comes too late here.
    steps->step();
    result.status = Result::Status::Saved;
    return result;
}

int stepCount(const QVector<BoardSize> &boards, const SensorGroups &sensors)
{
    // The run's own steps: before the output is opened, after the sensor tables and after the
    // commit.
    int count = 3;
    for (const BoardSize &board : boards)
        count += board.connectors + board.pinRows;
    for (const SensorGroup &group : sensors) {
        if (group.count <= 0)
            continue;
        SensorTemplate unused;
        // A group without a template still costs its one step. With one board of 2 connectors and
        // 10 pin rows and a templated group of 4 sensors, the total is 3 + 12 + 5 = 20.
        count += 1 + (SensorTemplates::find(group.kind, &unused) ? group.count : 0);
    }
    return count;
}

} // namespace BookExport
