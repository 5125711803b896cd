#pragma once

#include "core/recovery/recoveryentry.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;

// The recovery copies that processes left behind when they ended without
// removing them: killed, crashed, or ended without a normal close. Claiming
// locks their folders, so that two programs starting at once do not both
// offer the same copy; the folders of running processes, other windows of
// this process included, are never touched.
class AbandonedSessions
{
public:
    explicit AbandonedSessions(const QString &root);
    // release()
    ~AbandonedSessions();

    AbandonedSessions(const AbandonedSessions &) = delete;
    AbandonedSessions &operator=(const AbandonedSessions &) = delete;

    // Takes over every abandoned session folder under the root and returns
    // their copies, oldest first. Lock files left without their folder are
    // cleared on the way. Creates nothing when the root does not exist.
    QList<RecoveryEntry> claim();
    // Deletes a copy of a claimed folder; other files are not touched.
    void discard(const RecoveryEntry &entry);
    // Gives the claimed folders back: emptied ones are removed, the others
    // (copies neither restored nor refused) are offered again next time.
    void release();

private:
    struct Claim
    {
        QString folder;
        std::unique_ptr<QLockFile> lock;
    };

    bool isClaimed(const QString &folder) const;
    void clearStrayLocks();

    QString m_root;
    std::vector<Claim> m_claims;
};
