#include "document/LibraryLock.h"

#include "database/WriterLock.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/LockTakeOverDlg.h"

#include <algorithm>
#include <array>

namespace
{

constexpr std::array WRITING_COMMANDS = {
    ID_FILE_SAVE,          ID_FILE_SAVE_AS,           ID_FILE_DATABASE_UPDATE,  ID_EDIT_CUT,
    ID_EDIT_PASTE,         ID_EDIT_UNDO,              ID_EDIT_DELETE_MATERIALS, ID_EDIT_UNIT_SYSTEM,
    ID_TREE_INSERT_CATEGORY, ID_TREE_RENAME_CATEGORY, ID_TREE_DELETE_CATEGORIES, ID_TREE_ADD_MATERIAL,
    ID_TREE_SAVE,          ID_TREE_SAVE_AS,           ID_TREE_DATABASE_UPDATE,  ID_UNIT_SYSTEM,
    ID_TREE_PASTE,         ID_LIST_CUT,               ID_LIST_PASTE,            ID_LIST_RENAME,
    ID_LIST_DELETE,        ID_LIST_ADD_MATERIAL,      ID_LIST_SAVE,             ID_LIST_SAVE_AS,
    ID_LIST_DATABASE_UPDATE,
};

} // namespace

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
    m_pLock = std::move(other.m_pLock);
    m_bReadOnly = other.m_bReadOnly;
    m_bUnlockable = other.m_bUnlockable;
    m_strReason = other.m_strReason;
}

bool CLibraryLock::WritesLibrary(int id)
{
    return std::ranges::find(WRITING_COMMANDS, id) != WRITING_COMMANDS.end();
}
