/*
 * Holds one replaceable pointer behind the program's default file system, with the real one used
 * while nothing is installed.
 */
#include "database/FileSystem.h"

#include "database/FileFacts.h"
#include "database/RealFileSystem.h"

namespace
{
CFileSystem* g_pInstalled = nullptr;
}  // namespace

CFileSystem& CFileSystem::Current()
{
    return g_pInstalled != nullptr ? *g_pInstalled : Real();
}

CFileSystem& CFileSystem::Real()
{
    static CRealFileSystem real;
    return real;
}

bool CFileSystem::SyncFolderOf(const std::string& path)
{
    return SyncFolder(FileFacts::FolderOf(path).c_str());
}

CFileSystem* CFileSystem::Install(CFileSystem* pFileSystem)
{
    // Handed back, null included, so that the caller can reinstall it later.
    CFileSystem* pPrevious = g_pInstalled;
    g_pInstalled = pFileSystem;
    return pPrevious;
}
