#pragma once

#include "core/diff/comparison.h"

class Project;
class TableSource;

namespace ProjectComparison {

// Compares two versions of a project: machine name, kind and sensor
// groups, then the board rows matched by grid and row (a row whose file
// name changed but whose table did not is a rename), and for each board
// the comparison of its two tables, each read from its own source. A table
// that cannot be read is a change of its own naming the project's file and
// row line; nothing of that board is compared then. Moves are found across
// all boards. The sheets to reprint and the driver and bit entries follow
// from the boards in the order of each project's board walk.
Comparison compare(const Project &before, const Project &after, TableSource &beforeTables, TableSource &afterTables);

// The line of a board row in the project file: the rack rows follow the
// machine name, the kind and the rack's row count; the CAN grid's count
// and rows come after the rack rows.
int rowLine(const Project &project, int grid, int row);

} // namespace ProjectComparison
