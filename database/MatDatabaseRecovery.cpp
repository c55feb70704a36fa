// Writes that a crash may interrupt, and what the next open makes of them.
//
// A rewrite (compaction, Save As) writes the new pair "<data>$" and
// "<index>$", each flushed, then a commit record "<index>$commit" naming
// both (size and hash), flushed, and flushes the folder. Its commit point is
// the rename of "<data>$" over the data file; the folder is flushed, the
// index renamed over the old one, the folder flushed again, and only then
// the commit record removed. A pending index "<index>$" holds the library
// only when the commit record is whole and both the pending index and the
// data file in place are the files it names: proof that the data file is
// the new one. Otherwise the pending pair is a rewrite that never reached
// its commit point, and the old pair is whole.
//
// An append (an import, or records put back as they were saved) writes
// "<data>$append" with the data file's length and the index in place,
// flushed with its folder, before the first record is appended; a save
// removes it once the new index is durable. While the named index still
// stands, the bytes beyond that length belong to no saved library and are
// cut off.
//
// Every change here is made only by a caller that allowed recovery (the
// library's one writer); any other open only decides which index to read.
// A name held by a link or anything but a plain file is never touched.

#include "database/MatDatabase.h"

#include "database/BinaryFile.h"
#include "database/CategoryWalk.h"
#include "database/FileFacts.h"
#include "database/FileFingerprint.h"
#include "database/FileSystem.h"
#include "database/IndexFormat.h"
#include "database/LibraryWorkFiles.h"
#include "database/LocationSnapshot.h"
#include "database/MatCategory.h"
#include "database/Material.h"
#include "database/RecordCopyMap.h"
#include "database/RecoveryRecord.h"

#include <cstring>
#include <string>

namespace
{
void RemoveLeftover(const std::string& path)
{
    if (FileFacts::IsPlainFile(path))
        CFileSystem::Current().Remove(path.c_str());
}

bool IsCommitProven(const CLibraryWorkFiles& files)
{
    if (!FileFacts::IsPlainFile(files.tempIndex) || !FileFacts::IsPlainFile(files.commit))
        return false;
    CRecoveryRecord record;
    CFileFingerprint index;
    CFileFingerprint data;
    return record.Read(files.commit, CRecoveryRecord::Kind::Commit) &&
           CFileFingerprint::Of(files.tempIndex.c_str(), index) && index == record.GetIndex() &&
           CFileFingerprint::Of(files.data.c_str(), data) && data == record.GetData();
}

// Cuts the data file back to its length before the appends, durably.
bool CutBack(const std::string& dataFile, std::int64_t nSize)
{
    CBinaryFile file(dataFile.c_str(), CBinaryFile::Mode::Update);
    if (!file.IsOpen())
        return false;
    const std::int64_t nNow = file.GetSize();
    const bool bCut = nNow >= 0 && (nNow <= nSize || (file.Truncate(nSize) && file.Sync()));
    return file.Close() && bCut;
}

// Resolves an append marker; false when it has to stay (nothing could be
// decided or the cut failed).
bool ResolveAppendMarker(const CLibraryWorkFiles& files, bool& bIndexReplaced)
{
    bIndexReplaced = false;
    if (!FileFacts::IsPlainFile(files.append))
        return true;
    CRecoveryRecord marker;
    // A marker cut short was never flushed, so nothing was appended after it.
    if (marker.Read(files.append, CRecoveryRecord::Kind::Append))
    {
        CFileFingerprint index;
        if (!CFileFingerprint::Of(files.index.c_str(), index))
            return false;
        bIndexReplaced = !(index == marker.GetIndex());
        if (!bIndexReplaced && !CutBack(files.data, marker.GetData().nSize))
            return false;
    }
    return CFileSystem::Current().Remove(files.append.c_str());
}
}  // namespace

