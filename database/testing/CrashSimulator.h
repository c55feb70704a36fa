#pragma once

#include "database/FileSystem.h"
#include "database/RealFileSystem.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Threads: one at a time.

// The files of one folder: name -> bytes.
using CFolderState = std::map<std::string, std::vector<unsigned char>>;

// A file system for tests that passes every operation to the real one and
// records, for the files of one folder, what a power loss could leave of
// them after each operation:
//  - bytes written to a file but not yet synced may be lost (the file then
//    holds what it held at its last sync);
//  - a creation, rename or removal not yet followed by a flush of the folder
//    may be lost, each independently of the others in that folder (so they
//    may also land out of order); a rename moves the file it moved, whatever
//    became of the name it was created under.
// The folder's files when the simulator is made count as durable.
// On request it also tears writes: the unsynced writes to a file reach the
// disk in order up to one that stops at a page boundary inside it, as a
// power cut in the middle of writing a file can leave it.
class CCrashSimulator : public CFileSystem
{
public:
    explicit CCrashSimulator(const std::filesystem::path& folder);
    ~CCrashSimulator() override;

    // Lets the n-th (1-based) folder flush succeed without making anything
    // durable, to show what a state would be without it.
    void SkipFolderSync(int nNth) { m_nSkipFolderSync = nNth; }
    // Also tries, for each file with unsynced writes, every prefix of them
    // and every cut of a write at a multiple of the page size.
    void TearWrites(std::size_t nPageSize) { m_nTearPageSize = nPageSize; }

    // Operations that changed what a crash could leave: the crash points.
    int GetPointCount() const;
    // One line per crash point ("create lib.idx$", "syncfolder", ...).
    std::vector<std::string> GetEventLog() const;
    // Every state a crash could leave after the first n operations.
    std::vector<CFolderState> StatesAt(int nPoints) const;
    // The states at every point, each distinct state once; nTried counts
    // them point by point before duplicates are dropped.
    std::vector<CFolderState> AllStates(std::size_t& nTried) const;

    static CFolderState ReadFolder(const std::filesystem::path& folder);
    // Makes a folder hold exactly the files of a state.
    static void Materialize(const CFolderState& state, const std::filesystem::path& folder);

    Handle Open(const char* pszPath, Access access) override;
    std::int64_t ReadAt(Handle hFile, void* pBuffer, std::size_t nBytes,
                        std::int64_t nPosition) override;
    std::int64_t WriteAt(Handle hFile, const void* pBuffer, std::size_t nBytes,
                         std::int64_t nPosition) override;
    bool Seek(Handle hFile, std::int64_t nPosition) override;
    std::int64_t Size(Handle hFile) override;
    bool Truncate(Handle hFile, std::int64_t nSize) override;
    bool Sync(Handle hFile) override;
    bool Close(Handle hFile) override;
    bool CopyAttributes(Handle hFile, const char* pszModelPath) override;
    bool Rename(const char* pszFrom, const char* pszTo) override;
    bool Remove(const char* pszPath) override;
    bool SyncFolder(const char* pszFolder) override;
    // A lock file holds nothing of a library: what a crash leaves of it is
    // not followed.
    Handle OpenLockFile(const char* pszPath, bool bWrite) override { return m_real.OpenLockFile(pszPath, bWrite); }
    LockOutcome TryLock(Handle hFile, LockKind kind) override { return m_real.TryLock(hFile, kind); }
    // The questions are asked of the disk as it is; they record nothing.
    bool IsOpenFileAt(Handle hFile, const char* pszPath) override { return m_real.IsOpenFileAt(hFile, pszPath); }
    CPathStatus Status(const char* pszPath) override { return m_real.Status(pszPath); }
    std::string ResolvedTarget(const char* pszPath) override { return m_real.ResolvedTarget(pszPath); }
    bool SameFile(const char* pszA, const char* pszB) override { return m_real.SameFile(pszA, pszB); }

    struct CEvent;

private:
    // The name of a path inside the folder, or empty for any other path.
    std::string NameOf(const char* pszPath) const;
    void Record(CEvent event);

    CRealFileSystem m_real;
    std::filesystem::path m_folder;
    CFolderState m_initial;
    std::vector<CEvent> m_events;
    std::map<Handle, std::string> m_handleNames;  // open file -> its name when opened
    std::map<Handle, int> m_handleInodes;
    std::map<std::string, int> m_currentInodes;   // to know which file a handle writes
    int m_nNextInode = 0;
    int m_nFolderSyncs = 0;
    int m_nSkipFolderSync = 0;
    std::size_t m_nTearPageSize = 0;
};
