#pragma once

#include "core/check/projectproblem.h"

#include <memory>

class BoardLibrary;
class DocumentSource;
class Project;
class ProjectChecker;

// The project check: everything in a project that would make its driver and
// bit table or its wiring bookation wrong (errors), and the spare pins
// (notes), found before an export runs.
//
// The rows are walked as the exports walk them: the rack grid top to bottom,
// then, for a project of kind 3, the CAN grid. Unlike the exports' board
// iterator, a row without a file is reported and the walk goes on. A project
// of kind 2 keeps its CAN boards in the first grid.
//
// Per row, in this order:
//   NoFile             the row has no file name;
//   BoardNotInLibrary  its board type is not in the library (exact name);
//   BadAddress         its address is not empty and no address
//                      (Project::addressProblem);
//   FileNotOpened      documents.documentForFile gave no document;
//   FileUnreadable     ... because the file could not be read (the source
//                      has reported why);
//   BoardNameMismatch  the document is of another board type than the row;
//   AddressMismatch    the row's address differs from the document's base
//                      address (the one the export writes);
//   SameFileTwice      an earlier row gave the same document; its pins and
//                      address are not checked again.
// Per bit pin (byteNo 0..500) of the row's document, in connector and pin
// order, with the name formed as the driver and bit table forms its keys
// (BtbNames::bitName: trimmed, blanks to "_"):
//   UnwritableSignal   the export refuses the name (BtbNames::isSafeBitName);
//   DuplicateSignal    an earlier bit pin of the project has the same name,
//                      compared as the table compares keys (IniFile::fold,
//                      letter case ignored): the export would ask to
//                      overwrite it or add it renamed.
// After the bit pins of each connector:
//   SparePins          a note: the bit pins whose name is empty (they get no
//                      entry), counted and listed by label in one problem.
// After the walk, for every pair of rack boards:
//   AddressOverlap     their address ranges overlap. A rack board occupies
//                      the bytes [base, base + highest byteNo of its bit pins
//                      + 1), where base is the document's base address (the
//                      one the export writes); a board without bit pins
//                      occupies nothing. CAN boards are addressed by their
//                      running CAN number and are not compared.
//
// Every documentForFile call goes through documents, so the window's open
// documents count with their unsaved edits, as in the exports. Documents are
// only read, never changed. Returns the problems in the order found; a list
// without errors means the project is fit for export.
ProjectProblems checkProject(const Project &project, DocumentSource &documents, const BoardLibrary &library);

// The same check a row at a time, so that a window can spread it over time.
// project, documents and library must outlive it and stay unchanged while
// it runs: a caller whose project or documents change starts it again.
class ProjectCheck
{
public:
    ProjectCheck(const Project &project, DocumentSource &documents, const BoardLibrary &library);
    ~ProjectCheck();

    // The rows to check, one step each, and how many are done.
    int steps() const;
    int done() const;
    // Checks the next row; false when every row has been checked.
    bool checkNext();
    // Checks the rows that are left and the address ranges; the problems as
    // checkProject gives them.
    ProjectProblems finish();

private:
    std::unique_ptr<ProjectChecker> m_checker;
};
