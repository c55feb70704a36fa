/*
 * Takes the writer lock of a library's index file and turns the result into a read-only state with
 * a reason to show. A lock held from another host can be taken over if the user agrees.
 */
#include "document/LibraryLock.h"

#include "database/WriterLock.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "dialogs/LockTakeOverDlg.h"

CLibraryLock::CLibraryLock() = default;

CLibraryLock::~CLibraryLock() = default; // the lock file goes with the lock

bool CLibraryLock::Take(const std::string& indexFile)
{
    m_pLock = std::make_unique<CWriterLock>();
    CWriterLock::Result result = m_pLock->Acquire(indexFile.c_str());
    if (result == CWriterLock::Result::OtherHost)
    {
        CLockTakeOverDlg dialog;
        dialog.m_strHolder = m_pLock->GetHolder().Describe();
        // Without an OK the result stays OtherHost, and the library ends up read-only with the
        // holder named.
        if (dialog.DoModal() == ID_OK)
            result = m_pLock->Acquire(indexFile.c_str(), true);
    }
    m_bReadOnly = result != CWriterLock::Result::Acquired;
    m_bUnlockable = result == CWriterLock::Result::Failed;
    if (result == CWriterLock::Result::Held || result == CWriterLock::Result::OtherHost)
        m_strReason = indexFile + msg::IN_USE_BY + m_pLock->GetHolder().Describe();
    else if (m_bReadOnly)
        m_strReason = indexFile + msg::NOT_LOCKABLE + "\n(" + m_pLock->GetLastFailure() + ")";
    else
        m_strReason.clear();
    return !m_bReadOnly;
}

bool CLibraryLock::Holds(const std::string& indexFile) const
{
    return m_pLock != nullptr && m_pLock->IsHeld() &&
           m_pLock->GetLockFile() == CWriterLock::LockFileName(indexFile.c_str());
}

void CLibraryLock::Adopt(CLibraryLock& other)
{
    // The lock moves over while the state is copied, and a lock this object held before is
    // destroyed.
    m_pLock = std::move(other.m_pLock);
    m_bReadOnly = other.m_bReadOnly;
    m_bUnlockable = other.m_bUnlockable;
    m_strReason = other.m_strReason;
}

void CLibraryLock::Release()
{
    // Only the lock goes; the read-only state and its reason stay as Take left them.
    m_pLock.reset();
}
