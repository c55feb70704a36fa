#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace fw
{

// Makes sure that one copy of a program runs per user: the first copy takes
// a lock file in the user's runtime folder and holds it while it runs; a
// copy started later (or at the same moment) finds it taken. A lock left by
// a copy that died is taken over. The running copy also listens under the
// same name, so that a later copy can ask it to come to the front.
class SingleInstance
{
public:
    // `name` identifies the program (a plain file name, no folders).
    explicit SingleInstance(QString name, QString folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy holds the lock now (it is the first).
    bool TryLock();
    bool IsLocked() const;
    QString LockPath() const { return m_strLockPath; }

    // In the first copy: `raise` runs whenever a later copy asks.
    void ListenForOthers(std::function<void()> raise);
    // In a later copy: asks the running copy to come to the front. False
    // when it could not be reached.
    bool AskRunningCopyToRaise() const;

private:
    QString m_strName;
    QString m_strLockPath;
    std::unique_ptr<QLockFile> m_pLock;
    std::unique_ptr<QLocalServer> m_pServer;
    std::function<void()> m_raise;
};

} // namespace fw
