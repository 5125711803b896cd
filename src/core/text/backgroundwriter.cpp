#include "backgroundwriter.h"

#include <QMutexLocker>
#include <QThread>

#include <cstring>

BackgroundWriter::BackgroundWriter(QIODevice *target, int maxPending)
    : m_target(target), m_maxPending(qMax(1, maxPending))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_thread.reset(QThread::create([this] { drain(); }));
    m_thread->start();
}

BackgroundWriter::~BackgroundWriter()
{
    finish();
}

bool BackgroundWriter::finish()
{
    {
        QMutexLocker locker(&m_mutex);
        m_closing = true;
        m_changed.wakeAll();
    }
    m_thread->wait();
    if (isOpen())
        close();
    return !m_failed;
}

qint64 BackgroundWriter::writeData(const char *data, qint64 size)
{
    QMutexLocker locker(&m_mutex);
    while (!m_failed && !m_closing && int(m_pending.size()) >= m_maxPending)
        m_changed.wait(&m_mutex);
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
    m_changed.wakeAll();
    return size;
}

void BackgroundWriter::drain()
{
    QMutexLocker locker(&m_mutex);
    for (;;) {
        while (m_pending.empty() && !m_closing)
            m_changed.wait(&m_mutex);
        if (m_pending.empty())
            return;
        QByteArray piece = std::move(m_pending.front());
        m_pending.pop_front();
        locker.unlock();
        const bool written = m_failed || m_target->write(piece) == piece.size();
        locker.relock();
        m_spare.push_back(std::move(piece));
        // After a failure the rest is dropped: the output is discarded anyway.
        m_failed = m_failed || !written;
        m_changed.wakeAll();
    }
}