void CMatDatabase::RecoverLeftovers(bool bRepair, char* pszIndexToRead)
{
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(m_szIndexFile, files))
        return;
    CFileSystem& fileSystem = CFileSystem::Current();
    if (IsCommitProven(files))
    {
        if (bRepair && fileSystem.Rename(files.tempIndex.c_str(), files.index.c_str()) &&
            fileSystem.SyncFolderOf(files.index))
        {
            RemoveLeftover(files.commit);
        }
        else if (!bRepair || FileFacts::IsPlainFile(files.tempIndex))
        {
            std::memcpy(pszIndexToRead, files.tempIndex.c_str(), files.tempIndex.size() + 1);
            return;  // the appends, if any, wait for the rename
        }
    }
    else if (bRepair)
    {
        // Never committed: the commit record goes first, then the pair.
        RemoveLeftover(files.commit);
        RemoveLeftover(files.tempIndex);
        RemoveLeftover(files.tempData);
    }
    if (!bRepair)
        return;
    // Index files whose writing a crash interrupted are never complete.
    RemoveLeftover(files.saving);
    RemoveLeftover(files.oldSaving);
    bool bIndexReplaced = false;
    ResolveAppendMarker(files, bIndexReplaced);
}

int CMatDatabase::BeginAppending()
{
    CLibraryWorkFiles files;
    if (!CLibraryWorkFiles::For(m_szIndexFile, files))
        return Fail("the file names are too long");
    if (FileFacts::IsTakenByOther(files.append))
        return Fail(files.append + ": the name of the temporary file is taken");
    CFileFingerprint index;
    if (!CFileFingerprint::Of(files.index.c_str(), index))
        return Fail(files.index + ": read error");
    CFileFingerprint data;
    {
        CBinaryFile file(files.data.c_str(), CBinaryFile::Mode::Read);
        data.nSize = file.GetSize();
    }
    if (data.nSize < 0)
        return Fail(files.data + ": cannot be opened");
    CFileSystem& fileSystem = CFileSystem::Current();
    // The marker is durable before the first record that it may cut off.
    if (!CRecoveryRecord(CRecoveryRecord::Kind::Append, data, index).Write(files.append) ||
        !fileSystem.SyncFolderOf(files.append))
    {
        fileSystem.Remove(files.append.c_str());
        return Fail(files.append + ": cannot be written");
    }
    m_bAppending = true;
    return 1;
}

CMatDatabase::RollBack CMatDatabase::RollBackAppends()
{
    m_bAppending = false;
    CLibraryWorkFiles files;
    bool bIndexReplaced = false;
    if (!CLibraryWorkFiles::For(m_szIndexFile, files) || !ResolveAppendMarker(files, bIndexReplaced))
        return RollBack::Failed;
    return bIndexReplaced ? RollBack::IndexReplaced : RollBack::Restored;
}

void CMatDatabase::EndAppending()
{
    if (!m_bAppending)
        return;
    m_bAppending = false;
    CLibraryWorkFiles files;
    if (CLibraryWorkFiles::For(m_szIndexFile, files))
        RemoveLeftover(files.append);
}

int CMatDatabase::PutBackRecords(const std::map<std::int32_t, std::vector<unsigned char>>& records)
{
    m_strLastFailure.clear();
    // Only the records the index names go back; the others are unused.
    std::map<std::int32_t, std::vector<CMaterial*>> users;
    WalkCategories(m_pRoot, [&](CMatCategory* pCategory) {
        for (CMaterial* pEntry = pCategory->m_pFirstMaterial; pEntry; pEntry = pEntry->m_pNext)
            if (records.contains(pEntry->m_nOffset))
                users[pEntry->m_nOffset].push_back(pEntry);
        return true;
    });
    if (users.empty())
        return 1;
    if (!BeginAppending())
        return 0;
    const CLocationSnapshot before(m_pRoot);
    bool bWritten = false;
    {
        CBinaryFile file(m_szDataFile, CBinaryFile::Mode::Update);
        bWritten = file.IsOpen() && file.SeekToEnd();
        for (const auto& [nOffset, entries] : users)
        {
            const std::vector<unsigned char>& bytes = records.at(nOffset);
            const std::int64_t nPosition = file.Tell();
            bWritten = bWritten && nPosition < DataFormat::RECORD_OFFSET_LIMIT &&
                       file.Write(bytes.data(), bytes.size());
            if (!bWritten)
                break;
            for (CMaterial* pEntry : entries)
                pEntry->m_nOffset = static_cast<std::int32_t>(nPosition);
        }
        bWritten = file.Close() && bWritten;
    }
    NoteDataWritten();
    // Saved as it was read: the records left behind wait for a compaction,
    // as an import's updated ones do, and closing never starts one.
    if (bWritten && Save())
        return 1;
    const std::string reason =
        bWritten ? m_strLastFailure : std::string(m_szDataFile) + ": the saved records cannot be appended";
    before.Restore();
    RollBackAppends();
    return Fail(reason.empty() ? std::string(m_szIndexFile) + ": cannot be written" : reason);
}

