#pragma once

#include "core/doc/boardsnapshot.h"
#include "core/project/project.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class BookOutput;
class ExportSteps;

// The export of the wiring book: board after board, the connector
// tables of every board of the project, then the feedback sensor tables,
// handed block by block to one output (a BookFormat's). The run touches nothing but its own arguments,
// so a window can run it in a worker thread: it receives each board as a
// snapshot by value from a callback (which the window answers on its main
// thread) and reports progress through ExportSteps.
namespace BookExport {

struct Job
{
    QString targetPath; // chosen before the run starts
    // Files the target must not be (see checkOutputPath): the run refuses
    // such a target before it starts.
    QStringList inputFiles;
    QString machineName;
    SensorGroups sensors{};
};

enum class NextBoard {
    Board,  // *snapshot holds the next board
    End,    // no board is left
    Failed, // *error says which board could not be had
};

// Called once before the first board and once after every board.
using SnapshotCallback = std::function<NextBoard(BoardSnapshot *snapshot, QString *error)>;

struct Result
{
    enum class Status { Saved, Cancelled, Failed };

    Status status = Status::Failed;
    // Failed: what went wrong, naming the file.
    QString error;
    // Saved: things the user should know about the written document, for
    // example a sensor group whose kind has no template and was left out.
    QStringList problems;
};

// Builds the document into output, which the run opens first and commits
// last; job.targetPath is the output's path. A failed or cancelled run
// leaves the target path as it was.
Result run(const Job &job, const SnapshotCallback &nextBoard, ExportSteps *steps, BookOutput *output);

struct BoardSize
{
    int connectors = 0;
    int pinRows = 0;
};

// The number of steps that run() makes for these boards and sensor groups:
// three for the run itself, one per connector and one per pin row, one per
// sensor table and one per used sensor group. A progress bar with this
// maximum is full exactly when a run ends.
int stepCount(const QVector<BoardSize> &boards, const SensorGroups &sensors);

} // namespace BookExport
