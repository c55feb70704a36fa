/*
 * Passes file operations on to an inner file system and makes chosen ones fail on the way. The
 * arming methods at the top only store a plan; Fails counts each operation given to it and weighs
 * it against those plans. An operation refused there does not reach the inner file system, except
 * for Close, which must release the handle anyway. m_paths remembers each open handle's path, so
 * that log lines and path-based lock failures can name the file.
 */
#include "database/testing/FaultyFileSystem.h"

#include <algorithm>
#include <cerrno>

void CFaultyFileSystem::FailNth(Op op, int nNth)
{
    // Stored as an absolute count: after 3 reads, an nNth of 2 stores 5, and the fifth read fails.
    // A second call for the same kind replaces the first.
    m_failNth[static_cast<int>(op)] = m_counts[static_cast<int>(op)] + nNth;
}

void CFaultyFileSystem::FailAll(Op op)
{
    m_failAll[static_cast<int>(op)] = true;
}

void CFaultyFileSystem::StopAt(int nNth)
{
    // Measured on the total of all kinds: after 10 operations, an nNth of 1 stores 11, the very
    // next one.
    m_nStopAt = m_nTotal + nNth;
}

void CFaultyFileSystem::FailOnlyAt(int nNth)
{
    m_nFailOnlyAt = m_nTotal + nNth;
}

void CFaultyFileSystem::LimitWrittenBytes(std::int64_t nBytes)
{
    m_nWriteBudget = nBytes;
}

void CFaultyFileSystem::ShortenReads(std::size_t nBytes)
{
    m_nReadLimit = nBytes;
}

void CFaultyFileSystem::FailPathsContaining(const std::string& text)
{
    m_failingPath = text;
}

bool CFaultyFileSystem::PathFails(const char* pszPath) const
{
    // An empty text means no path fails; without this check it would be found in every path.
    return pszPath != nullptr && !m_failingPath.empty() &&
           std::string(pszPath).find(m_failingPath) != std::string::npos;
}

bool CFaultyFileSystem::Fails(Op op, const char* pszPath)
{
    const int nKind = static_cast<int>(op);
    // Counting comes before comparing, so the first operation is number 1 and the zeros the plans
    // start with match nothing.
    const int nCount = ++m_counts[nKind];
    ++m_nTotal;
    // The flag stays set once raised, so a later StopAt cannot bring the file system back.
    if (m_nStopAt > 0 && m_nTotal >= m_nStopAt)
        m_bStopped = true;
    const bool bFails = m_bStopped || m_failAll[nKind] || nCount == m_failNth[nKind] ||
                        m_nTotal == m_nFailOnlyAt || PathFails(pszPath);
    if (bFails)
        errno = m_nSystemError;
    return bFails;
}

template <typename OpenInner>
CFileSystem::Handle CFaultyFileSystem::OpenCounted(const char* pszPath, OpenInner openInner)
{
    // Logged before the decision, so a failed open is in the log too.
    m_log.push_back("open " + std::string(pszPath));
    if (Fails(Op::Open, pszPath))
        return NO_HANDLE;
    const Handle hFile = openInner();
    if (hFile != NO_HANDLE)
        m_paths[hFile] = pszPath;
    return hFile;
}

CFileSystem::Handle CFaultyFileSystem::Open(const char* pszPath, Access access)
{
    return OpenCounted(pszPath, [&] { return m_pInner->Open(pszPath, access); });
}

CFileSystem::Handle CFaultyFileSystem::OpenLockFile(const char* pszPath, bool bWrite)
{
    return OpenCounted(pszPath, [&] { return m_pInner->OpenLockFile(pszPath, bWrite); });
}

CFileSystem::LockOutcome CFaultyFileSystem::TryLock(Handle hFile, LockKind kind)
{
    return Fails(Op::Lock, m_paths[hFile].c_str()) ? LockOutcome::Failed : m_pInner->TryLock(hFile, kind);
}