int CMatDatabase::RewriteAndCommit(const CLibraryWorkFiles& files, const CIndexHeader& header,
                                   bool& bCommitted)
{
    bCommitted = false;
    const std::string taken = files.FirstTaken();
    if (!taken.empty())
        return Fail(taken + ": the name of the temporary file is taken");
    const CLocationSnapshot before(m_pRoot);
    m_rewriteNotes.clear();
    CRecordCopyMap copies;
    std::optional<CFileFingerprint> dataWritten;
    if (!CopyRecordsTo(files.tempData.c_str(), copies, dataWritten))
    {
        CFileSystem::Current().Remove(files.tempData.c_str());
        return 0;
    }
    copies.Apply(m_pRoot);
    const int nResult = CommitPair(files, header, bCommitted, dataWritten);
    if (!nResult && !bCommitted)
        before.Restore();
    return nResult;
}

int CMatDatabase::CommitPair(const CLibraryWorkFiles& files, const CIndexHeader& header, bool& bCommitted,
                             const std::optional<CFileFingerprint>& dataWritten)
{
    bCommitted = false;
    CFileSystem& fileSystem = CFileSystem::Current();
    const auto abandon = [&](const std::string& reason) {
        // The commit record first: without it the pair is never taken.
        fileSystem.Remove(files.commit.c_str());
        fileSystem.Remove(files.tempIndex.c_str());
        fileSystem.Remove(files.tempData.c_str());
        return reason.empty() ? 0 : Fail(reason);
    };
    if (!WriteIndexBytes(files.tempIndex, header, files.index))
        return abandon("");
    CFileFingerprint data = dataWritten.value_or(CFileFingerprint{});
    CFileFingerprint index;
    if ((!dataWritten && !CFileFingerprint::Of(files.tempData.c_str(), data)) ||
        !CFileFingerprint::Of(files.tempIndex.c_str(), index) ||
        !CRecoveryRecord(CRecoveryRecord::Kind::Commit, data, index).Write(files.commit))
        return abandon(files.commit + ": the commit record cannot be written");
    // The pair and the record are durable before the commit depends on them.
    if (!fileSystem.SyncFolderOf(files.commit))
        return abandon(files.commit + ": the folder cannot be flushed to disk");
    if (!fileSystem.Rename(files.tempData.c_str(), files.data.c_str()))
        return abandon(files.data + ": the new data file cannot replace the old one");
    bCommitted = true;
    const std::string waits = files.index + ": the new index waits as " + files.tempIndex +
                              "; the next open completes it";
    // The commit is durable before the index rename, which relies on it.
    if (!fileSystem.SyncFolderOf(files.data) ||
        !fileSystem.Rename(files.tempIndex.c_str(), files.index.c_str()))
        return Fail(waits);
    // The new index is durable before the record that proves it goes.
    if (fileSystem.SyncFolderOf(files.index))
        fileSystem.Remove(files.commit.c_str());
    return 1;
}

int CMatDatabase::CommitNewLibrary(const char* pszBasePath, bool& bCommitted,
                                   const std::optional<CFileFingerprint>& dataWritten)
{
    m_strLastFailure.clear();
    bCommitted = false;
    char szDataFile[DataFormat::PATH_SIZE];
    char szIndexFile[DataFormat::PATH_SIZE];
    CLibraryWorkFiles files;
    if (!MakeFileNames(pszBasePath, szDataFile, szIndexFile) || !CLibraryWorkFiles::For(szIndexFile, files))
        return Fail("the file names are too long");
    if (files.tempData != m_szDataFile)
        return Fail(std::string(m_szDataFile) + ": not the pending data file of " + files.index);
    const std::string taken = files.FirstTaken();
    if (!taken.empty())
        return Fail(taken + ": the name of the temporary file is taken");
    CIndexHeader header;
    FillIndexHeader(header);
    const int nResult = CommitPair(files, header, bCommitted, dataWritten);
    if (bCommitted)
    {
        std::memcpy(m_szDataFile, szDataFile, sizeof szDataFile);
        std::memcpy(m_szIndexFile, szIndexFile, sizeof szIndexFile);
    }
    return nResult;
}
