#include "framework/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace fw
{
namespace
{

constexpr int kConnectTimeoutMs = 1000;

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// The listening name is per user, as the lock is.
QString ServerName(const QString& lockPath)
{
    return QStringLiteral("%1-%2").arg(QFileInfo(lockPath).completeBaseName()).arg(qHash(lockPath), 0, 16);
}

} // namespace

SingleInstance::SingleInstance(QString name, QString folder) : m_strName(std::move(name))
{
    const QString where = folder.isEmpty() ? RuntimeFolder() : folder;
    QDir().mkpath(where);
    m_strLockPath = QDir(where).filePath(m_strName + QStringLiteral(".lock"));
    m_pLock = std::make_unique<QLockFile>(m_strLockPath);
    // Only a dead owner makes a lock stale, never its age: the program may run for weeks.
    m_pLock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    m_pServer.reset();
    if (m_pLock)
        m_pLock->unlock();
}

bool SingleInstance::TryLock()
{
    if (m_pLock->isLocked())
        return true;
    // tryLock removes a lock whose process no longer runs, then takes it.
    return m_pLock->tryLock(0);
}

bool SingleInstance::IsLocked() const
{
    return m_pLock->isLocked();
}

void SingleInstance::ListenForOthers(std::function<void()> raise)
{
    m_raise = std::move(raise);
    m_pServer = std::make_unique<QLocalServer>();
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ServerName(m_strLockPath);
    // We hold the lock, so a name still taken belongs to a copy that died.
    if (!m_pServer->listen(name))
    {
        QLocalServer::removeServer(name);
        m_pServer->listen(name);
    }
    QObject::connect(m_pServer.get(), &QLocalServer::newConnection, m_pServer.get(), [this] {
        while (QLocalSocket* socket = m_pServer->nextPendingConnection())
        {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            if (m_raise)
                m_raise();
        }
    });
}

bool SingleInstance::AskRunningCopyToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(m_strLockPath));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

} // namespace fw
