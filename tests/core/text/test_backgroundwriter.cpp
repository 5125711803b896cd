#include "core/text/backgroundwriter.h"

#include <QBuffer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Takes bytes slowly, so that the writer's queue fills, and fails once
// capacity bytes have arrived.
class SlowLimitedDevice : public QIODevice
{
public:
    explicit SlowLimitedDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

    QByteArray bytes;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        QThread::usleep(200);
        if (bytes.size() + size > m_capacity)
            return -1;
        bytes.append(data, size);
        return size;
    }

private:
    qint64 m_capacity;
};

QByteArray piece(int index)
{
    // Pieces of different sizes and contents, so that a lost, doubled or
    // reordered one shows.
    return QByteArray(1 + (index * 7919) % 5000, char('a' + index % 26));
}

} // namespace

TEST(BackgroundWriter, HandsEveryPieceOnInOrder)
{
    SlowLimitedDevice target(1 << 30);
    QByteArray expected;
    {
        BackgroundWriter writer(&target, 2);
        for (int i = 0; i < 300; ++i) {
            const QByteArray bytes = piece(i);
            expected += bytes;
            ASSERT_EQ(writer.write(bytes), bytes.size());
        }
        EXPECT_TRUE(writer.finish());
        // Finishing twice changes nothing.
        EXPECT_TRUE(writer.finish());
    }
    EXPECT_EQ(target.bytes, expected);
}

TEST(BackgroundWriter, AFailedWriteFailsTheRestAndFinish)
{
    SlowLimitedDevice target(10000);
    BackgroundWriter writer(&target, 2);
    bool refused = false;
    for (int i = 0; i < 300 && !refused; ++i)
        refused = writer.write(piece(i)) < 0;
    EXPECT_TRUE(refused);
    EXPECT_FALSE(writer.finish());
    EXPECT_LE(target.bytes.size(), 10000);
}

TEST(BackgroundWriter, DroppedUnfinishedItStillEndsItsThread)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    {
        BackgroundWriter writer(&target);
        writer.write("unfinished");
    }
    // Whatever was accepted reached the target before the writer was gone.
    EXPECT_EQ(target.data(), QByteArray("unfinished"));
}
