#pragma once

#include "core/find/signalfind.h"

#include <QStringList>

class BoardLibrary;

// Searches signal table files that are not open in a window, reading them
// with the board library one at a time, so that a large project never has
// all its tables in memory. Every hit's table is the index of its file in
// files. A file that is no table to read or cannot be read is skipped; the reason, naming the
// file, is appended to *problems. An empty text reads no file.
FindHits findInFiles(const QStringList &files, const BoardLibrary &library, const QString &text,
                     Qt::CaseSensitivity caseSensitivity, QStringList *problems);

// The same for one file, so that a search can be spread over time: its
// hits, with table as their table index, are appended to *hits.
void findInFile(const QString &file, int table, const BoardLibrary &library, const QString &text,
                Qt::CaseSensitivity caseSensitivity, FindHits *hits, QStringList *problems);