std::int64_t CFaultyFileSystem::ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                                       std::int64_t nPosition)
{
    if (Fails(Op::Read))
        return -1;
    // A limit of 0 means none; with a limit of 4, a request for 10 bytes goes on as 4.
    if (m_nReadLimit > 0)
        nBytes = std::min(nBytes, m_nReadLimit);
    return m_pInner->ReadAt(hFile, pBuffer, nBytes, nPosition);
}

std::int64_t CFaultyFileSystem::WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                                        std::int64_t nPosition)
{
    if (Fails(Op::Write))
        return -1;
    // A negative budget means no limit. With 10 bytes left, a write of 8 leaves 2, the next write
    // of 8 returns 2, and the one after fails.
    if (m_nWriteBudget >= 0)
    {
        if (m_nWriteBudget == 0)
        {
            errno = ENOSPC;
            return -1;
        }
        nBytes = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(nBytes), m_nWriteBudget));
    }
    const std::int64_t nWritten = m_pInner->WriteAt(hFile, pBuffer, nBytes, nPosition);
    // Only bytes the inner file system reports as written are charged.
    if (m_nWriteBudget >= 0 && nWritten > 0)
        m_nWriteBudget -= nWritten;
    return nWritten;
}

bool CFaultyFileSystem::Seek(Handle hFile, std::int64_t nPosition)
{
    return !Fails(Op::Seek) && m_pInner->Seek(hFile, nPosition);
}

std::int64_t CFaultyFileSystem::Size(Handle hFile)
{
    return Fails(Op::Seek) ? -1 : m_pInner->Size(hFile);
}

bool CFaultyFileSystem::Truncate(Handle hFile, std::int64_t nSize)
{
    m_log.push_back("truncate " + m_paths[hFile]);
    return !Fails(Op::Truncate) && m_pInner->Truncate(hFile, nSize);
}

bool CFaultyFileSystem::Sync(Handle hFile)
{
    m_log.push_back("sync " + m_paths[hFile]);
    return !Fails(Op::Sync) && m_pInner->Sync(hFile);
}

bool CFaultyFileSystem::Close(Handle hFile)
{
    // The handle is always released; only the result is faulty.
    const bool bFails = Fails(Op::Close);
    m_paths.erase(hFile);
    // The inner close stands first, because && would skip it after a planned failure and leak the
    // handle.
    return m_pInner->Close(hFile) && !bFails;
}

bool CFaultyFileSystem::CopyAttributes(Handle hFile, const char* pszModelPath)
{
    return m_bStopped ? false : m_pInner->CopyAttributes(hFile, pszModelPath);
}

bool CFaultyFileSystem::Rename(const char* pszFrom, const char* pszTo)
{
    m_log.push_back("rename " + std::string(pszFrom) + " " + pszTo);
    return !Fails(Op::Rename, pszFrom) && m_pInner->Rename(pszFrom, pszTo);
}

bool CFaultyFileSystem::Remove(const char* pszPath)
{
    m_log.push_back("remove " + std::string(pszPath));
    return !Fails(Op::Remove, pszPath) && m_pInner->Remove(pszPath);
}

bool CFaultyFileSystem::Reserve(Handle hFile, std::int64_t nPosition, std::int64_t nBytes)
{
    // Not counted, but held back after a stop, so that nothing more changes the files.
    return !m_bStopped && m_pInner->Reserve(hFile, nPosition, nBytes);
}

void CFaultyFileSystem::StartWriteBack(Handle hFile, std::int64_t nPosition, std::int64_t nBytes)
{
    if (!m_bStopped)
        m_pInner->StartWriteBack(hFile, nPosition, nBytes);
}

bool CFaultyFileSystem::SyncFolder(const char* pszFolder)
{
    return !Fails(Op::SyncFolder) && m_pInner->SyncFolder(pszFolder);
}
