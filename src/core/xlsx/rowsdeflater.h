#pragma once

#include "core/xlsx/deflatedpiece.h"

#include <QVector>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Deflates the rows of each finished sheet on a thread of its own while the
// next sheets are built, as the .docx export packs its document part: the
// two halves of the work overlap. At most two sheets wait at a time, and
// their buffers come back for the next sheets, so memory stays bounded and
// the buffers' pages are touched once.
class RowsDeflater
{
public:
    explicit RowsDeflater(int level);
    ~RowsDeflater();
    RowsDeflater(const RowsDeflater &) = delete;
    RowsDeflater &operator=(const RowsDeflater &) = delete;

    // Takes the markup of a sheet's rows for deflating, leaving in its
    // place an empty buffer to build the next sheet in.
    void add(std::string &markup);
    // Waits for every sheet and ends the thread. The pieces come in the
    // order the sheets were added; false if deflating any of them failed.
    bool finish(QVector<DeflatedPiece> *pieces);

private:
    void run();

    PieceDeflater m_deflater; // used by the thread only
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_pending;
    std::vector<std::string> m_spare;
    QVector<DeflatedPiece> m_pieces;
    bool m_closing = false;
    bool m_failed = false;
    std::thread m_thread;
};
