#pragma once

#include <QString>
#include <QStringList>

// Deterministic large inputs for benchmarks and tests: the same arguments
// always give the same files.
namespace Generator {

struct Size
{
    int boards = 0;
    int connectors = 8; // 1..8, the most a document holds
    int pins = 40;      // 1..40, the most a connector holds
};

// The lines of a board library of size.boards board types named B0001, ...
// Connectors alternate input and output; every fourth is a Paint connector
// and every fourth (offset by two) has a label line. Every connector of four
// pins or more ends with a fixed "Общ. станка" pin, an information-only pin
// and a "+24V" pin; the other pins carry consecutive bits of their
// direction.
QStringList libraryLines(const Size &size);

// Writes the library to path. False with *error naming the file on failure.
bool writeLibrary(const QString &path, const Size &size, QString *error);

// Writes into dir (created when missing): boards.pl with as many board
// types as needed up to 16; st/board-NNNN.st, one filled signal table per
// board with unique signal names, auxiliary texts and comments;
// project.prk, a rack-and-CAN project (three quarters of the boards in the
// rack, the rest, at least one, on the CAN bus; a single board makes a
// rack-only project) with three sensor groups; tokar.txt,
// bosch.txt and sys.txt, the panel and system signal files; settings.ini in
// the batch tool's --settings format. All paths in the files are absolute.
bool writeProject(const QString &dir, const Size &size, QString *error);

} // namespace Generator
