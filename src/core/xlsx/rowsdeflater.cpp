/*
 * Hands sheets from the building thread to one worker and back. add() queues markup and run()
 * deflates it in the order added, while finish() ends the thread and moves the pieces out. One
 * mutex guards the queue, spare buffers, pieces and flags. One condition variable serves both
 * directions, so every change wakes all waiters.
 */
#include "core/xlsx/rowsdeflater.h"

namespace {

constexpr std::size_t kMaxPending = 2;

} // namespace

// The thread is the last member, so the mutex, queue and flags exist before run() uses them.
RowsDeflater::RowsDeflater(int level)
    : m_deflater(level),
      m_thread(&RowsDeflater::run, this)
{
}

RowsDeflater::~RowsDeflater()
{
    QVector<DeflatedPiece> unused;
    finish(&unused);
}

void RowsDeflater::add(std::string &markup)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending.size() < kMaxPending; });
    m_pending.push_back(std::move(markup));
    markup = std::string();
    if (!m_spare.empty()) {
        markup = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_changed.notify_all();
}

bool RowsDeflater::finish(QVector<DeflatedPiece> *pieces)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    *pieces = std::move(m_pieces);
    m_pieces.clear();
    return !m_failed;
}

void RowsDeflater::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_closing; });
        // Empty here means closing: sheets still queued are deflated first.
        if (m_pending.empty())
            return;
        std::string markup = std::move(m_pending.front());
        m_pending.pop_front();
        // Unlocked while deflating, so add() can queue meanwhile.
        lock.unlock();
        DeflatedPiece piece;
        const bool deflated = m_deflater.deflate(markup.data(), qint64(markup.size()), /*last=*/false, &piece);
        markup.clear(); // keeps its capacity for the next sheet
        lock.lock();
        m_failed = m_failed || !deflated;
        m_pieces.append(std::move(piece));
        m_spare.push_back(std::move(markup));
        m_changed.notify_all();
    }
}
