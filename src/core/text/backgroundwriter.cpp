/*
 * Passes written data to a target device through a bounded queue. writeData() copies each piece
 * into m_pending, and drain(), on its own thread, writes it out and returns the buffer to m_spare.
 * One mutex guards the queue, the spares and both flags; one condition variable wakes either side.
 */
#include "core/text/backgroundwriter.h"

#include <algorithm>
#include <cstring>

BackgroundWriter::BackgroundWriter(QIODevice *target, int maxPending)
    : m_target(target),
      m_maxPending(std::max(1, maxPending))
{
    // The device is open and the other members are ready before the thread starts, since drain()
    // uses them at once.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_thread = std::thread([this] { drain(); });
}

BackgroundWriter::~BackgroundWriter()
{
    finish();
}

// Can be called again: the second call finds no thread to join and returns the same result. Writes
// made after it fail.
bool BackgroundWriter::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (isOpen())
        close();
    // Read without the mutex, as the thread that sets it has been joined.
    return !m_failed;
}

qint64 BackgroundWriter::writeData(const char *data, qint64 size)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Blocks the writer while the queue is full. The piece being written is no longer in the
    // queue, so a limit of 4 means at most 5 buffers in all.
    m_changed.wait(lock, [this] { return m_failed || m_closing || int(m_pending.size()) < m_maxPending; });
    if (m_failed || m_closing)
        return -1;
    QByteArray piece;
    if (!m_spare.empty()) {
        piece = std::move(m_spare.back());
        m_spare.pop_back();
    }
    piece.resize(size);
    std::memcpy(piece.data(), data, size_t(size));
    m_pending.push_back(std::move(piece));
    lock.unlock();
    m_changed.notify_all();
    return size;
}

void BackgroundWriter::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_closing; });
        // Closing ends the loop only once the queue is empty, so pieces already accepted are still
        // handled.
        if (m_pending.empty())
            return;
        QByteArray piece = std::move(m_pending.front());
        m_pending.pop_front();
        const bool failed = m_failed;
        // The slow write runs unlocked, so the writer can queue more meanwhile.
        lock.unlock();
        // After a failure the rest is dropped: the output is discarded anyway.
        const bool written = !failed && m_target->write(piece) == piece.size();
        lock.lock();
        m_spare.push_back(std::move(piece));
        // Once set, the flag stays set: after a failure, written is false for every later piece.
        m_failed = !written;
        m_changed.notify_all();
    }
}
