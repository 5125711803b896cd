#pragma once

#include <QByteArray>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A device that hands what is written to it on to another device from a
// thread of its own, in the order written. A large .docx part spends as
// much time in deflate as in building its markup; with the packing on a
// second thread the two overlap. At most maxPending pieces wait at a time,
// so memory stays bounded however large the output grows.
class BackgroundWriter : public QIODevice
{
public:
    // Starts the thread. The target is not owned and must not be used by
    // anyone else until finish() has returned.
    explicit BackgroundWriter(QIODevice *target, int maxPending = 4);
    ~BackgroundWriter() override;

    // Waits until every piece has reached the target and ends the thread.
    // False if any write to the target failed; the target's own error
    // then says why.
    bool finish();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void drain();

    QIODevice *m_target;
    const int m_maxPending;
    // Standard primitives rather than Qt's: thread checkers see through
    // them without an instrumented Qt.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pending;
    // Written pieces come back for reuse: fresh large buffers cost a page
    // fault on every page they touch.
    std::vector<QByteArray> m_spare;
    bool m_closing = false;
    bool m_failed = false;
    std::thread m_thread;
};
